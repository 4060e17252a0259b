/*
 * Tests the lens that finds a token on the screen and shows a card for it, together with the
 * card's button and window. In the `Lens` tests a manual scan or a rest of the pointer leads to
 * work that is queued in `pending`; `finish` runs it and its completion, and then the open panels
 * are checked. The fake clock moves only when a test advances it, so delays and lifetimes are
 * exact. Scan points and card frames are y up, while the fake pointer and the captures count from
 * the top-left: on a screen 900 high, the scan point (700, 400) is 500 down.
 */
#include "hover/HoverDesk.h"
#include "hover/HoverWindow.h"
#include "hover/LensButton.h"
#include "hover/VediziVIV.h"
#include "platform/LensWindow.h"
#include "platform/Process.h"
#include "support/QtPrinters.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString address = QStringLiteral("0x0bd7d308f8e1639fab988df18a8011f41eacad73");

TEST(VediziVIV, CardPlacement) {
  const QRectF S(0, 0, 1440, 875);
  // The card is centred on the token, 200 - 150 = 50, and sits 10 above it: 500 + 20 + 10 = 530.
  EXPECT_EQ(VediziVIV::placeCard({100, 500, 200, 20}, {150, 510}, {300, 36}, S, false, false), QPointF(50, 530));
  // Above would be 875, already the top of the screen, so the card goes 10 below: 845 - 10 - 36 =
  // 799.
  EXPECT_EQ(VediziVIV::placeCard({100, 845, 200, 20}, {150, 850}, {300, 36}, S, false, false), QPointF(50, 799));
  // Here the card goes beside the token, 8 to the right of its end at 500, with the middles level:
  // 409 - 18 = 391.
  EXPECT_EQ(VediziVIV::placeCard({200, 400, 300, 18}, {250, 405}, {260, 36}, S, true, true), QPointF(508, 391));
  // Beside would run to 1308 + 260 = 1568, past the screen's 1440, so the card goes above after
  // all.
  EXPECT_EQ(VediziVIV::placeCard({1000, 400, 300, 18}, {1150, 405}, {260, 36}, S, true, true), QPointF(1020, 428));
  // Beside would have given 0 + 381 + 8 = 389; 4 is the margin at the left edge.
  EXPECT_EQ(VediziVIV::placeCard({0, 400, 381, 18}, {100, 405}, {260, 36}, S, true, true).x(), 4);  // never beside
  // A card wider or taller than the screen cannot fit, so it is held at the left margin here and
  // at the lower one in the next check.
  EXPECT_EQ(VediziVIV::placeCard({0, 400, 10, 10}, {5, 405}, {1500, 36}, S, false, false).x(), 4);
  EXPECT_EQ(VediziVIV::placeCard({0, 400, 10, 10}, {5, 405}, {300, 900}, S, false, false).y(), 3);
}

// The lens on doubles: a screen of 1440 by 900 (visible from y 25 to 830, top-left), another app
// in front (process 7), and blocking work held until the test lets it finish.
class Lens : public ::testing::Test, protected HoverDesk {
protected:
  void SetUp() override {
    // While this flag is set `scan` and `aim` open nothing, so the tests here need it off.
    process::testing = false;
    front.pid = 7;
    front.bundleIdentifier = "editor.desktop";
    front.name = "Editor";
    workspace.frontmost = front;
    lens.configure(services([this](std::function<void()> work, std::function<void()> done) {
      pending.push_back({work, done});
    }));
    capture.screen = QImage(1440, 900, QImage::Format_RGB32);
    engine.rereadAs = [](const QRect&) { return std::optional<QString>(address); };
  }
  void finish() {
    // The queue is emptied before anything runs: a completion may queue new work, which would
    // otherwise grow the vector being walked. Such work waits for the next `finish`.
    auto jobs = std::exchange(pending, {});
    for (auto& [work, done] : jobs) work(), done();
  }
  // Rests the pointer at (x, y) (top-left) for the dwell.
  void rest(int x, int y, bool images = false, bool dex = true) {
    input.setPointer({x, y});
    // Five calls 0.085 s apart put the last one 0.34 s after the first, just past the dwell of
    // about 0.3 s. The whole rest takes 0.425 s on the clock.
    for (int i = 0; i < 5; ++i) {
      lens.hover({.enabled = true, .images = images, .dex = dex});
      clock.advance(Seconds(0.085));
    }
  }
  QString note() const {
    // A note card's one label is its note.
    const auto labels = lens.panels.back()->findChildren<QLabel*>();
    return labels.size() == 1 ? labels[0]->text() : QString();
  }

