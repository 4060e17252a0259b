#include "panel/Pages.h"

#include "model/Model.h"
#include "panel/Deck.h"
#include "panel/QuickStart.h"
#include "panel/WorkspacePage.h"
#include "platform/Translation.h"
#include "ui/Controls.h"
#include "ui/ScrollPage.h"
#include "ui/SoftButton.h"
#include "ui/Symbols.h"

#include "ui/PanelButton.h"

#include <QStyle>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStackedLayout>

#include <algorithm>

namespace sets {

QStringList editorPaths(const Model& m) {
  QStringList out;
  for (const Item& app : m.apps.get()) out << app.path;
  QStringList extra;
  for (const QString& path : m.chosen.get())
    if (!out.contains(path)) extra << path;
  std::sort(extra.begin(), extra.end());
  return out + extra;
}

bool canSave(const Model& m) {
  return !m.chosen->isEmpty() && !m.draft.get().value_or(QString()).trimmed().isEmpty();
}

QString saveTitle(const Model& m) {
  const QString title = ::tr(QStringLiteral("Save workspace"));
  return title + QStringLiteral("  ·  ") + QString::number(m.chosen->size());
}

void toggle(Model& m, const QString& path) {
  QSet<QString> chosen = m.chosen.get();
  if (!chosen.remove(path)) chosen.insert(path);
  m.chosen = chosen;
}

void selectAll(Model& m) {
  QSet<QString> chosen = m.chosen.get();
  for (const Item& app : m.apps.get()) chosen.insert(app.path);
  m.chosen = chosen;
}

}  // namespace sets

namespace tools {

QString chainStatus(const Model& m) {
  QString text;
  if (m.fetching.get())
    text = ::tr(QStringLiteral("Checking chain ID…"));
  else if (const std::optional<QString>& block = m.block.get())
    text = ::tr(QStringLiteral("Block  ")) + *block;
  else
    text = ::tr(QStringLiteral("Mainnet  ·  4663"));
  return text;
}

QString chainButton(const Model& m) {
  const QString title = ::tr(m.block->has_value() ? QStringLiteral("Refresh") : QStringLiteral("Check"));
  return title;
}

}  // namespace tools

namespace {

// A full-width row on `tile` (or clear) in the theme's curve, drawn from a symbol and texts.
class TileRow final : public PanelButton {
public:
  TileRow(QWidget* parent, int height) : PanelButton(parent) {
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  QString label, leading, trailing, side;
  QColor leadingColor = paper(), trailingColor = paper(), textColor = paper();
  QIcon picture;
  bool app = false;
  bool filled = true;
  double padding = 12;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paintTile(p, filled);
    double x = padding;
    double end = width() - padding;
    const double mid = height() / 2.0;
    if (app || !leading.isEmpty()) {
      const double size = app ? 29 : 16;
      const QRectF box(x, mid - size / 2, size, size);
      if (app)
        paintAppIcon(p, visual(box), picture, label);
      else
        Symbols::draw(p, leading, visual(box), size, leadingColor);
      x += size + 8;
    }
    if (!trailing.isEmpty()) {
      Symbols::draw(p, trailing, visual(QRectF(end - 18, mid - 9, 18, 18)), 18, trailingColor);
      end -= 18 + 8;
    }
    p.setFont(font());
    if (!side.isEmpty()) {
      const double w = std::min(fontMetrics().horizontalAdvance(side) + 1.0, (end - x) / 2);
      p.setPen(fade());
      p.drawText(visual(QRectF(end - w, 0, w, height())), int(Qt::AlignVCenter | Qt::AlignTrailing) | Qt::TextSingleLine,
                 fontMetrics().elidedText(side, Qt::ElideRight, int(w)));
      end -= w + 8;
    }
    p.setPen(textColor);
    p.drawText(visual(QRectF(x, 0, std::max(0.0, end - x), height())),
               int(Qt::AlignVCenter | Qt::AlignLeading) | Qt::TextSingleLine,
               fontMetrics().elidedText(label, Qt::ElideRight, int(std::max(0.0, end - x))));
  }
};

}  // namespace

