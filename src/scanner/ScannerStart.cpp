/*
 * Builds the start page of the scanner: the block for a public post, the drop box, a status line,
 * the browser access card, the saved accounts, and the example and project rows. buildStart makes
 * the lasting parts once, hidden, and wires them; updateStart then fills the slots from a single
 * ScannerPage::Start value. Buttons act on the model, and what they change shows here at the next
 * update.
 */
#include "platform/Translation.h"
#include "scanner/ScannerDrop.h"
#include "scanner/ScannerPage.h"
#include "scanner/ScannerView.h"
#include "scanner/ScannerViewParts.h"
#include "scanner/ScannerWidgets.h"
#include "ui/Controls.h"
#include "ui/Spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ScannerWidgets;
using namespace ScannerPanels;

// Must run before updateStart, which uses the slots, the status label and the projects button
// without testing them.
void ScannerView::buildStart() {
  Parts& p = *parts;
  QPointer<ScannerModel> scanner(&s);
  p.postBlock = new Slot(page);
  p.drop = new ScannerDropBox(page);
  // The highlight repaints the box alone; nothing else of the page moves while a drag is over it.
  p.drop->target()->changed = [this](bool on) {
    parts->dropActive = on;
    parts->drop->setActive(on);
  };
  // The input is optional and is passed on as it comes, so acceptScannerItem also hears of a drop
  // that gave no input.
  p.drop->target()->receive = [this](std::optional<DEXInput> input) { acceptScannerItem(m, input); };
  p.status = text(QString(), pixels(13), orange(), true, page);
  p.browserAccess = new Slot(page);
  p.tracked = new Slot(page);

  p.exampleRow = new QWidget(page);
  p.exampleRow->setFixedHeight(27);
  QHBoxLayout* example = row(p.exampleRow);
  example->setContentsMargins(5, 0, 5, 0);
  auto* demo = new PlainButton(p.exampleRow);
  demo->symbol(QStringLiteral("play.circle"), 13)
      .label(::tr(QStringLiteral("Demo")), pixels(13, QFont::Medium))
      .tint(look.ember);
  demo->setAccessibleName(::tr(QStringLiteral("Demo")));
  connect(demo, &QAbstractButton::clicked, this, [scanner] {
    if (scanner) scanner->example();
  });
  example->addWidget(demo);
  example->addStretch();
  p.projectsButton = new PlainButton(p.exampleRow);
  p.projectsButton->label(::tr(QStringLiteral("Projects")), pixels(13, QFont::Medium)).tint(look.fade);
  p.projectsButton->setAccessibleName(::tr(QStringLiteral("Projects")));
  connect(p.projectsButton, &QAbstractButton::clicked, this, [scanner] {
    // Flips the flag in the model only; the chevron follows in updateStart.
    if (scanner) scanner->moreExamples = !scanner->moreExamples.get();
  });
  example->addWidget(p.projectsButton);

  p.projectList = new QWidget(page);
  QVBoxLayout* list = column(p.projectList, 13);
  list->addWidget(text(QStringLiteral("DefiLlama"), caption(), look.fade, false, p.projectList));
  // The project list is built once, from the fixed handles ScannerPage gives at this moment;
  // updateStart doesn't rebuild it.
  for (const QString& handle : ScannerPage::projectHandles()) {
    QHBoxLayout* line = row();
    line->setContentsMargins(12, 12, 12, 12);
    auto* button = new RowButton(line, true, p.projectList);
    line->addWidget(text(u'@' + handle, pixels(13), paper(), false, button));
    line->addStretch();
    line->addWidget(symbol(QStringLiteral("arrow.up.left"), 12, paper(), button));
    button->setAccessibleName(u'@' + handle);
    // Each handler copies its handle, because the loop variable is a reference that ends with its
    // turn.
    connect(button, &QAbstractButton::clicked, this, [scanner, handle] {
      if (scanner) scanner->scan(handle);
    });
    list->addWidget(button);
  }
  // Everything made here starts hidden, so nothing shows before the page decides what belongs on
  // it. The projects button is inside exampleRow and is hidden with it.
  for (QWidget* w : std::initializer_list<QWidget*>{p.postBlock, p.drop, p.status, p.browserAccess, p.tracked,
                                                    p.exampleRow, p.projectList})
    w->hide();
}

