/*
 * Builds the drag, X detection and hover settings in one column and keeps them in step with the
 * model and the window picker. User actions write to the model or the picker; their observers then
 * queue a refresh(), which gathers a State, has look() decide, and applies the result. The
 * observer of hoverDEX also stops the picker when hover goes off, so the order of steps inside it
 * matters.
 */
#include "hover/HoverPreferences.h"

#include "hover/AccessHelp.h"
#include "hover/HoverWindow.h"
#include "model/Model.h"
#include "platform/Translation.h"
#include "ui/Controls.h"
#include "ui/Theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

// The widgets belong to their Qt parents; Parts only points at them. It does own the observers,
// which go when it is deleted.
struct HoverPreferences::Parts {
  QLabel* drag;
  Toggle* dragSwitch;
  QLabel* dropHint;
  Toggle* hoverSwitch;
  QLabel* privacy;
  QWidget* chosenRow;
  QLabel* chosen;
  QPushButton* pick;
  QLabel* windowPrivacy;
  QLabel* checking;
  AccessHelp* access;
  QLabel* unavailable;
  std::vector<Subscription> observers;
};

namespace {

// Plain text matters here: the chosen window's caption includes an app name, which must not be
// read as markup.
QLabel* caption(const QString& text, QWidget* parent, const QColor& color) {
  auto* l = new QLabel(text, parent);
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(true);
  QFont f = l->font();
  f.setPixelSize(11);
  l->setFont(f);
  l->setStyleSheet(QStringLiteral("color: %1").arg(css(color)));
  return l;
}

QFrame* divider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  return line;
}

}  // namespace

// A pure function of its State. For example, hover on, windowPicking on and an appName of "Reader"
// give a chosen text of "Reader · OCR"; with windowPicking off, chosen stays empty even if there
// is a name.
HoverPreferences::Look HoverPreferences::look(const State& s) {
  Look l;
  l.dragSymbol = s.dexLeft ? QStringLiteral("⇤") : QStringLiteral("⇥");
  l.dropHint = s.dragDEX;
  // While detection on X is on, the hover switch is locked, whatever its own value.
  l.hoverSwitchEnabled = !s.xContracts;
  l.hoverBlock = s.hoverDEX;
  l.windowControls = s.hoverDEX && s.windowPicking;
  if (l.windowControls && s.appName) l.chosen = *s.appName + QStringLiteral(" · OCR");
  l.pickTitle = s.waiting ? ::tr(QStringLiteral("Cancel")) : ::tr(QStringLiteral("Choose DEX window"));
  l.checking = l.windowControls && s.preparing;
  // The card asks for access only when hover is on but not running, and not while a window is
  // being picked.
  l.accessCard = s.hoverDEX && !s.active && !s.waiting;
  // A failure shows only while hover is off, so turning hover on removes the notice even if failed
  // is still set.
  l.unavailable = !s.hoverDEX && s.failed;
  return l;
}

