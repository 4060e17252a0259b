// The tray icon's clicks and menu, and the two global hot keys.
#include "app/BetaGuide.h"
#include "app/GlobalKeys.h"
#include "app/LaunchFixture.h"
#include "app/StatusItem.h"
#include "dex/VedezeRUR.h"
#include "panel/QuickStart.h"
#include "platform/LensWindow.h"
#include "support/QtPrinters.h"
#include "ui/MenuLook.h"

#include <QLabel>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// Both keys share a signature and differ in the number: 1 toggles the panel, 2 starts the lens at
// the pointer.
const HotKeyID panelKey{fourCharCode("PNMR"), 1};
const HotKeyID lensKey{fourCharCode("PNMR"), 2};

// The order is a contract: the tests below pick menu actions by position, 2 for the scanner, 3 for
// the lens, 4 for the bridge and 7 for Help, so a new entry shifts them.
TEST(StatusItem, TheMenuInOrder) {
  auto titles = [](const QList<StatusMenuItem>& items) {
    QStringList out;
    for (const auto& item : items) out << item.title;
    return out;
  };
  EXPECT_EQ(titles(statusMenuItems({.lensKeyHeld = true})),
            (QStringList{"Video", "DEX", "X Scanner", "Find token on screen   Alt+Shift+D", "Chrome · DEX + YouTube",
                         "Switch", "Preferences", "Help", "Quit Veltrax"}));
  // Without the lens key the title drops its shortcut, so the menu does not offer a key that would
  // do nothing.
  EXPECT_EQ(statusMenuItems({})[3].title, QStringLiteral("Find token on screen"));
  EXPECT_EQ(statusMenuItems({.chrome = QStringLiteral("Chromium")})[4].title,
            QStringLiteral("Chromium · DEX + YouTube"));
  for (bool bridge : {false, true}) {
    const auto items = statusMenuItems({.bridgeOn = bridge});
    for (qsizetype i = 0; i < items.size(); ++i) {
      // Only entry 4, the bridge, ever carries a mark, and only while the bridge is on.
      EXPECT_EQ(items[i].checked, bridge && i == 4) << i;
      EXPECT_TRUE(items[i].enabled);
    }
  }
}

TEST(StatusItem, LeftClickTogglesRightClickOpensTheMenu) {
  Launch l({"--background"});
  l.c->clicked(StatusClick::left);
  EXPECT_TRUE(l.visible());
  EXPECT_EQ(l.m().page.get(), Page::jump);
  l.c->clicked(StatusClick::right);
  EXPECT_TRUE(l.visible());  // never toggles
  ASSERT_TRUE(l.c->statusItem()->menu);
  const QList<QAction*> actions = l.c->statusItem()->menu->actions();
  ASSERT_EQ(actions.size(), 9);
  // Compared with the live state, because this test does not set the bridge itself.
  EXPECT_EQ(actions[4]->isChecked(), VedezeRUR::connected());
  // The launch gave every menu the panel's dark look.
  EXPECT_EQ(l.c->statusItem()->menu->styleSheet(), MenuLook::styleSheet());
  actions[2]->trigger();  // "X Scanner"
  EXPECT_EQ(l.m().page.get(), Page::scanner);
  // The panel is open on another page than the one a left click opens, and the click still closes
  // it instead of switching back.
  l.c->clicked(StatusClick::left);
  EXPECT_FALSE(l.visible());
}

// Help opens the help page in the desktop's browser; with none to open it, the tray says so.
TEST(StatusItem, HelpSaysSoWhenNoBrowserOpensThePage) {
  for (const bool browser : {true, false}) {
    QList<QUrl> opened;
    Launch l({"--background"}, [&](Launch& l) {
      // Replaces the desktop's opener, so no real browser starts; the returned bool tells the
      // caller whether one took the address.
      l.parts().services().openURL = [&](const QUrl& url) {
        opened << url;
        return browser;
      };
    });
    l.c->clicked(StatusClick::right);
    ASSERT_TRUE(l.c->statusItem()->menu);
    QAction* help = l.c->statusItem()->menu->actions()[7];
    // Checks the position before triggering, since the entry after this one quits the application.
    ASSERT_EQ(help->text(), QStringLiteral("Help"));
    help->trigger();
    EXPECT_EQ(opened, QList<QUrl>{BetaGuide::guide()});
    EXPECT_EQ(l.c->statusItem()->message, browser ? QString() : QStringLiteral("No browser to open the help page."));
  }
}