SetsPage::SetsPage(Deck& d, QWidget* parent) : PageView(parent), deck(d) {
  auto* modes = new QStackedLayout(this);
  Model& m = deck.m;

  listMode = new QWidget(this);
  QVBoxLayout* list = scrollPage(listMode, 13);
  auto* headerRow = new QHBoxLayout();
  headerRow->addWidget(Deck::title(QStringLiteral("Workspaces"), listMode));
  headerRow->addStretch(1);
  QString newTitle = ::tr(QStringLiteral("＋ New"));
  // Without a font for the full-width plus the label would show a box.
  if (!QFontMetrics(uiFont(11, QFont::Medium)).inFont(QChar(0xFF0B))) newTitle.replace(QChar(0xFF0B), u'+');
  add = new SoftButton(newTitle, true, listMode);
  headerRow->addWidget(add);
  list->addLayout(headerRow);
  auto* undoRow = new TileRow(listMode, 36);
  undoRow->leading = QStringLiteral("arrow.uturn.backward");
  undoRow->leadingColor = undoRow->textColor = ember();
  undoRow->setFont(uiFont(13));
  undo = undoRow;
  list->addWidget(undo);
  emptyText = plainLabel(::tr(QStringLiteral("Choose the apps you use together.")), uiFont(13), fade(), listMode);
  emptyText->setAlignment(Qt::AlignCenter);
  emptyText->setWordWrap(true);
  list->addWidget(emptyText);
  setsList = new QVBoxLayout();
  setsList->setSpacing(9);
  list->addLayout(setsList);
  list->addStretch(1);

  editorMode = new QWidget(this);
  auto* editor = new QVBoxLayout(editorMode);
  editor->setContentsMargins(8, 0, 8, 12);
  editor->setSpacing(13);
  auto* nameRow = new QHBoxLayout();
  name = new QLineEdit(editorMode);
  name->setPlaceholderText(::tr(QStringLiteral("Set name")));
  name->setAccessibleName(::tr(QStringLiteral("Set name")));
  name->setFont(uiFont(17, QFont::Medium));
  name->setFrame(false);
  // The style sheet drops the panel's palette: without a colour of its own the name is typed in black.
  name->setStyleSheet(
      QStringLiteral("QLineEdit { background: %1; border-radius: 12px; padding: 10px; color: %2; }")
          .arg(css(tile()), css(paper())));
  auto* cancel = new PlainButton(editorMode);
  cancel->label(::tr(QStringLiteral("Cancel")), uiFont(14)).tint(fade());
  nameRow->addWidget(name, 1);
  nameRow->addWidget(cancel);
  editor->addLayout(nameRow);
  auto* chooseRow = new QHBoxLayout();
  chooseRow->addWidget(Deck::label(QStringLiteral("Choose apps"), editorMode));
  chooseRow->addStretch(1);
  auto* all = new PlainButton(editorMode);
  all->label(::tr(QStringLiteral("Select all")), uiFont(12, QFont::Medium)).tint(ember());
  chooseRow->addWidget(all);
  editor->addLayout(chooseRow);
  auto* appsPage = new QWidget(editorMode);
  appsList = scrollPage(appsPage, 4);
  appsList->setContentsMargins(0, 0, 0, 0);
  appsList->addStretch(1);
  editor->addWidget(appsPage, 1);
  save = new SoftButton(QString(), true, editorMode);
  save->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  save->setGraphicsEffect(new QGraphicsOpacityEffect(save));
  editor->addWidget(save);

  modes->addWidget(listMode);
  modes->addWidget(editorMode);

  connect(add, &QAbstractButton::clicked, this, [&m] { m.start(); });
  connect(undo, &QAbstractButton::clicked, this, [&m] { m.undoRemoveSet(); });
  connect(name, &QLineEdit::textEdited, this, [&m](const QString& text) { m.draft = text; });
  connect(name, &QLineEdit::returnPressed, this, [&m] { m.commit(); });
  connect(cancel, &QAbstractButton::clicked, this, [&m] { m.draft = std::nullopt; });
  connect(all, &QAbstractButton::clicked, this, [&m] { sets::selectAll(m); });
  connect(save, &QAbstractButton::clicked, this, [&m] { m.commit(); });
}

void SetsPage::render() {
  const Model& m = deck.m;
  auto* modes = static_cast<QStackedLayout*>(layout());
  const bool editing = m.draft->has_value();
  modes->setCurrentWidget(editing ? editorMode : listMode);
  if (editing) {
    if (name->text() != *m.draft.get()) name->setText(*m.draft.get());
    save->setText(sets::saveTitle(m));
    save->setEnabled(sets::canSave(m));
    static_cast<QGraphicsOpacityEffect*>(save->graphicsEffect())->setOpacity(save->isEnabled() ? 1.0 : 0.5);
  } else {
    undo->setVisible(!m.removedSets->isEmpty());
    if (!m.removedSets->isEmpty()) {
      auto* row = static_cast<TileRow*>(undo);
      row->label = ::tr(QStringLiteral("Undo"));
      row->side = m.removedSets->last().second.title;
      row->setAccessibleName(row->label + QStringLiteral(" ") + row->side);
      row->update();
    }
    emptyText->setVisible(m.groups->isEmpty());
  }
  // The rows change with the sets, the apps and the ticks; rebuild only then.
  QString key = editing ? QStringLiteral("e") : QStringLiteral("l");
  for (const GroupSet& set : m.groups.get()) key += set.id.toString() + set.title + QString::number(set.paths.size());
  if (editing)
    for (const QString& path : sets::editorPaths(m)) key += path + (m.chosen->contains(path) ? u'+' : u'-');
  key += QString::number(deck.iconsGeneration);
  if (key != drawn) {
    drawn = key;
    rebuild();
  }
}