HoverPreferences::HoverPreferences(Model& model, HoverWindow& picker, QWidget* contracts, bool picking, QWidget* parent)
    : QWidget(parent),
      m(model),
      session(picker),
      windowPicking(picking),
      lastHoverDEX(model.hoverDEX.get()),
      parts(new Parts) {
  Parts& p = *parts;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(9);

  auto* dragRow = new QHBoxLayout;
  p.drag = new QLabel(this);
  p.drag->setTextFormat(Qt::PlainText);
  // The arrow is for the eye; a screen reader would read it out as "rightwards arrow to bar".
  p.drag->setAccessibleName(::tr(QStringLiteral("Drag to DEX")));
  // Switches, as on the rest of the Preferences page: the style's check box is lost on the dark ground.
  p.dragSwitch = new Toggle(ember(), chip(), this);
  p.dragSwitch->setAccessibleName(::tr(QStringLiteral("Drag to DEX")));
  dragRow->addWidget(p.drag, 1);
  dragRow->addWidget(p.dragSwitch);
  column->addLayout(dragRow);
  p.dropHint = caption(::tr(QStringLiteral("DEX drop hint")), this, fade());
  column->addWidget(p.dropHint);
  column->addWidget(divider(this));
  // contracts may be null, and its place is then left out. Otherwise this widget becomes its
  // parent and deletes it with its other children.
  if (contracts) {
    contracts->setParent(this);
    column->addWidget(contracts);
  }
  column->addWidget(divider(this));

  auto* hoverRow = new QHBoxLayout;
  auto* hoverTitle = new QLabel(::tr(QStringLiteral("DEX on hover")), this);
  hoverTitle->setTextFormat(Qt::PlainText);
  hoverTitle->setWordWrap(true);
  p.hoverSwitch = new Toggle(ember(), chip(), this);
  p.hoverSwitch->setAccessibleName(::tr(QStringLiteral("DEX on hover")));
  hoverRow->addWidget(hoverTitle, 1);
  hoverRow->addWidget(p.hoverSwitch);
  column->addLayout(hoverRow);
  p.privacy = caption(::tr(QStringLiteral("Hover privacy")), this, fade());
  column->addWidget(p.privacy);

  p.chosenRow = new QWidget(this);
  auto* chosenLayout = new QHBoxLayout(p.chosenRow);
  chosenLayout->setContentsMargins(0, 0, 0, 0);
  p.chosen = caption(QString(), p.chosenRow, mint());
  // caption() turns wrapping on; the chosen window's name stays on one line beside its Cancel
  // button.
  p.chosen->setWordWrap(false);
  auto* cancel = new QPushButton(::tr(QStringLiteral("Cancel")), p.chosenRow);
  cancel->setFlat(true);
  cancel->setStyleSheet(QStringLiteral("color: %1").arg(css(ember())));
  chosenLayout->addWidget(p.chosen, 1);
  chosenLayout->addWidget(cancel);
  column->addWidget(p.chosenRow);
  p.pick = new QPushButton(this);
  p.pick->setFlat(true);
  p.pick->setStyleSheet(
      QStringLiteral("QPushButton { color: %1; font-weight: 600; text-align: left; }").arg(css(ember())));
  column->addWidget(p.pick, 0, Qt::AlignLeft);
  p.windowPrivacy = caption(::tr(QStringLiteral("Window privacy")), this, fade());
  column->addWidget(p.windowPrivacy);
  p.checking = caption(QStringLiteral("OCR · ") + ::tr(QStringLiteral("Checking…")), this, fade());
  column->addWidget(p.checking);
  p.access = new AccessHelp(&AccessibilityTrust::refresh, this);
  column->addWidget(p.access);
  p.unavailable = caption(::tr(QStringLiteral("Window unavailable")), this, orange());
  column->addWidget(p.unavailable);

  p.dragSwitch->set = [this](bool on) { m.dragDEX = on; };
  p.hoverSwitch->set = [this](bool on) { m.hoverDEX = on; };
  // When hover was on, the first line already reaches stop() through the observer of hoverDEX, so
  // stop() has to bear repeated calls.
  connect(cancel, &QPushButton::clicked, this, [this] {
    m.hoverDEX = false;
    session.stop();
  });
  // Decides by the picker's state at the click, not by the button's title, which is updated a
  // little later.
  connect(p.pick, &QPushButton::clicked, this, [this] {
    if (session.waiting.get())
      session.stop();
    else
      session.choose();
  });
  // Observers run before the new value is stored, so a refresh() made directly would read the old
  // one. The zero timer waits for the event loop, and its context object drops the call if this
  // widget is gone by then.
  auto later = [this] { QTimer::singleShot(0, this, [this] { refresh(); }); };
  p.observers.push_back(m.hoverDEX.sink([this, later](const bool& on) {
    // Turning the switch off ends a pick or a chosen window; turning it on opens nothing. The
    // stop turns the switch off again before this change is stored: note the change first, or
    // the two would call each other without end.
    const bool wasOn = std::exchange(lastHoverDEX, on);
    // Going from on to off, wasOn is true and lastHoverDEX is already false. The change that
    // stop() makes comes back here with wasOn false, so the nested call goes no further.
    if (wasOn && !on) session.stop();
    later();
  }));
  p.observers.push_back(combineSignal(later, m.dragDEX, m.dexLeft, m.xContracts));
  p.observers.push_back(combineSignal(later, session.waiting, session.preparing, session.failed));
  p.observers.push_back(session.appName.sink([later](const std::optional<QString>&) { later(); }));
  refresh();
}

// Runs before the base class deletes the child widgets, so the observers are gone before the
// widgets they lead to.
HoverPreferences::~HoverPreferences() {
  delete parts;
}

void HoverPreferences::refresh() {
  Parts& p = *parts;
  // Takes one snapshot of the model and picker, so the decisions in look() rest on the same
  // values.
  const Look l = look({.dragDEX = m.dragDEX.get(),
                       .dexLeft = m.dexLeft.get(),
                       .hoverDEX = m.hoverDEX.get(),
                       .xContracts = m.xContracts.get(),
                       .waiting = session.waiting.get(),
                       .preparing = session.preparing.get(),
                       .appName = session.appName.get(),
                       .failed = session.failed.get(),
                       .active = session.active(),
                       .windowPicking = windowPicking});
  p.drag->setText(l.dragSymbol + u' ' + ::tr(QStringLiteral("Drag to DEX")));
  p.dragSwitch->display(m.dragDEX.get());
  p.dropHint->setVisible(l.dropHint);
  p.hoverSwitch->display(m.hoverDEX.get());
  p.hoverSwitch->setEnabled(l.hoverSwitchEnabled);
  p.privacy->setVisible(l.hoverBlock);
  // The row and the pick button exclude each other through l.chosen. The text is set only when
  // there is one, as an empty optional must not be dereferenced.
  p.chosenRow->setVisible(l.chosen.has_value());
  if (l.chosen) p.chosen->setText(*l.chosen);
  p.pick->setVisible(l.windowControls && !l.chosen);
  p.pick->setText(l.pickTitle);
  p.windowPrivacy->setVisible(l.windowControls);
  p.checking->setVisible(l.checking);
  // Visibility also drives the card's polling: showing it asks at once and starts its timer,
  // hiding it stops the timer.
  p.access->setVisible(l.accessCard);
  p.unavailable->setVisible(l.unavailable);
}
