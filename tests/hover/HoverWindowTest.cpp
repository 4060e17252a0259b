/*
 * Tests the choice of one window to read by OCR, and the settings that offer it. The `Picker`
 * tests start a pick with `choose`, end it through the fake capture's `answer`, and then either
 * let the fake clock run out or ask for a reading at a point. The picker is one object shared by
 * the whole process, so its state has to be cleared after each test. The other tests check which
 * controls the settings show for a given state, and that the names given to screen readers leave
 * out decorative symbols.
 */
#include "hover/AccessHelp.h"
#include "hover/HoverDesk.h"
#include "hover/HoverPreferences.h"
#include "hover/HoverWindow.h"
#include "model/Model.h"
#include "model/fake/FakeAppActions.h"
#include "platform/SettingsStore.h"
#include "support/FeatureParts.h"
#include "support/QtPrinters.h"
#include "support/TextStrip.h"

#include <QAccessible>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The ids are macOS bundle identifiers and Linux desktop names alike. An empty id is refused too,
// since an app that cannot be identified cannot be cleared.
TEST(HoverWindow, SensitiveApps) {
  const struct {
    const char* id;
    bool permitted;
  } cases[] = {{"com.1password.1password", false},
               {"com.apple.Passwords", false},
               {"com.google.Chrome", true},
               {"", false},
               {"org.keepassxc.KeePassXC.desktop", false},
               {"org.gnome.seahorse.Application.desktop", false},
               {"org.kde.kwalletmanager5.desktop", false},
               {"pinentry-gnome3", false},
               {"gcr-prompter.desktop", false},
               {"firefox-esr.desktop", true}};
  for (const auto& c : cases) EXPECT_EQ(HoverWindow::permitted(QString::fromLatin1(c.id)), c.permitted) << c.id;
}

TEST(HoverWindow, TheBandAroundThePointer) {
  const QImage image = TextStrip{QStringLiteral("$WETH")}.render();  // 2240 by 252: (0, 0, 1120, 126) at 2x
  const auto cut = HoverWindow::crop(image, {0, 0, 1120, 126}, {560, 63});
  ASSERT_TRUE(cut);
  // The band reaches 29 points above and below the pointer: 63 - 29 = 34, and 58 high. At two
  // pixels to a point that is 116 pixels.
  EXPECT_EQ(cut->second, QRectF(0, 34, 1120, 58));
  EXPECT_EQ(cut->first.height(), 116);
  // This goes through the system's recognizer, not the fake one. `value_or` turns a failed reading
  // into an empty asset, so the comparison fails without touching an empty optional.
  EXPECT_EQ(ScreenAsset::recognize(TextRecognizer::system(), cut->first, cut->second, {560, 63})
                .value_or(ScreenAsset{})
                .value,
            "$WETH");
  // A pointer outside the window gives no band. In the check after it, the band would be 87 to
  // 145, but the window ends at 126, which leaves 39.
  EXPECT_FALSE(HoverWindow::crop(image, {0, 0, 1120, 126}, {5000, 0}));
  // 10 points below the top edge: the band ends at the window's top, 39 high.
  EXPECT_EQ(HoverWindow::crop(image, {0, 0, 1120, 126}, {560, 116})->second, QRectF(0, 87, 1120, 39));
}

// The picker on doubles: process 7 owns window 70 at (100, 100, 400, 200) (top-left) on a screen
// 900 high.
class Picker : public ::testing::Test, protected HoverDesk {
protected:
  void SetUp() override {
    RunningApplication app;
    app.pid = 7;
    app.name = "Editor";
    app.bundleIdentifier = "editor.desktop";
    workspace.running = {app};
    workspace.frontmost = app;
    // Window 80 belongs to 4242, the process id that `HoverDesk` gives as our own, so a test can
    // pick it to be refused.
    capture.pids = {{70, 7}, {80, 4242}};
    capture.frames = {{70, QRect(100, 100, 400, 200)}};
    capture.topmost = 70;
    // Work and its completion run at once, one after the other, so a reading has its result by the
    // time `read` returns.
    picker.configure(services([](std::function<void()> work, std::function<void()> done) { work(), done(); }));
    picker.onStop = [this] { ++stops; };
  }
  void TearDown() override {
    // Cleared before `stop`, because the callback holds this fixture and the picker outlives it.
    // The `stop` then keeps a choice or a pending pick from reaching the next test.
    picker.onStop = nullptr;
    picker.stop();
  }
  HoverWindow& picker = HoverWindow::shared();
  int stops = 0;
};