void SetsPage::rebuild() {
  Model& m = deck.m;
  qDeleteAll(setRows);
  setRows.clear();
  qDeleteAll(appRows);
  appRows.clear();
  if (!m.draft->has_value()) {
    for (const GroupSet& set : m.groups.get()) {
      auto* row = new TileRow(listMode, 48);
      row->label = set.title;
      row->setAccessibleName(set.title);
      row->side = QString::number(set.paths.size());
      row->setFont(uiFont(14, QFont::DemiBold));
      const QUuid id = set.id;
      connect(row, &QAbstractButton::clicked, this, [&m, id] { m.selectedSet = id; });
      setsList->addWidget(row);
      setRows << row;
    }
    return;
  }
  for (const QString& path : sets::editorPaths(m)) {
    const Item item = Item::application(path, true);
    const bool chosen = m.chosen->contains(path);
    auto* row = new TileRow(appsList->parentWidget(), 40);
    row->label = item.title;
    row->setAccessibleName(item.title);
    row->picture = item.icon();
    row->app = true;
    row->trailing = chosen ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle");
    row->trailingColor = chosen ? ember() : fade();
    row->filled = chosen;
    row->padding = 10;
    row->setCheckable(true);
    row->setChecked(chosen);
    // Toggled, not clicked: a screen reader's toggle action sends no click.
    connect(row, &QAbstractButton::toggled, this, [&m, path] { sets::toggle(m, path); });
    appsList->insertWidget(appsList->count() - 1, row);
    appRows << row;
  }
}

SetsFrame::SetsFrame(Deck& d, QWidget* parent) : PageView(parent), deck(d) {
  auto* modes = new QStackedLayout(this);
  workspace = new WorkspacePage(deck, this);
  list = new SetsPage(deck, this);
  modes->addWidget(workspace);
  modes->addWidget(list);
}

void SetsFrame::render() {
  auto* modes = static_cast<QStackedLayout*>(layout());
  PageView* shown = deck::showsWorkspace(deck.m) ? static_cast<PageView*>(workspace) : list;
  if (modes->currentWidget() != shown) modes->setCurrentWidget(shown);
  shown->render();
}

ToolsPage::ToolsPage(Deck& d, QWidget* parent) : PageView(parent), deck(d) {
  QVBoxLayout* column = scrollPage(this, 18);
  column->setContentsMargins(13, 8, 13, 8);
  auto* card = new QHBoxLayout();
  card->setSpacing(12);
  // A picture, not a button: a screen reader met it as a button without a name.
  auto* cube = new QLabel(this);
  cube->setPixmap(Symbols::pixmap(QStringLiteral("cube"), 23, ember(), devicePixelRatioF()));
  cube->setFixedSize(23, 23);
  card->addWidget(cube);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(4);
  texts->addWidget(plainLabel(::tr(QStringLiteral("Robinhood Chain")), uiFont(14, QFont::DemiBold), paper(), this));
  status = plainLabel(QString(), uiFont(12), fade(), this);
  texts->addWidget(status);
  card->addLayout(texts);
  card->addStretch(1);
  check = new SoftButton(QString(), false, this);
  card->addWidget(check);
  column->addLayout(card);
  column->addStretch(1);
  connect(check, &QAbstractButton::clicked, this, [this] { deck.m.refreshBlock(); });
}

void ToolsPage::render() {
  status->setText(tools::chainStatus(deck.m));
  const QString title = tools::chainButton(deck.m);
  if (check->text() != title) {
    check->setText(title);
    check->updateGeometry();
  }
  check->setEnabled(!deck.m.fetching.get());
}

OverviewPage::OverviewPage(Deck&, QWidget* parent) : PageView(parent) {
  QVBoxLayout* column = scrollPage(this, 12);
  column->addWidget(Deck::title(QStringLiteral("Pulse"), this));
  column->addStretch(1);
}

SettingsPage::SettingsPage(Deck& deck, QWidget* parent) : PageView(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  auto* heading = Deck::title(QStringLiteral("Preferences"), this);
  heading->setContentsMargins(8, 0, 8, 0);
  column->addWidget(heading);
  column->addWidget(new QuickStart(deck, this), 1);
}

PendingPage::PendingPage(Deck& d, Page p, QWidget* parent) : PageView(parent), deck(d), page(p) {
  QVBoxLayout* column = scrollPage(this, 10);
  column->addWidget(Deck::title(page == Page::dex ? QStringLiteral("DEX") : QStringLiteral("X Scanner"), this));
  detail = plainLabel(QString(), uiFont(13), fade(), this);
  detail->setWordWrap(true);
  column->addWidget(detail);
  column->addStretch(1);
}

void PendingPage::render() {
  // Until its feature supplies the page, it shows what the page is about.
  const Model& m = deck.m;
  QString about;
  if (page == Page::dex) about = m.proposedAsset.get().value_or(QString());
  detail->setText(about);
  detail->setVisible(!about.isEmpty());
}