  RunningApplication front;
  std::vector<std::pair<std::function<void()>, std::function<void()>>> pending;
  // Declared last, so it is destroyed first, while the queue and the doubles it was configured
  // with still exist.
  VediziVIV lens;
};

TEST_F(Lens, AManualScanShowsItsFindOrNoMatches) {
  lens.scan(QPointF(700, 400));
  clock.advance(Seconds(0.14));
  ASSERT_EQ(capture.captured.size(), 1);
  // 580 to each side of 700 and 63 above and below 500, counted from the top.
  EXPECT_EQ(capture.captured[0], QRect(120, 437, 1160, 126));  // the strip in root pixels
  finish();
  ASSERT_EQ(lens.panels.size(), 1u);
  EXPECT_EQ(note(), "No matches");
  // The card takes the keyboard on a button a screen reader can name.
  auto focused = [&] { return qobject_cast<QPushButton*>(lens.panels.back()->focusWidget()); };
  ASSERT_TRUE(focused());
  EXPECT_EQ(focused()->accessibleName(), "Cancel");
  clock.advance(Seconds(3.9));
  EXPECT_TRUE(lens.active());
  clock.advance(Seconds(0.2));
  EXPECT_FALSE(lens.active());  // a note lasts 4 s

  // The strip's pixels (1160 by 126) show a token 100 points wide at the middle.
  engine.lines = {FakeTextRecognizer::line("$WETH", {1060, 100, 200, 40})};
  // Read at 2x, the line is 530 to 630 across and 50 to 70 down in the strip. The strip's corner
  // (120, 437) makes that 650 to 750 and 487 to 507 on the screen, or 393 to 413 y up. The 4
  // points around it give (646, 389) and 108 by 28.
  lens.scan(QPointF(700, 400));
  clock.advance(Seconds(0.14));
  finish();
  ASSERT_EQ(lens.panels.size(), 2u);  // highlight and card
  // The find (pixels 1060 to 1260 of the strip read at 2x) grown by 4.
  EXPECT_EQ(lens.frameOf(*lens.panels[0]), QRectF(646, 389, 108, 28));
  EXPECT_FALSE(lens.hoverCard);
  ASSERT_TRUE(focused());
  EXPECT_EQ(focused()->accessibleName(), "DEX $WETH");
  clock.advance(Seconds(9.9));
  EXPECT_TRUE(lens.active());
  clock.advance(Seconds(0.2));
  EXPECT_FALSE(lens.active());  // a find lasts 10 s
}

TEST_F(Lens, ScreenRecordingAndFailures) {
  capture.granted = false;
  lens.scan(QPointF(700, 400));
  EXPECT_EQ(capture.requests, 1);
  EXPECT_EQ(note(), "Allow Screen Recording for Veltrax");
  // Permission given in answer to the request does not carry this scan through: the card asks for
  // a retry.
  capture.grantOnRequest = true;
  lens.scan(QPointF(700, 400));
  EXPECT_EQ(note(), "Retry · Alt+Shift+D");
  capture.granted = true;
  // A recognizer that fails gives the retry note, which differs from the "No matches" of a reading
  // that worked but found nothing.
  engine.fails = true;
  lens.scan(QPointF(700, 400));
  clock.advance(Seconds(0.14));
  finish();
  EXPECT_EQ(note(), "Retry · Alt+Shift+D");
  // A second scan before the first ends: only the newer one shows.
  engine.fails = false;
  lens.scan(QPointF(700, 400));
  clock.advance(Seconds(0.14));
  lens.scan(QPointF(700, 400));
  clock.advance(Seconds(0.14));
  // Both scans have queued their work, and `finish` runs the older first, so its result arrives
  // and has to be dropped. One panel remains, the newer scan's note, since a find would have two.
  ASSERT_EQ(pending.size(), 2u);
  finish();
  EXPECT_EQ(lens.panels.size(), 1u);
}

