// The DEX entry card and the X contracts control: their decisions, and one look at each widget.
#include "dex/DEXEntry.h"
#include "dex/DEXLookup.h"
#include "dex/Market.h"
#include "dex/XContractControl.h"
#include "model/Model.h"
#include "model/fake/FakeAppActions.h"
#include "platform/Process.h"
#include "platform/fake/FakeClock.h"
#include "support/FeatureParts.h"
#include "support/QtPrinters.h"
#include "support/TabStops.h"
#include "ui/SoftButton.h"
#include "ui/Theme.h"

#include <QAccessible>
#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A model built on in-memory settings and fake services, so a test can read back what the model
// asked of the app. It is a test model by default; pass false where confirming must really turn
// the X contracts feature on, since a test model only closes the explanation.
struct Fixture {
  explicit Fixture(bool test = true)
      : m(test, ModelParts{store, clock, app, testScanner(store, true), std::make_shared<Market>(),
                           std::make_shared<DEXLookup>()}) {}
  // The model is built from the store, the clock and the app, so these stay declared above it:
  // members are constructed in this order and destroyed in reverse.
  MemorySettingsStore store;
  FakeClock clock;
  FakeAppActions app;
  Model m;
};

// The one hint shown both when an edit is refused and when a paste holds nothing usable.
const QString refused = QStringLiteral("Enter a full 0x address, $ticker or supported link.");

TEST(DEXEntry, TheMainButtonFollowsTheText) {
  // Blank text counts as empty for the main button but not for the clear button: three spaces
  // still offer to paste, yet can be cleared. A lone @ or an X profile link leads to the scanner,
  // while a bare word such as alice goes to the DEX.
  const struct {
    QString query;
    bool clear;
    const char* title;
    const char* symbol;
  } cases[] = {
      {"", false, "Paste and open", "doc.on.clipboard"},
      {"   ", true, "Paste and open", "doc.on.clipboard"},
      {"@", true, "X Scanner", "person.crop.circle"},
      {"https://x.com/alice/media", true, "X Scanner", "person.crop.circle"},
      {"$WETH", true, "Open in DEX", "chart.line.uptrend.xyaxis"},
      {"alice", true, "Open in DEX", "chart.line.uptrend.xyaxis"},
  };
  for (const auto& c : cases) {
    const auto l = DEXEntry::look(c.query, false, false);
    EXPECT_EQ(l.clearShown, c.clear) << c.query;
    EXPECT_EQ(l.mainTitle, QString(c.title)) << c.query;
    EXPECT_EQ(l.mainSymbol, QString(c.symbol)) << c.query;
  }
  // The second argument decides whether there is a drag hint at all; the third only picks the side
  // its arrow points to.
  EXPECT_FALSE(DEXEntry::look("", false, true).dragHint);
  EXPECT_EQ(DEXEntry::look("", true, true).dragSymbol, QStringLiteral("arrow.left.to.line"));
  EXPECT_EQ(DEXEntry::look("", true, false).dragSymbol, QStringLiteral("arrow.right.to.line"));
}

TEST(DEXEntry, TheEditRuleRefusesLongTextsAndKeys) {
  const QString hex64 = QString(64, u'a');
  // The length limit is 12000 bytes of UTF-8, not characters: é takes two bytes, so 11998 letters
  // and one é just fit, and 11999 and one é do not. A run of 64 or more hex digits after 0x is
  // refused as a key wherever it stands in the text and in either case. 63 digits pass, as does a
  // 40-digit address.
  const struct {
    QString text;
    bool accepted;
  } cases[] = {
      {QString(12000, u'a'), true},
      {QString(12001, u'a'), false},
      {QString(11998, u'a') + QString::fromUtf8("é"), true},   // 12000 bytes
      {QString(11999, u'a') + QString::fromUtf8("é"), false},  // 12001 bytes
      {"key 0x" + hex64 + " more", false},
      {"0X" + hex64.toUpper(), false},
      {"0x" + hex64 + "ff", false},
      {"0x" + QString(63, u'a'), true},
      {"0x0bd7d308f8e1639fab988df18a8011f41eacad73", true},
  };
  for (const auto& c : cases) {
    Fixture f;
    // A stale hint is planted so that the row proves an accepted edit removes it and a refused one
    // replaces it.
    f.m.dex->error = QStringLiteral("old hint");
    DEXEntry::edit(f.m, c.text);
    EXPECT_EQ(f.m.dex->query.get(), c.accepted ? c.text : QString()) << c.text.left(80);
    EXPECT_EQ(f.m.dex->error.get(), c.accepted ? QString() : refused) << c.text.left(80);
  }
}

