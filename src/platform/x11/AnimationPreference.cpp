/*
 * Answers from a cached flag, which one asynchronous portal read fills and later change signals
 * update. Both routes end in apply, which strips the variant wrapping and inverts the value, since
 * the desktop stores "animations on" and the caller asks for "motion reduced". The answer and the
 * signals arrive through the event loop, so the flag changes between calls, never during one.
 */
#include "platform/x11/AnimationPreference.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFileInfo>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString interfaceGroup = QStringLiteral("org.gnome.desktop.interface");
const QString animationsKey = QStringLiteral("enable-animations");
constexpr int portalTimeoutMs = 2000;

// Without an address libdbus would try to autolaunch a bus, which spawns a process.
bool sessionBusConfigured() {
  if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  // With XDG_RUNTIME_DIR at /run/user/1000 this looks for /run/user/1000/bus; an empty variable
  // must not turn into a test of /bus.
  return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

}  // namespace

bool AnimationPreference::reduceMotion() {
  if (!started) {
    // Set before the checks, so a session without a bus is examined once and not on every call.
    started = true;
    if (!sessionBusConfigured()) return reduced;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return reduced;
    // No service name: naming one would make Qt ask the bus for its owner, and wait.
    bus.connect(QString(), portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                SLOT(settingChanged(QString, QString, QDBusVariant)));
    // Sent after subscribing, so a change made between the two is not missed.
    QDBusMessage read =
        QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    read << interfaceGroup << animationsKey;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, portalTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
      call->deleteLater();
      QDBusPendingReply<QDBusVariant> reply = *call;
      // An error, a time-out included, leaves the flag as it was.
      if (!reply.isError()) apply(reply.value().variant());
    });
  }
  return reduced;
}

void AnimationPreference::settingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
  // The signal covers other settings too, so both group and key must match.
  if (group == interfaceGroup && key == animationsKey) apply(value.variant());
}

void AnimationPreference::apply(const QVariant& enableAnimations) {
  // Read wraps its answer in one variant more than SettingChanged does.
  QVariant value = enableAnimations;
  while (value.metaType() == QMetaType::fromType<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
  // A value that is not a bool is ignored and the last known answer stands.
  if (value.metaType() == QMetaType::fromType<bool>()) reduced = !value.toBool();
}