TEST_F(Lens, HoverReadsShowACardThatGoesWhenThePointerLeaves) {
  auto node = std::make_shared<FakeAccessibility::Node>();
  node->pid = 7;
  node->attributes = {{"AXRole", QStringLiteral("AXStaticText")}, {"AXValue", QStringLiteral("$WETH")}};
  // Only the bounds are answered, not the position. The hit therefore rests on the whole value
  // being one token and on the box, 480 to 530 by 390 to 410, holding the pointer.
  node->parameterized = [](const QString& name, const AXValue&) -> std::optional<AXValue> {
    if (name == u"AXBoundsForRange") return QRectF(480, 390, 50, 20);
    return std::nullopt;
  };
  ax.hit = ax.element(node);
  ax.hitPID = 7;
  rest(500, 400);
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_TRUE(lens.hoverBusy);
  finish();
  ASSERT_EQ(lens.panels.size(), 2u);
  EXPECT_TRUE(lens.hoverCard);
  EXPECT_FALSE(lens.hoverBusy);
  EXPECT_EQ(lens.panels[1]->kind, LensWindow::Kind::automatic);  // never takes the focus
  input.setPointer({900, 700});
  // The pointer's move alone changes nothing here; the next call of `hover` sees it and takes the
  // card down.
  lens.hover({.enabled = true, .dex = true});
  EXPECT_FALSE(lens.active());

  // A result after a move of exactly 5 points is used; after more it is dropped.
  rest(500, 400);
  // 3 across and 4 down is a move of exactly 5.
  input.setPointer({503, 404});
  finish();
  EXPECT_TRUE(lens.active());
  lens.stopHover();
  rest(500, 400);
  // 4 across and 4 down is about 5.7, just over the limit.
  input.setPointer({504, 404});
  finish();
  EXPECT_FALSE(lens.active());
}

TEST_F(Lens, WhatStopsHoverMode) {
  lens.scan(QPointF(700, 400));
  clock.advance(Seconds(0.14));
  finish();                                       // a manual note card
  // `images` only allows the fallback to a capture and does not count as a reading switch by
  // itself.
  lens.hover({.enabled = true, .images = true});  // every reading switch off
  EXPECT_TRUE(lens.active());                     // stays: it is no hover card
  const qint64 generation = lens.hoverGeneration;
  lens.hover({.enabled = true, .images = true});
  // The generation rises with each such call, even when there is no hover card to close.
  EXPECT_GT(lens.hoverGeneration, generation);

  lens.scan(QPointF(700, 400));     // clears
  // The process id that `HoverDesk` gives as our own.
  workspace.frontmost->pid = 4242;  // this app in front
  rest(500, 400);
  EXPECT_TRUE(pending.empty() || pending.size() == 1u);
  // Throws held work away without running it, so the checks below start from an empty queue.
  pending.clear();
  // Put back before each change, so that one condition alone keeps the reading from being queued.
  workspace.frontmost = front;
  workspace.frontmost->bundleIdentifier = "org.keepassxc.KeePassXC.desktop";
  rest(500, 400);
  EXPECT_TRUE(pending.empty());
  workspace.frontmost = front;
  workspace.frontmost->regular = false;
  rest(500, 400);
  EXPECT_TRUE(pending.empty());
  workspace.frontmost = front;
  ax.trusted = false;
  rest(500, 400);
  EXPECT_TRUE(pending.empty());

  // The flag belongs to the process, not to this lens, which is why it is set back at the end.
  process::testing = true;
  lens.scan(QPointF(700, 400));
  lens.aim();
  EXPECT_FALSE(lens.active());
  process::testing = false;
}