// The menu is opened again after each switch, so the mark is read from the menu of that click and
// not from one opened earlier.
TEST(StatusItem, TheBridgeCheckMarkFollowsTheSwitch) {
  Launch l({"--background"});
  l.c->toggleChrome();
  l.c->clicked(StatusClick::right);
  EXPECT_TRUE(l.c->statusItem()->menu->actions()[4]->isChecked());
  l.c->toggleChrome();
  l.c->clicked(StatusClick::right);
  EXPECT_FALSE(l.c->statusItem()->menu->actions()[4]->isChecked());
}

// Without a tray host (a bare window manager) there is no tray icon to point at.
TEST(StatusItem, TheInUseNoticeNamesOnlyWhatCanOpenThePanel) {
  struct Case {
    bool tray, edges;
    const char* text;
  };
  // The tray icon wins when both ways exist; the edges are named only without a tray, and with
  // neither the notice just reports the conflict.
  for (const Case& c :
       {Case{true, true, "Alt+Space in use. Use the tray icon."},
        Case{true, false, "Alt+Space in use. Use the tray icon."},
        Case{false, true, "Alt+Space in use. Use the screen edges."}, Case{false, false, "Alt+Space in use."}})
    EXPECT_EQ(hotKeyInUseNotice({.trayIcon = c.tray, .screenEdges = c.edges}), QString::fromUtf8(c.text))
        << c.tray << c.edges;
}

TEST(StatusItem, HotKeyRegistrations) {
  Launch held({"--background"});
  EXPECT_TRUE(held.parts().globalKeys().panelKeyHeld());
  EXPECT_TRUE(held.parts().globalKeys().lensKeyHeld());
  EXPECT_EQ(held.c->statusItem()->toolTip(), QStringLiteral("Veltrax · Alt+Space  /  DEX · Alt+Shift+D"));
  // The panel key is registered first and the lens key second; the index checks below rely on
  // that.
  ASSERT_EQ(held.hotKeys.registrations.size(), 2);
  EXPECT_EQ(held.hotKeys.registrations[0].key, Qt::Key_Space);
  EXPECT_EQ(held.hotKeys.registrations[0].modifiers, Qt::AltModifier);
  EXPECT_EQ(held.hotKeys.registrations[1].modifiers, Qt::AltModifier | Qt::ShiftModifier);

  // The callback runs before the launch registers its keys, which is why a key marked as taken
  // here is refused.
  Launch taken({"--background"}, [](Launch& l) { l.hotKeys.taken = {{Qt::Key_Space, Qt::AltModifier}}; });
  EXPECT_FALSE(taken.parts().globalKeys().panelKeyHeld());
  // The expected text is built from the live tray state, as whether a tray icon is shown can
  // differ between the machines that run the test.
  EXPECT_EQ(taken.m().notice.get(),
            hotKeyInUseNotice({.trayIcon = taken.c->statusItem()->shown(), .screenEdges = taken.m().edges.get()}));
  // The lens key still holds, so the tooltip is the long form.
  EXPECT_EQ(taken.c->statusItem()->toolTip(), QStringLiteral("Veltrax · Alt+Space  /  DEX · Alt+Shift+D"));

  Launch lens({"--background"}, [](Launch& l) {
    l.hotKeys.taken = {{Qt::Key_D, Qt::AltModifier | Qt::ShiftModifier}};
  });
  // Losing the lens key is quieter than losing Alt+Space: it shows only in the shorter tooltip and
  // in the menu title without a shortcut.
  EXPECT_EQ(lens.m().notice.get(), QString());  // no message
  EXPECT_EQ(lens.c->statusItem()->toolTip(), QStringLiteral("Veltrax · Alt+Space"));
  lens.c->clicked(StatusClick::right);
  EXPECT_EQ(lens.c->statusItem()->menu->actions()[3]->text(), QStringLiteral("Find token on screen"));
}

