#include "platform/AccessibilityTrust.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QElapsedTimer>

namespace {

struct State {
  bool answer = false;
  bool asking = false;
  QElapsedTimer since;
};

State& state() {
  static State s;
  return s;
}

void ask() {
  State& s = state();
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    s.answer = false;
    return;
  }
  s.asking = true;
  QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                     QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
  call << QStringLiteral("org.a11y.Bus");
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 2000));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [](QDBusPendingCallWatcher* w) {
    const QDBusPendingReply<bool> reply = *w;
    State& st = state();
    st.answer = !reply.isError() && reply.value();
    st.asking = false;
    w->deleteLater();
  });
}

}  // namespace

bool AccessibilityTrust::trusted() {
  State& s = state();
  if (!s.asking && (!s.since.isValid() || s.since.elapsed() >= 1000)) {
    s.since.start();
    ask();
  }
  return s.answer;
}