TEST(DEXEntry, ButtonsAndChipsCallTheFlow) {
  Fixture f;
  // An example does more than fill the field: it starts the lookup at once, which is why a stage
  // is set.
  DEXEntry::example(f.m, "$AI");
  EXPECT_EQ(f.m.dex->query.get(), QStringLiteral("$AI"));
  EXPECT_TRUE(f.m.dex->stage.get());
  f.m.dex->query = QStringLiteral("  ");
  // The hint is emptied first, so the refusal checked below can only come from the paste.
  f.m.dex->error = QString();
  DEXEntry::mainAction(f.m);  // pastes: nothing usable here
  EXPECT_EQ(f.m.dex->error.get(), refused);
  f.m.dex->query = QStringLiteral("@alice");
  DEXEntry::mainAction(f.m);
  // A handle is passed to the app as typed, with its @, and opens a review instead of a DEX
  // lookup.
  EXPECT_EQ(f.app.reviews, QStringList{"@alice"});
  DEXEntry::clear(f.m);
  EXPECT_EQ(f.m.dex->query.get(), QString());
  EXPECT_EQ(f.m.dex->error.get(), QString());
}

TEST(XContractControl, LookByFeatureAccessAndExplanation) {
  using B = XContractControl::Body;
  // The feature's state comes first: once it is on, a request to explain is ignored, and lost
  // access shows the paused notice. The explanation therefore appears only while the feature is
  // off. The confirm title depends on access alone, and the mint symbol needs both the feature and
  // access.
  const struct {
    bool on, trusted, explain, hover;
    B body;
    bool mint;
    const char* confirm;
  } cases[] = {
      {false, true, false, false, B::statusOff, false, "Enable on X"},
      {false, false, true, false, B::explanation, false, "Turn on Accessibility"},
      {false, true, true, true, B::explanation, false, "Enable on X"},
      {true, true, true, false, B::statusOn, true, "Enable on X"},
      {true, false, false, false, B::paused, false, "Turn on Accessibility"},
      {true, false, true, false, B::paused, false, "Turn on Accessibility"},
  };
  for (const auto& c : cases) {
    const auto l = XContractControl::look(c.on, c.trusted, c.explain, c.hover);
    EXPECT_EQ(l.body, c.body);
    EXPECT_EQ(l.mintSymbol, c.mint);
    EXPECT_EQ(l.switchOn, c.on);
    EXPECT_EQ(l.confirmTitle, QString(c.confirm));
    // The note that hover mode will be replaced belongs to the explanation only, and only when
    // hover mode is on.
    EXPECT_EQ(l.replacesHover, c.hover && c.body == B::explanation);
  }
  // The two texts that name this computer name it "Local".
  EXPECT_EQ(XContractControl::look(false, true, true, false).text,
            QStringLiteral("Accessibility grants broad access to your Local. This mode reads visible posts in the "
                           "active X tab locally and sends the address to market services only when you click DEX."));
  EXPECT_EQ(
      XContractControl::look(false, true, false, false).text,
      QStringLiteral("Show a DEX button when a full 0x address appears in an X post. Optional Local permission."));
}

// Each trust check is a call on the accessibility bus: none while the control is off screen. A
// control shown again starts with its explanation closed.
TEST(XContractControl, AsksOnlyOnScreenAndOpensAgainClosed) {
  Fixture f;
  QWidget page;
  auto* control = new XContractControl(f.m, &page);
  QTimer* poll = nullptr;
  // The control may own other timers, so the access poll is picked out by its interval of two
  // seconds.
  for (QTimer* t : control->findChildren<QTimer*>())
    if (t->interval() == 2000) poll = t;
  ASSERT_TRUE(poll);
  // Building the control starts no polling; only showing it does.
  EXPECT_FALSE(poll->isActive());
  page.show();
  EXPECT_TRUE(poll->isActive());
  control->findChild<QCheckBox*>()->click();
  ASSERT_TRUE(control->explaining());

  page.hide();
  EXPECT_FALSE(poll->isActive());
  // Off screen a change of the feature redraws the control with the access last read.
  const int asked = f.app.trustChecks;
  // Access is withdrawn while the control is hidden. It must not find out until it is shown again.
  f.app.trusted = false;
  f.m.xContracts = true;
  // Runs the pending redraw, so that a trust check made by it would be counted before the
  // comparison.
  QCoreApplication::processEvents();
  EXPECT_EQ(f.app.trustChecks, asked);
  EXPECT_TRUE(control->findChild<QCheckBox*>()->isChecked());
  f.m.xContracts = false;
  QCoreApplication::processEvents();
  EXPECT_EQ(f.app.trustChecks, asked);

  page.show();
  EXPECT_TRUE(poll->isActive());
  // Showing the page asks again at once instead of waiting two seconds for the first poll.
  EXPECT_GT(f.app.trustChecks, asked);
  EXPECT_FALSE(control->explaining());
  EXPECT_FALSE(control->findChild<SoftButton*>()->isVisibleTo(&page));
}