TEST_F(Lens, UnavailableTextFallsBackToOneCaptureInEachSecondAndATenth) {
  auto node = std::make_shared<FakeAccessibility::Node>();
  node->pid = 7;
  // A group without text is unavailable rather than blocked, and that is what permits the fallback
  // to a capture.
  node->attributes = {{"AXRole", QStringLiteral("AXGroup")}};
  ax.hit = ax.element(node);
  ax.hitPID = 7;
  rest(500, 400, true);
  finish();  // unavailable: an automatic scan
  clock.advance(Seconds(0.14));
  EXPECT_EQ(capture.captured.size(), 1);
  EXPECT_EQ(capture.captured[0].height(), 58);  // a band only
  finish();                                     // nothing found: no card
  EXPECT_FALSE(lens.active());
  input.setPointer({600, 400});
  // This rest ends about half a second after the first automatic scan, too soon for another, so
  // the count of captures stays at one.
  rest(520, 400, true);
  finish();
  clock.advance(Seconds(0.14));
  EXPECT_EQ(capture.captured.size(), 1);  // within 1.1 s of the last
  // 1.2 s is more than the whole interval, so the next rest may capture again.
  clock.advance(Seconds(1.2));
  rest(540, 400, true);
  finish();
  clock.advance(Seconds(0.14));
  EXPECT_EQ(capture.captured.size(), 2);
}

TEST_F(Lens, TheOpenButtonOfAHoverCardNeedsItsAppInFront) {
  QString opened;
  lens.activate = [&](QString v) { opened = v; };
  // The band is 1160 by 58 points, or 2320 by 116 pixels at 2x, and this line is centred in it at
  // (1160, 58).
  engine.lines = {FakeTextRecognizer::line("$WETH", {1060, 38, 200, 40})};  // in the 58-point band
  lens.sourcePID = 7;
  // The same place as the scan point below, since 500 down is 400 up on this screen.
  input.setPointer({700, 500});
  // The second argument names the process the scan is for, and the result is then a hover card,
  // unlike the manual scans above.
  lens.scan(QPointF(700, 400), 7);
  clock.advance(Seconds(0.14));
  finish();
  ASSERT_TRUE(lens.hoverCard);
  auto* card = lens.panels[1]->findChild<LensButton*>();
  ASSERT_TRUE(card);
  // Another app has come to the front since the card appeared, so the click closes the card and
  // opens nothing.
  workspace.frontmost->pid = 8;
  QMetaObject::invokeMethod(card->findChild<QPushButton*>(), "click");
  EXPECT_FALSE(lens.active());
  EXPECT_TRUE(opened.isEmpty());
}

TEST(LensButton, Looks) {
  // With an asset the note is not used for the label.
  const auto weth = LensButton::look(QStringLiteral("$WETH"), "note");
  EXPECT_TRUE(weth.main);
  EXPECT_FALSE(weth.video);
  EXPECT_EQ(weth.label, "DEX");
  EXPECT_EQ(weth.value, "$WETH");
  const auto token = LensButton::look(address, "");
  // The first six and last four characters are shown, and the tooltip keeps the address whole.
  EXPECT_EQ(token.value, QString::fromUtf8("0x0bd7…ad73"));
  EXPECT_EQ(token.tooltip, address);
  // One character short or one too many is no address, so neither this value nor the next is
  // shortened.
  EXPECT_EQ(LensButton::look(address.left(41), "").value, address.left(41));
  EXPECT_EQ(LensButton::look(address + "a", "").value, address + "a");
  const auto clip = LensButton::look(QStringLiteral("https://www.youtube.com/watch?v=M7lc1UVf-VE"), "");
  EXPECT_TRUE(clip.video);
  EXPECT_FALSE(clip.provider);
  EXPECT_EQ(clip.label, "Open at the side");
  EXPECT_EQ(LensButton::look(QStringLiteral("https://www.netflix.com/watch/81234567"), "").provider, "Netflix");
  // The same video without https is not accepted as one.
  EXPECT_FALSE(LensButton::look(QStringLiteral("http://www.youtube.com/watch?v=M7lc1UVf-VE"), "").video);
  const auto note = LensButton::look(std::nullopt, "No matches");
  EXPECT_FALSE(note.main);
  EXPECT_EQ(note.label, "No matches");
}