TEST_F(Picker, AChoiceLastsThirtyMinutes) {
  picker.choose();
  EXPECT_TRUE(picker.waiting.get());
  picker.choose();  // while waiting: nothing
  capture.answer(70);
  EXPECT_FALSE(picker.waiting.get());
  EXPECT_TRUE(picker.active());
  EXPECT_EQ(picker.appName.get(), std::optional<QString>("Editor"));
  EXPECT_EQ(picker.pid, std::optional<qint64>(7));
  // 1799 seconds is one short of thirty minutes, so the next single second must end the choice.
  clock.advance(Seconds(1799));
  EXPECT_TRUE(picker.active());
  clock.advance(Seconds(1));
  EXPECT_FALSE(picker.active());
  EXPECT_EQ(picker.appName.get(), std::nullopt);
  // Running out of time is a normal end: the name goes, but no failure is reported. The one stop
  // counted is this end.
  EXPECT_FALSE(picker.failed.get());
  EXPECT_EQ(stops, 1);
}

TEST_F(Picker, RefusedPicks) {
  // The pick cannot even begin, so failure shows at once and nothing is left waiting.
  capture.grabHeld = true;  // another program holds the pointer
  picker.choose();
  EXPECT_TRUE(picker.failed.get());
  EXPECT_FALSE(picker.waiting.get());
  capture.grabHeld = false;
  picker.choose();
  capture.answer(80);  // our own window
  EXPECT_TRUE(picker.failed.get());
  // The owner of window 70 now has a password manager's id, so the window that was fine in the
  // test above is refused.
  workspace.running[0].bundleIdentifier = "org.keepassxc.KeePassXC.desktop";
  picker.choose();
  // Starting a new pick clears the failure of the last one.
  EXPECT_FALSE(picker.failed.get());
  capture.answer(70);
  EXPECT_TRUE(picker.failed.get());
  picker.choose();
  capture.answer(std::nullopt);  // cancelled
  EXPECT_FALSE(picker.failed.get());
  EXPECT_EQ(stops, 3);
}

TEST_F(Picker, ReadingTheChosenWindow) {
  picker.choose();
  capture.answer(70);
  const QImage image = TextStrip{QStringLiteral("$WETH"),
                                 QStringLiteral("DejaVu Sans Mono"),
                                 21,
                                 500,
                                 Qt::white,
                                 QColor::fromRgbF(0.098f, 0.098f, 0.098f),
                                 1,
                                 400,
                                 200}
                           .render();
  capture.windowImages = {{70, image}};
  // The pointer is at the middle of a window 400 wide, so the band at 2x is 800 by 116 pixels.
  // This line's centre, (400, 58), is the middle of that band, right under the pointer.
  engine.lines = {FakeTextRecognizer::line("$WETH", {360, 38, 80, 40})};  // in the band, read at 2x
  std::optional<HoverRead> read;
  // 200 down from the top of the screen, written y up as the picker expects.
  const QPointF middle(300, 900 - 200);
  picker.read(middle, 900, 7, [&](HoverRead r) { read = r; });
  ASSERT_TRUE(read);
  EXPECT_EQ(read->kind, HoverRead::Kind::hit);

  const struct {
    const char* why;
    std::function<void()> change;
  } refusals[] = {
      {"covered", [&] { capture.topmost = 90; }},
      {"another app in front", [&] { workspace.frontmost->pid = 8; }},
      {"too small", [&] { capture.frames[70] = QRect(100, 100, 59, 200); }},
  };
  for (const auto& r : refusals) {
    // The state is saved and put back around each case, so that one reason alone is tested at a
    // time.
    const auto frames = capture.frames;
    const auto front = workspace.frontmost;
    r.change();
    // Counted before the reading: an equal count afterwards shows that the refusal comes before
    // any pixels of the window are taken.
    const int captures = capture.windowCaptures;
    picker.read(middle, 900, 7, [&](HoverRead h) { read = h; });
    EXPECT_EQ(read->kind, HoverRead::Kind::blocked) << r.why;
    EXPECT_EQ(capture.windowCaptures, captures) << r.why;
    capture.frames = frames;
    capture.topmost = 70;
    workspace.frontmost = front;
  }
  capture.windowImages.clear();  // the capture fails: the choice ends in failure
  picker.read(middle, 900, 7, [&](HoverRead h) { read = h; });
  EXPECT_EQ(read->kind, HoverRead::Kind::blocked);
  EXPECT_FALSE(picker.active());
  EXPECT_TRUE(picker.failed.get());
}