TEST(XContractControl, TheSwitchOnlyExplainsAndConfirmTurnsTheFeatureOn) {
  // Not a test model, because the confirmation has to change the feature here.
  Fixture f(false);
  bool explain = false;
  // Hover mode starts on to show that confirming the X contracts feature turns it off.
  f.m.hoverDEX = true;
  XContractControl::setSwitch(f.m, explain, true);
  EXPECT_TRUE(explain);
  EXPECT_FALSE(f.m.xContracts.get());
  XContractControl::confirm(f.m, explain);
  EXPECT_FALSE(explain);
  EXPECT_TRUE(f.m.xContracts.get());
  EXPECT_FALSE(f.m.hoverDEX.get());
  // Switching off needs no confirmation and takes effect directly.
  XContractControl::setSwitch(f.m, explain, false);
  EXPECT_FALSE(f.m.xContracts.get());

  Fixture test;  // a test model: confirm only closes the explanation
  explain = true;
  XContractControl::confirm(test.m, explain);
  EXPECT_FALSE(explain);
  EXPECT_FALSE(test.m.xContracts.get());
}

// Linux has no permission list to open: the paused notice's button switches accessibility on.
TEST(XContractControl, ThePausedNoticeTurnsAccessibilityOn) {
  Fixture f(false);
  // Feature on and access missing is the state that gives the paused notice, set before the
  // control is built.
  f.app.trusted = false;
  f.m.xContracts = true;
  XContractControl control(f.m);
  control.show();
  QPushButton* button = nullptr;
  // The confirm button of the explanation can carry the same title when access is missing, so the
  // search also asks for visibility.
  for (QPushButton* b : control.findChildren<QPushButton*>())
    if (b->isVisibleTo(&control) && b->text() == QStringLiteral("Turn on Accessibility")) button = b;
  ASSERT_TRUE(button);
  button->click();
  EXPECT_EQ(f.app.accessibilityRequests, 1);

  // With this process-wide flag set, the same click must send no request, so the count stays at 1.
  // It is reset straight after the click to keep later tests unaffected.
  process::testing = true;
  button->click();
  process::testing = false;
  EXPECT_EQ(f.app.accessibilityRequests, 1);
}

TEST(XContractControl, TheSwitchShowsOnTheDarkPanelAndAnswersAScreenReader) {
  Fixture f;
  QWidget panel;
  QPalette dark = panel.palette();
  // A black window and a transparent base leave the switch nothing light to borrow from its
  // surroundings.
  dark.setColor(QPalette::Window, Qt::black);
  dark.setColor(QPalette::Base, Qt::transparent);
  panel.setPalette(dark);
  auto* control = new XContractControl(f.m, &panel);
  panel.resize(360, 200);
  control->resize(360, 200);
  panel.show();
  auto* toggle = control->findChild<QCheckBox*>();
  ASSERT_TRUE(toggle);
  const QImage picture = toggle->grab().toImage();
  // Keeps the brightest grey value found in the picture. Above 200 of 255 means that some part of
  // the switch stands out against the black.
  int lightest = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) lightest = std::max(lightest, qGray(picture.pixel(x, y)));
  EXPECT_GT(lightest, 200);

  // The toggle action of a screen reader sends no click: it must still open the explanation.
  QAccessibleInterface* access = QAccessible::queryAccessibleInterface(toggle);
  ASSERT_TRUE(access && access->actionInterface());
  access->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(control->explaining());
  // The action opens the explanation, but the switch must keep showing the feature's real state,
  // which is still off.
  EXPECT_FALSE(toggle->isChecked());
  EXPECT_FALSE(f.m.xContracts.get());
  // The explanation confirms with the panel's primary capsule.
  const QList<SoftButton*> capsules = control->findChildren<SoftButton*>();
  ASSERT_EQ(capsules.size(), 1);
  EXPECT_TRUE(capsules[0]->primary());
  EXPECT_TRUE(capsules[0]->isVisibleTo(&panel));
  EXPECT_FALSE(capsules[0]->text().isEmpty());
}

TEST(DEXEntry, EveryTabStopHasAName) {
  Fixture f;
  DEXEntry card(f.m);
  card.resize(360, 640);
  card.show();
  // Set after the card is shown; the wait below runs the event loop so that the card can follow
  // the change before it is searched.
  f.m.dex->query = QStringLiteral("$AI");  // the clear button shows
  QTest::qWait(1);
  // The helper returns text that is empty when no control lacks a name, so a failure prints what
  // it found.
  EXPECT_EQ(namelessControls(card), "");
  const QList<QCheckBox*> switches = card.findChildren<QCheckBox*>();
  ASSERT_EQ(switches.size(), 1);
  // Opening the explanation brings in further controls, hence the second search.
  switches.front()->click();  // the X contracts switch: the explanation opens
  QTest::qWait(1);
  EXPECT_EQ(namelessControls(card), "");
}