// Refreshes contents only: it fills the slots and sets the status and the chevron, but doesn't
// show or hide the parts themselves.
void ScannerView::updateStart() {
  Parts& p = *parts;
  const ScannerPage::Start st = ScannerPage::start(m);
  QPointer<ScannerModel> scanner(&s);
  p.postBlock->fill(st.post, [this, post = st.post]() -> QWidget* {
    if (!post) return nullptr;
    auto* box = new QWidget;
    QVBoxLayout* layout = column(box, 13);
    const QString openTitle = ::tr(QStringLiteral("Open in DEX"));
    auto* open = new PlainButton(box);
    open->symbol(QStringLiteral("chart.line.uptrend.xyaxis"), 14)
        .label(openTitle, pixels(14, QFont::DemiBold))
        .tint(ink());
    open->setAccessibleName(openTitle);
    open->setFixedHeight(42);
    open->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The button paints no background of its own, so the mint box around it shows through and
    // gives it its colour and shape.
    open->setAutoFillBackground(false);
    auto* fillBox = new CurveBox(mint(), box);
    QVBoxLayout* fillLayout = column(fillBox, 0);
    fillLayout->addWidget(open);
    // The post is copied when the block is built, so this opens the post the block was made for.
    // The check button below instead reads the input at the moment of the click.
    connect(open, &QAbstractButton::clicked, this, [this, target = post->post] { ScannerPage::openPost(m, target); });
    layout->addWidget(fillBox);
    if (post->check) {
      QAbstractButton* check = look.button ? look.button(*post->check, false) : new QPushButton(*post->check);
      check->setParent(box);
      check->setIcon(icon(QStringLiteral("chart.line.uptrend.xyaxis"), 13, paper()));
      check->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
      connect(check, &QAbstractButton::clicked, this, [this] { s.submitReview(s.input.get()); });
      layout->addWidget(check);
    }
    layout->addWidget(text(::tr(QStringLiteral("Only this public post is checked through FxTwitter.")), caption(),
                           look.fade, true, box));
    return box;
  });
  // A missing status becomes an empty text, which also wipes the previous message.
  p.status->setText(st.status.value_or(QString()));
  // Browser access is looked up only when the start state asks for it; without a value the slot
  // gets no card.
  const std::optional<ScannerPage::BrowserAccess> access =
      st.browserAccess ? ScannerPage::browserAccess(m) : std::nullopt;
  p.browserAccess->fill(access, [this, access]() -> QWidget* {
    if (!access) return nullptr;
    auto* inner = new QWidget;
    QVBoxLayout* layout = column(inner, 9);
    QHBoxLayout* title = row();
    title->addWidget(symbol(QStringLiteral("sidebar.right"), 14, paper(), inner));
    title->addWidget(text(access->title, pixels(14, QFont::DemiBold), paper(), true, inner), 1);
    layout->addLayout(title);
    layout->addWidget(text(access->text, pixels(13), look.fade, true, inner));
    // The button has no text of its own, since QPushButton doesn't wrap. A label laid out inside
    // it carries the title and can take two lines, with a spinner beside it when needed.
    auto* button = new QPushButton(inner);
    button->setEnabled(access->enabled);
    button->setMinimumHeight(36);
    button->setAccessibleName(access->button);
    // The radius of 18 is half the minimum height of 36, which makes the ends fully round at that
    // height.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 18px;"
                                         " padding: 4px 12px; font-weight: 600; }")
                              .arg(css(look.ember), css(ink())) +
                          focusRingRule());
    QHBoxLayout* label = row(button);
    label->setContentsMargins(12, 4, 12, 4);
    // This stretch and the one after the caption keep spinner and caption together in the middle.
    label->addStretch();
    if (access->spinner) label->addWidget(new Spinner(14, button));
    QLabel* caption = text(access->button, pixels(13, QFont::DemiBold), ink(), true, button);
    caption->setAlignment(Qt::AlignCenter);
    caption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Two lines at most: with a line spacing of 16 pixels the caption stops at 32.
    caption->setMaximumHeight(2 * QFontMetrics(caption->font()).lineSpacing());
    label->addWidget(caption);
    label->addStretch();
    connect(button, &QPushButton::clicked, this, [this] { ScannerPage::pressBrowserAccess(m); });
    layout->addWidget(button);
    auto* frame = new CurveBox(look.tile);
    QVBoxLayout* framed = column(frame, 0);
    framed->setContentsMargins(15, 15, 15, 15);
    framed->addWidget(inner);
    return frame;
  });
  // trackedListContent runs only while the list is wanted. The flag is copied into the builder, so
  // an unwanted list gives no widget.
  p.tracked->fill(st.tracked ? std::optional(trackedListContent(s)) : std::nullopt,
                  [this, on = st.tracked]() -> QWidget* { return on ? trackedList() : nullptr; });
  p.projectsButton->trailing = st.projects ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down");
  // `trailing` is set as a plain member, so the repaint that shows the new chevron is requested
  // here.
  p.projectsButton->update();
}
