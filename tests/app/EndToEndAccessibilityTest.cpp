// The X contracts control's "Turn on Accessibility" on a session bus of the test's own, with
// at-spi2-core: the launched app's button switches the accessibility bus on. Every wait is bounded.
#include "app/LaunchFixture.h"
#include "dex/XContractControl.h"
#include "platform/AccessibilityTrust.h"
#include "support/ChildProcess.h"
#include "support/EndToEnd.h"
#include "support/SessionBus.h"
#include "support/XvfbServer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// What the bus itself says, asked directly.
bool busEnabled() {
  QDBusMessage call =
      QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                     QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  call << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled");
  // The session connection is opened at its first use and then shared by the process, so this must
  // not run before the test's own bus is up.
  const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
  // An error or a 5 s time-out counts as off, so a polling caller simply asks again.
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
  // Get wraps the property in a D-Bus variant, hence the two steps to reach the bool.
  return reply.arguments().first().value<QDBusVariant>().variant().toBool();
}

TEST(EndToEndAccessibility, TheXContractsButtonSwitchesTheBusOn) {
  REQUIRE_TOOL(ChildProcess::find("Xvfb"), "Xvfb");
  REQUIRE_TOOL(ChildProcess::find("dbus-daemon"), "dbus-daemon");
  XvfbServer server;
  SessionBus bus;
  ASSERT_TRUE(server.start());
  ASSERT_TRUE(bus.start(server.name));
  // Shows that the click makes the change: a bus already on would pass the last checks without it.
  ASSERT_FALSE(busEnabled());

  Launch l;
  l.m().xContracts = true;
  QPushButton* button = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // Visibility is asked relative to the parent, so a button the control hides is passed over
        // even if the panel itself is not on screen.
        for (QPushButton* b : l.parts().panel().findChildren<QPushButton*>())
          if (dynamic_cast<XContractControl*>(b->parentWidget()) && b->isVisibleTo(b->parentWidget()) &&
              b->text() == QStringLiteral("Turn on Accessibility"))
            button = b;
        return button != nullptr;
      },
      5000));
  button->click();
  // The wait keeps Qt's events running between polls.
  EXPECT_TRUE(QTest::qWaitFor([] { return busEnabled(); }, 10000));
  EXPECT_TRUE(QTest::qWaitFor([] { return AccessibilityTrust::trusted(); }, 10000));
}

}  // namespace