TEST(DEXEntry, EveryButtonShowsTheKeyboardFocus) {
  Fixture f;
  DEXEntry card(f.m);
  card.resize(360, 640);
  f.m.dex->query = QStringLiteral("$AI");  // the clear button shows
  card.show();
  card.activateWindow();
  // A widget takes the keyboard focus only in an active window, so the test cannot go on without
  // one.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
  QTest::qWait(1);
  int seen = 0;
  for (QPushButton* button : card.findChildren<QPushButton*>()) {
    // Hidden buttons, such as those of a closed explanation, and buttons outside the tab order
    // cannot be reached by keyboard and are passed over.
    if (!button->isVisibleTo(&card)) continue;
    if (!(button->focusPolicy() & Qt::TabFocus)) continue;
    ++seen;
    // Takes the focus away from the previous button first, so that the picture before is one
    // without focus.
    card.setFocus();
    const QImage before = button->grab().toImage();
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button->hasFocus()) << button->text().toStdString();
    EXPECT_NE(button->grab().toImage(), before) << button->text().toStdString();
  }
  // Without a lower bound the test would pass even if the loop had skipped every button.
  EXPECT_GE(seen, 5);  // clear, the main button, two examples, the scanner
}

TEST(DEXEntry, TheFieldOutlineIsTheAccentWhileEditing) {
  // The colour is compared without its opacity, which has its own check on the next line.
  EXPECT_EQ(DEXEntry::outline(true).rgb(), ember().rgb());
  EXPECT_NEAR(DEXEntry::outline(true).alphaF(), 0.8, 1e-4);
  EXPECT_EQ(DEXEntry::outline(false).rgb(), paper().rgb());
  EXPECT_NEAR(DEXEntry::outline(false).alphaF(), 0.06, 1e-4);

  // On the screen: the clear button puts the focus in the field, and the row's edge turns blue.
  Fixture f;
  DEXEntry card(f.m);
  card.resize(360, 640);
  f.m.dex->query = QStringLiteral("$AI");
  card.show();
  card.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
  QTest::qWait(1);
  auto* field = card.findChild<QLineEdit*>();
  ASSERT_TRUE(field);
  QWidget* row = field->parentWidget();
  // The window may have given the field the focus when it became active. The resting outline can
  // only be measured without it.
  field->clearFocus();
  // Reads the middle of the row's topmost line of pixels, where the outline runs, away from the
  // corners.
  auto edge = [&] { return QColor(row->grab().toImage().pixel(row->width() / 2, 0)); };
  // Blending rounds each channel, so a difference of up to 2 steps counts as equal.
  auto near = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
  };
  // The stroke over `tile`: 0.06 of white, then 0.8 of the accent.
  EXPECT_TRUE(near(edge(), QColor(40, 40, 42))) << edge().name().toStdString();
  QPushButton* clear = nullptr;
  // The button is found by its accessible name, the same one a screen reader announces.
  for (QPushButton* b : card.findChildren<QPushButton*>())
    if (b->accessibleName() == QStringLiteral("Clear")) clear = b;
  ASSERT_TRUE(clear);
  clear->click();
  // Lets the focus change and the repaint happen before the edge is measured again.
  QTest::qWait(1);
  EXPECT_TRUE(field->hasFocus());
  EXPECT_EQ(f.m.dex->query.get(), QString());
  EXPECT_TRUE(near(edge(), QColor(80, 148, 210))) << edge().name().toStdString();
}

TEST(DEXEntry, TheCardShowsTheHintAsPlainText) {
  Fixture f;
  DEXEntry card(f.m);
  card.resize(360, 640);
  // The hint carries markup on purpose: a label left to detect the format itself would show this
  // as bold text and swallow the tags.
  f.m.dex->error = QStringLiteral("<b>not bold</b>");
  QTest::qWait(1);
  bool found = false;
  for (QLabel* l : card.findChildren<QLabel*>())
    if (l->text() == QStringLiteral("<b>not bold</b>")) {
      found = true;
      EXPECT_EQ(l->textFormat(), Qt::PlainText);
    }
  // Guards the loop above, which checks nothing when no label carries the hint.
  EXPECT_TRUE(found);
  for (QLineEdit* field : card.findChildren<QLineEdit*>())
    EXPECT_EQ(field->accessibleName(), QStringLiteral("Contract, $ticker or link"));
  // Writes a picture of the card only when the variable names a path; the result of the test does
  // not depend on it.
  if (const QByteArray out = qgetenv("VELTRAX_SCREENSHOT"); !out.isEmpty())
    card.grab().save(QString::fromLocal8Bit(out));
}

}  // namespace
