/*
 * Draws the bottom row of buttons and carries out their clicks. look works out titles and
 * visibility from the model alone, and render copies them to the widgets. A click calls the
 * function of the same name in namespace footer, which acts on the model and touches no button;
 * the deck's next refresh calls render, and the new state shows.
 */
#include "panel/Footer.h"

#include "model/Model.h"
#include "panel/Deck.h"
#include "platform/Translation.h"
#include "ui/Controls.h"
#include "ui/SoftButton.h"

#include <QHBoxLayout>

namespace footer {

Look look(const Model& m) {
  Look out;
  out.openWorkspace = m.page.get() == Page::sets && deck::selectedSet(m) && !m.draft.get();
  out.library = ::tr(m.page.get() == Page::library ? QStringLiteral("Back") : QStringLiteral("Library"));
  if (m.right.get()) {
    out.trailingHelp = ::tr(QStringLiteral("Focus, activity and network"));
    out.trailingLabel = ::tr(QStringLiteral("Tools"));
  } else {
    out.trailingHelp = out.trailingLabel = ::tr(QStringLiteral("New workspace"));
  }
  return out;
}

void preferences(Model& m) {
  m.page = m.page.get() == Page::settings ? m.returnPage() : Page::settings;
}

void openWorkspace(Model& m) {
  if (std::optional<GroupSet> set = deck::selectedSet(m)) m.restore(*set);
}

void library(Model& m) {
  m.page = m.page.get() == Page::library ? m.returnPage() : Page::library;
}

// At the right edge it only opens the tools. Otherwise the query and the expanded entry are
// cleared for the sets page, and start runs only without a draft, so one in progress is not
// started over.
void trailing(Model& m) {
  if (m.right.get()) {
    m.page = Page::tools;
    return;
  }
  m.query = QString();
  m.page = Page::sets;
  m.expanded = std::nullopt;
  if (!m.draft.get()) m.start();
}

}  // namespace footer

namespace {
PlainButton* circleButton(const QString& symbol, QWidget* parent) {
  auto* button = new PlainButton(parent);
  button->symbol(symbol, 16).tint(footerSymbol());
  button->circle = true;
  button->setFixedSize(34, 34);
  return button;
}
}  // namespace

Footer::Footer(Deck& d, QWidget* parent) : QWidget(parent), deck(d) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  preferences = circleButton(QStringLiteral("gearshape"), this);
  preferences->setToolTip(::tr(QStringLiteral("Preferences")));
  preferences->setAccessibleName(::tr(QStringLiteral("Preferences")));
  openWorkspace = new SoftButton(::tr(QStringLiteral("Open Workspace")), true, this);
  library = new SoftButton(::tr(QStringLiteral("Library")), false, this);
  trailing = circleButton(QStringLiteral("plus"), this);

  row->addWidget(preferences);
  row->addStretch(1);
  row->addWidget(openWorkspace);
  // The spacer after "Open Workspace" comes and goes with it.
  openSpacer = new QWidget(this);
  // While shown, it splits the spare width into three equal parts instead of two: 90 points become
  // about 30 each rather than 45.
  openSpacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  row->addWidget(openSpacer, 1);
  row->addWidget(library);
  row->addStretch(1);
  row->addWidget(trailing);

  // The qualified names are needed: inside the class, preferences alone means the button.
  connect(preferences, &QAbstractButton::clicked, this, [this] { footer::preferences(deck.m); });
  connect(openWorkspace, &QAbstractButton::clicked, this, [this] { footer::openWorkspace(deck.m); });
  connect(library, &QAbstractButton::clicked, this, [this] { footer::library(deck.m); });
  connect(trailing, &QAbstractButton::clicked, this, [this] { footer::trailing(deck.m); });
  render();
}

void Footer::render() {
  const footer::Look look = footer::look(deck.m);
  openWorkspace->setVisible(look.openWorkspace);
  openSpacer->setVisible(look.openWorkspace);
  // An unchanged title is skipped; a new one may need another width, so the layout is told to
  // measure the button again.
  if (library->text() != look.library) {
    library->setText(look.library);
    library->updateGeometry();
  }
  trailing->setToolTip(look.trailingHelp);
  trailing->setAccessibleName(look.trailingLabel);
}
