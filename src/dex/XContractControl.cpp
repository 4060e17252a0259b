/*
 * Turns the feature flag, the last trust answer and the open-explanation flag into what the
 * control shows. User actions change the model or the explanation flag through the static
 * functions, then refresh() computes a new Look and applies it to the widgets, so the click
 * handlers set no label or button themselves. Model changes, showing the control and a 2-second
 * timer end in the same refresh(). The timer runs between showEvent() and hideEvent(); the trust
 * answer is kept between redraws that must not ask again.
 */
#include "dex/XContractControl.h"

#include "dex/ChartFormats.h"
#include "dex/DEXFlow.h"
#include "dex/SymbolMark.h"
#include "model/Model.h"
#include "platform/Process.h"
#include "platform/Translation.h"
#include "ui/Controls.h"
#include "ui/SoftButton.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Sets both roles because a label draws its text with WindowText and a push button with
// ButtonText. It edits a copy of the widget's palette, so the other roles stay as they are.
void setTextColour(QWidget& w, const QColor& colour) {
  QPalette p = w.palette();
  p.setColor(QPalette::WindowText, colour);
  p.setColor(QPalette::ButtonText, colour);
  w.setPalette(p);
}

}  // namespace

// The order of the branches is the priority: missing access beats an open explanation, and the
// explanation beats the off status. For example look(true, false, true, true) gives the paused
// body with the switch on, the symbol in paper and no hover warning, although explain is set.
XContractControl::Look XContractControl::look(bool xContracts, bool trusted, bool explain, bool hoverDEX) {
  // The confirm button keeps its title while hidden: a screen reader still finds it.
  Look out{xContracts && trusted,
           xContracts,
           Body::statusOff,
           {},
           false,
           trusted ? ::tr(QStringLiteral("Enable on X")) : ::tr(QStringLiteral("Turn on Accessibility"))};
  if (xContracts && !trusted) {
    out.body = Body::paused;
    out.text = ::tr(QStringLiteral("Detection is paused. Turn on Accessibility to continue."));
  } else if (explain && !xContracts) {
    // The switch still shows off in this state: switchOn follows xContracts, and setSwitch() has
    // only opened the explanation.
    out.body = Body::explanation;
    out.text = ::tr(QStringLiteral(
        "Accessibility grants broad access to your Local. This mode reads visible posts in the active X tab "
        "locally and sends the address to market services only when you click DEX."));
    // Set in this branch alone, so the warning appears only when DEX on hover is on at the moment
    // the explanation is open.
    out.replacesHover = hoverDEX;
  } else if (xContracts) {
    out.body = Body::statusOn;
    out.text = ::tr(QStringLiteral("Look for the DEX button beside visible X posts with a full 0x address."));
  } else {
    out.text = ::tr(
        QStringLiteral("Show a DEX button when a full 0x address appears in an X post. Optional Local permission."));
  }
  return out;
}

// The two directions differ: on merely opens the explanation and leaves the model alone, while off
// takes effect at once and also closes an explanation left open. Neither redraws, so the caller
// must refresh afterwards.
void XContractControl::setSwitch(Model& m, bool& explain, bool on) {
  if (on) {
    explain = true;
    return;
  }
  m.xContracts = false;
  explain = false;
}

void XContractControl::confirm(Model& m, bool& explain) {
  enableXContracts(m);
  explain = false;
}

void XContractControl::turnOnAccessibility(Model& m) {
  if (process::testing) return;
  // Linux has no permission list to open: the session's accessibility is switched on instead.
  m.app.requestAccessibility();
}