TEST(HoverPreferences, WhatTheBlockShows) {
  // `active` follows from whether an app name is given, so a case cannot have one without the
  // other.
  auto look = [](bool hoverDEX, bool waiting, std::optional<QString> app, bool failed, bool windows = true) {
    return HoverPreferences::look({.dragDEX = true,
                                   .dexLeft = true,
                                   .hoverDEX = hoverDEX,
                                   .waiting = waiting,
                                   .appName = app,
                                   .failed = failed,
                                   .active = app.has_value(),
                                   .windowPicking = windows});
  };
  const auto idle = look(true, false, std::nullopt, false);
  EXPECT_TRUE(idle.windowControls);
  EXPECT_EQ(idle.pickTitle, "Choose DEX window");
  EXPECT_TRUE(idle.accessCard);
  const auto picking = look(true, true, std::nullopt, false);
  EXPECT_EQ(picking.pickTitle, "Cancel");
  // The access card is shown only in the idle case; a pick under way or a chosen window hides it.
  EXPECT_FALSE(picking.accessCard);
  const auto chosen = look(true, false, QStringLiteral("Editor"), false);
  EXPECT_EQ(chosen.chosen, std::optional<QString>("Editor · OCR"));
  EXPECT_FALSE(chosen.accessCard);
  // The same failure is shown with hovering off and not shown with it on.
  EXPECT_TRUE(look(false, false, std::nullopt, true).unavailable);
  EXPECT_FALSE(look(true, false, std::nullopt, true).unavailable);
  EXPECT_FALSE(look(true, false, std::nullopt, false, false).windowControls);  // no window picking (Wayland)
  EXPECT_FALSE(
      HoverPreferences::look({.hoverDEX = true, .xContracts = true, .windowPicking = true}).hoverSwitchEnabled);
  // The arrow follows the chosen side even while dragging is off, but the drop hint needs dragging
  // on.
  EXPECT_EQ(HoverPreferences::look({.dexLeft = true, .hoverDEX = true, .windowPicking = true}).dragSymbol, "⇤");
  EXPECT_FALSE(HoverPreferences::look({.dexLeft = true, .hoverDEX = true, .windowPicking = true}).dropHint);
}

TEST(AccessHelp, AScreenReaderHearsTheWordsWithoutTheSymbol) {
  const struct {
    bool trusted;
    QString shown, spoken;
  } cases[] = {
      {true, QString::fromUtf8("✓ Linux · Accessibility granted"), QString::fromUtf8("Linux · Accessibility granted")},
      {false, QString::fromUtf8("✋ Hover needs access"), "Hover needs access"},
  };
  for (const auto& c : cases) {
    // The answer comes back within the call, so the label has its final words as soon as the card
    // is built.
    AccessHelp card([&](std::function<void(bool)> answer) { answer(c.trusted); });
    auto* label = card.findChild<QLabel*>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), c.shown);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), c.spoken);
  }
}

TEST(AccessHelp, AsksOnlyWhileOnScreen) {
  int asked = 0;
  QWidget page;
  // The page owns the card and deletes it. Building the card asks once, even unseen; each showing
  // asks again and starts the timer, and hiding stops it.
  auto* card = new AccessHelp(
      [&](std::function<void(bool)> answer) {
        ++asked;
        answer(true);
      },
      &page);
  QTimer* poll = card->findChild<QTimer*>();
  ASSERT_TRUE(poll);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(poll->isActive());
  page.show();
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(poll->isActive());
  page.hide();
  EXPECT_FALSE(poll->isActive());
}

TEST(HoverPreferences, TheDragLabelIsReadWithoutItsArrow) {
  MemorySettingsStore store;
  FakeClock clock;
  FakeAppActions app;
  Model m(true, ModelParts{store, clock, app, testScanner(store, true), idleMarket(), idleLookup()});
  HoverPreferences block(m, HoverWindow::shared(), nullptr, true);
  QLabel* drag = nullptr;
  // Found by its ending, because the arrow in front is part of the text on show.
  for (auto* label : block.findChildren<QLabel*>())
    if (label->text().endsWith(u"Drag to DEX")) drag = label;
  ASSERT_TRUE(drag);
  // Without this check, a label that had lost its arrow would also pass the next one.
  EXPECT_NE(drag->text(), "Drag to DEX");  // the arrow is on show
  EXPECT_EQ(QAccessible::queryAccessibleInterface(drag)->text(QAccessible::Name), "Drag to DEX");
}

}  // namespace