// What a screen reader meets on the card, depth first: every name, and the main button's.
struct Spoken {
  QStringList names;
  QString button;
};
// Visits a node before its children, so `button` keeps the first button met and later ones add
// only their names. The null check covers both a widget without an interface and a missing child.
void speak(QAccessibleInterface* node, Spoken& out) {
  if (!node) return;
  const QString name = node->text(QAccessible::Name);
  if (!name.isEmpty()) out.names << name;
  if (node->role() == QAccessible::Button && out.button.isEmpty()) out.button = name;
  for (int i = 0; i < node->childCount(); ++i) speak(node->child(i), out);
}

TEST(LensButton, AScreenReaderHearsWordsNotSymbols) {
  const struct {
    std::optional<QString> asset;
    QString button;
  } cases[] = {
      {std::nullopt, "Cancel"},
      {address, "DEX " + address},
      {QStringLiteral("https://www.youtube.com/watch?v=M7lc1UVf-VE"), "Open at the side"},
      {QStringLiteral("https://www.netflix.com/watch/81234567"), "Netflix Open at the side"},
  };
  // The address is expected in full in the button's name, although the card shows it shortened.
  // Every name must also hold a letter or digit, so a symbol alone fails.
  for (const auto& c : cases) {
    LensButton card(c.asset, "No matches", {}, {});
    Spoken spoken;
    speak(QAccessible::queryAccessibleInterface(&card), spoken);
    EXPECT_EQ(spoken.button, c.button) << c.asset.value_or("note").toStdString();
    for (const QString& name : spoken.names)
      EXPECT_TRUE(std::any_of(name.begin(), name.end(), [](QChar ch) { return ch.isLetterOrNumber(); }))
          << "a bare symbol is read out: " << name.toStdString();
  }
}

TEST(LensButton, TheKeysPressTheButtonThatHasTheKeyboard) {
  const struct {
    std::optional<QString> asset;
    Qt::Key key;
    int opens, dismissals;
  } cases[] = {
      {QStringLiteral("$WETH"), Qt::Key_Return, 1, 0},
      {QStringLiteral("$WETH"), Qt::Key_Enter, 1, 0},
      {QStringLiteral("$WETH"), Qt::Key_Space, 1, 0},
      {std::nullopt, Qt::Key_Return, 0, 1},
  };
  for (const auto& c : cases) {
    int opens = 0, dismissals = 0;
    LensButton card(
        c.asset, "No matches", [&] { ++opens; }, [&] { ++dismissals; });
    // The keys go to the widget that holds the keyboard for the card, not to the card itself.
    QWidget* target = card.focusProxy();
    ASSERT_TRUE(target);
    QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, c.key == Qt::Key_Space ? " " : "");
    // Qt's buttons click on Space when the key is released, so both halves are sent for every key.
    // The exact counts then also show that Return and Enter do not act twice.
    QKeyEvent release(QEvent::KeyRelease, c.key, Qt::NoModifier, c.key == Qt::Key_Space ? " " : "");
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
    EXPECT_EQ(opens, c.opens) << c.key;
    EXPECT_EQ(dismissals, c.dismissals) << c.key;
  }
}

TEST(LensWindow, EscapeRunsCancelAndGoesNoFurther) {
  LensWindow w(LensWindow::Kind::keyed);
  int cancels = 0;
  // A new Qt event starts out accepted and a plain widget's key handler ignores it, so the flag
  // still being set shows that the window kept the key.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &escape);  // no cancel set: swallowed
  EXPECT_TRUE(escape.isAccepted());
  w.cancel = [&] { ++cancels; };
  QCoreApplication::sendEvent(&w, &escape);
  EXPECT_EQ(cancels, 1);
}

}  // namespace