XContractControl::XContractControl(Model& model, QWidget* parent) : QWidget(parent), m(model) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(9);
  auto* header = new QHBoxLayout;
  header->setSpacing(10);
  symbol = new SymbolMark(QStringLiteral("text.viewfinder"), 18, paper(), this);
  auto* title = plainLabel(QString(), 14, this);
  title->setText(::tr(QStringLiteral("Detect addresses on X")));
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  QColor track = fade();
  track.setAlphaF(0.45);
  toggle = new Toggle(ember(), track, this);
  toggle->setAccessibleName(::tr(QStringLiteral("Detect addresses on X")));
  header->addWidget(symbol);
  header->addWidget(title, 1);
  header->addSpacing(5);
  header->addWidget(toggle);
  column->addLayout(header);

  text = plainLabel(QString(), 13, this);
  warning = plainLabel(QString(), 11, this);
  warning->setText(::tr(QStringLiteral("This replaces DEX hover across apps.")));
  setTextColour(*warning, orange());
  settingsButton = new QPushButton(::tr(QStringLiteral("Turn on Accessibility")), this);
  settingsButton->setFlat(true);
  setTextColour(*settingsButton, ember());
  // The panel's primary capsule: the style's grey push button stood out on the dark panel.
  confirmButton = new SoftButton(QString(), true, this);
  cancelButton = new QPushButton(::tr(QStringLiteral("Cancel")), this);
  cancelButton->setFlat(true);
  setTextColour(*cancelButton, fade());
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(16);
  buttons->addWidget(confirmButton);
  buttons->addWidget(cancelButton);
  buttons->addStretch();
  column->addWidget(text);
  column->addWidget(warning);
  column->addWidget(settingsButton, 0, Qt::AlignLeft);
  column->addLayout(buttons);

  // After a switch-on, refresh() displays the switch from xContracts, which is still false, so it
  // does not stay on while the explanation waits for an answer.
  toggle->set = [this](bool on) {
    setSwitch(m, explain, on);
    refresh();
  };
  connect(confirmButton, &QAbstractButton::clicked, this, [this] {
    confirm(m, explain);
    refresh();
  });
  // Cancelling changes nothing in the model, so no change signal would redraw the control; it has
  // to refresh itself.
  connect(cancelButton, &QPushButton::clicked, this, [this] {
    explain = false;
    refresh();
  });
  // Nothing is redrawn here. The paused notice goes away once a later refresh() reads the access
  // as granted.
  connect(settingsButton, &QPushButton::clicked, this, [this] { turnOnAccessibility(m); });
  // Off screen the control redraws with the access it last read: each ask is a call on the
  // accessibility bus, and showing the control asks again.
  connect(&m, &ObservableObject::objectWillChange, this,
          [this] { QTimer::singleShot(0, this, [this] { refresh(isVisible()); }); });
  // A permission granted or withdrawn elsewhere shows within 2 seconds, while the control is on
  // screen.
  poll = new QTimer(this);
  poll->setInterval(2000);
  connect(poll, &QTimer::timeout, this, [this] { refresh(); });
  // Fills the empty labels and the confirm title and hides what does not apply before the control
  // is first shown. The timer stays stopped until showEvent().
  refresh();
}

// Refreshes before starting the timer, whose first tick comes only after 2 seconds; otherwise an
// old answer would stay visible until then.
void XContractControl::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
  poll->start();
}

// A spontaneous hide comes from the window system, for example when the window is minimised, and
// keeps the explanation open.
void XContractControl::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  poll->stop();
  // The page or the preferences that hold the control closed: it opens again with the
  // explanation closed, as a new one would.
  if (!event->spontaneous()) explain = false;
}

void XContractControl::refresh(bool askAccess) {
  // Without asking, the last answer stands, which is false until the first ask.
  if (askAccess) trusted = m.app.accessibilityTrusted();
  const Look l = look(m.xContracts.get(), trusted, explain, m.hoverDEX.get());
  symbol->setTint(l.mintSymbol ? mint() : paper());
  toggle->display(l.switchOn);
  text->setText(l.text);
  setTextColour(*text, l.body == Body::paused ? orange() : fade());
  warning->setVisible(l.body == Body::explanation && l.replacesHover);
  settingsButton->setVisible(l.body == Body::paused);
  confirmButton->setVisible(l.body == Body::explanation);
  cancelButton->setVisible(l.body == Body::explanation);
  // The title depends on trusted alone, so most ticks leave it unchanged and skip a needless
  // relayout. When it does change, updateGeometry() makes the layout take the new width.
  if (confirmButton->text() != l.confirmTitle) {
    confirmButton->setText(l.confirmTitle);
    confirmButton->updateGeometry();
  }
}
