/*
 * Keeps the latest answer about the accessibility bus in atomics, so that reading it never waits
 * for D-Bus. `trusted` returns the stored answer and, when it is a second old, starts a new
 * question on the main thread; the reply updates the answer for later calls. `refresh` skips the
 * age check, and `enable` resets the age so that the next check asks again.
 */
#include "platform/AccessibilityTrust.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QThread>

#include <atomic>
#include <chrono>
#include <limits>

namespace {

const QString service = QStringLiteral("org.a11y.Bus");
const QString path = QStringLiteral("/org/a11y/bus");
const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString status = QStringLiteral("org.a11y.Status");
const QString enabled = QStringLiteral("IsEnabled");

std::atomic<bool> answer{false};
std::atomic<bool> asking{false};
// Half the minimum is old enough to make the first check ask, while `now - askedAt` still fits;
// subtracting the full minimum would overflow.
std::atomic<std::int64_t> askedAt{std::numeric_limits<std::int64_t>::min() / 2};

std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Runs on the main thread, where the session bus connection lives.
void ask(std::function<void(bool)> done = {}) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    answer = false;
    // Each way out of `ask` clears this flag, or `trusted` would hold back further questions.
    asking = false;
    if (done) done(false);
    return;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(service, path, properties, QStringLiteral("Get"));
  call << status << enabled;
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 1000));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [done](QDBusPendingCallWatcher* w) {
    const QDBusPendingReply<QDBusVariant> reply = *w;
    // An error, which includes no reply within 1000 ms, counts as not enabled.
    answer = !reply.isError() && reply.value().variant().toBool();
    asking = false;
    w->deleteLater();
    if (done) done(answer);
  });
}

void onMain(void (*fn)()) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  if (QThread::currentThread() == app->thread())
    fn();
  else
    QMetaObject::invokeMethod(app, fn, Qt::QueuedConnection);
}

}  // namespace

bool AccessibilityTrust::trusted() {
  const std::int64_t now = nowMs();
  if (!asking && now - askedAt >= 1000) {
    askedAt = now;
    asking = true;
    onMain([] { ask(); });
  }
  // A question just started has usually not been answered yet, so this is the previous answer,
  // false at first.
  return answer;
}

void AccessibilityTrust::refresh(std::function<void(bool)> done) {
  askedAt = nowMs();
  asking = true;
  ask(std::move(done));
}

void AccessibilityTrust::enable() {
  onMain([] {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, properties, QStringLiteral("Set"));
    call << status << enabled << QVariant::fromValue(QDBusVariant(true));
    QDBusConnection::sessionBus().asyncCall(call, 1000);
    // The next check asks at once.
    askedAt = std::numeric_limits<std::int64_t>::min() / 2;
  });
}