TEST(StatusItem, TheQuickStartNamesAltSpaceOnlyWhileTheAppHoldsIt) {
  const QString edges = QStringLiteral("Pause at the left edge for Switch or the right edge for Pulse.");
  struct Case {
    const char* name;
    std::function<void(FakeHotKeys&)> desktop;
    QString intro;
  };
  // The Alt+Space sentence depends on the key really being held, so a key taken by another program
  // and a missing display give the same short text.
  for (const Case& t : {Case{"held", [](FakeHotKeys&) {}, edges + QStringLiteral(" Use Alt+Space anywhere.")},
                        Case{"another program holds it",
                             [](FakeHotKeys& keys) {
                               keys.taken = {{Qt::Key_Space, Qt::AltModifier}};
                             },
                             edges},
                        Case{"no X display", [](FakeHotKeys& keys) { keys.isAvailable = false; }, edges}}) {
    Launch l({"--background"}, [&](Launch& launch) { t.desktop(launch.hotKeys); });
    l.c->show(Page::settings);
    // Lets pending events run before the page's widgets are searched.
    QCoreApplication::processEvents();
    const auto* start = l.panel().findChild<QuickStart*>();
    ASSERT_TRUE(start) << t.name;
    EXPECT_EQ(start->intro->text(), t.intro) << t.name;
  }
}

TEST(StatusItem, HotKeysActOnTheNextTurnOfTheLoop) {
  Launch l({"--background"});
  l.hotKeys.press(panelKey);
  // A press is only queued, so nothing has changed until the event loop runs.
  EXPECT_FALSE(l.visible());
  QCoreApplication::processEvents();
  EXPECT_TRUE(l.visible());
  EXPECT_EQ(l.windowing.activations, 1);  // the hot key's panel takes the keyboard
  l.hotKeys.press(panelKey);
  QCoreApplication::processEvents();
  EXPECT_FALSE(l.visible());

  // Another id under our signature acts like Alt+Space; another signature does nothing.
  l.hotKeys.press(HotKeyID{fourCharCode("PNMR"), 3});
  QCoreApplication::processEvents();
  EXPECT_TRUE(l.visible());
  // The panel is open at this point, so a foreign signature that was treated as a toggle would
  // close it and fail the last check.
  l.hotKeys.press(HotKeyID{fourCharCode("ABCD"), 1});
  QCoreApplication::processEvents();
  EXPECT_TRUE(l.visible());
}

TEST(StatusItem, TheLensKeyReadsAtThePointerAndTheMenuAims) {
  Launch l({"--background"});
  // Opens the panel first, so the check after the key press shows that the lens key hides it.
  l.c->toggle();
  l.input.setPointer(QPoint(300, 200));
  l.hotKeys.press(lensKey);
  QCoreApplication::processEvents();
  EXPECT_FALSE(l.visible());
  l.run(0.2);
  // The strip captured is centred on the pointer.
  ASSERT_EQ(l.capture.captured.size(), 1);
  // Centred on (300, 200), a strip of 1160 x 126 would start at x = 300 - 580 = -280 and y = 200 -
  // 63 = 137; x is moved to 0 and the width is kept.
  EXPECT_EQ(l.capture.captured[0], QRect(0, 137, 1160, 126));  // pushed inside the screen's left edge
  EXPECT_EQ(l.parts().lens().panels.size(), 1u);               // "No matches"

  l.c->toggle();
  // Hides the panel at once but puts up the overlay only on the next turn of the loop, hence one
  // check before processEvents and one after.
  l.c->aimAtToken();
  EXPECT_FALSE(l.visible());
  EXPECT_NE(l.parts().lens().panels[0]->geometry(), QRect(0, 0, 1440, 900));  // after the menu action has returned
  QCoreApplication::processEvents();
  // Still one panel: the overlay takes the place of "No matches" and is not added to it.
  ASSERT_EQ(l.parts().lens().panels.size(), 1u);
  EXPECT_EQ(l.parts().lens().panels[0]->geometry(), QRect(0, 0, 1440, 900));  // the aim overlay
}

TEST(StatusItem, WithoutADesktopTheLaunchSaysWhatIsMissing) {
  // Started without --background, so the panel is expected to be visible with no click or key.
  Launch l({}, [](Launch& launch) {
    launch.hotKeys.isAvailable = false;
    launch.input.isAvailable = false;
  });
  EXPECT_TRUE(l.visible());
  // Only the beginning of the notice is fixed here; the rest may change without breaking the test.
  EXPECT_TRUE(l.m().notice->startsWith(QStringLiteral("No X11 display")));
  EXPECT_FALSE(l.parts().globalKeys().panelKeyHeld());
}

}  // namespace
