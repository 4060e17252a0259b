/*
 * Decides whether this process becomes the running copy or passes its request to the one that
 * already is. start alternates between taking the lock and calling send until one succeeds or
 * patience runs out. On the other side, listen feeds each request to receive, whose first reply
 * byte send reads back as taken or refused. Lock and port names both come from portName, so the
 * two sides must see the same user id and display string to meet.
 */
#include "app/Instance.h"

#include "app/Controller.h"
#include "app/StatusItem.h"
#include "model/DEXInput.h"
#include "platform/ServicePasteboard.h"

#include <QCryptographicHash>
#include <QPointer>

#include <algorithm>
#include <thread>

#include <unistd.h>

namespace {
constexpr std::chrono::milliseconds sendTimeout{1000};
constexpr std::chrono::milliseconds receiveTimeout{3000};
constexpr std::chrono::milliseconds retryPause{50};
const QByteArray taken(1, '\x01');
// Built with an explicit length, since a plain C string holding only a zero byte would give an
// empty array, and send takes an empty reply for no delivery.
const QByteArray refused(1, '\x00');

// Keeps the first 8 bytes of the hash as 16 hex digits, so the name stays short and free of the
// colons and slashes a display string may hold.
QString digestOf(const QString& text) {
  return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).left(8).toHex());
}
}  // namespace

namespace Instance {

QString display() {
  // ":0" and ":0.1" are screens of one display. A string rule, not a regular expression: this runs
  // at every start, and the expression engine alone cost a third of a megabyte.
  QString x = qEnvironmentVariable("DISPLAY");
  // Only an all-digit tail after the last dot is cut: ":0.1" becomes ":0", while "box.lan:0" keeps
  // its tail "lan:0" and stays whole.
  const qsizetype dot = x.lastIndexOf(u'.');
  if (dot >= 0 && dot + 1 < x.size() &&
      std::all_of(x.cbegin() + dot + 1, x.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
    x.truncate(dot);
  if (!x.isEmpty()) return x;
  const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
  return wayland.isEmpty() ? QString() : QStringLiteral("wayland:") + wayland;
}

QString portName() {
  return QStringLiteral("veltrax.") + QString::number(::getuid()) + u'.' + digestOf(display());
}

QString lockName() {
  return portName() + QStringLiteral(".instance");
}

QStringList urlArguments(const QStringList& arguments) {
  QStringList urls;
  // Starts at 1 because argument 0 is the program's own name.
  for (qsizetype i = 1; i < arguments.size(); ++i)
    if (arguments[i].startsWith(QLatin1String("veltrax:"), Qt::CaseInsensitive)) urls.push_back(arguments[i]);
  return urls;
}

QByteArray selectionPayload(const QString& text) {
  QByteArray bytes = text.toUtf8();
  if (bytes.size() <= DEXInput::maxSelection) return bytes;
  // The cut must stay above the limit, or the receiver would accept a shortened text. With a limit
  // of 12000, end starts at 12001; if bytes 12001 and 12002 continue a character, it moves to
  // 12003 and that character survives whole.
  qsizetype end = DEXInput::maxSelection + 1;
  while (end < bytes.size() && (quint8(bytes[end]) & 0xC0) == 0x80) ++end;
  bytes.truncate(end);
  return bytes;
}

std::optional<QByteArray> receive(Controller& controller, quint32 message, const QByteArray& payload) {
  switch (message) {
    case openURLs:
      controller.openURLs(QString::fromUtf8(payload).split(u'\n'));
      return taken;
    case openInVeltrax: {
      const std::optional<QString> error =
          controller.openInVeltrax(ServicePasteboard{ServicePasteboard::selection, QString::fromUtf8(payload)});
      if (!error) return taken;
      // Where the desktop has a tray, it tells the user too; the sender may have no terminal.
      if (StatusItem* tray = controller.statusItem()) tray->showMessage(QStringLiteral("Veltrax"), *error);
      return refused + error->toUtf8();
    }
    case reopen:
      return taken;
    default:
      return std::nullopt;
  }
}

std::unique_ptr<LocalPort> listen(Controller& controller) {
  QPointer<Controller> weak(&controller);
  LocalPortLimits limits;
  limits.maxPayload = maxRequest;
  return LocalPort::listen(
      portName(),
      [weak](quint32 message, const QByteArray& payload) -> std::optional<QByteArray> {
        // The port can outlive the controller; a late request then gets no value instead of
        // reaching a dead object.
        if (!weak) return std::nullopt;
        return receive(*weak, message, payload);
      },
      Clock::system(), limits);
}

HandOff send(Message message, const QByteArray& payload) {
  const std::optional<QByteArray> reply = LocalPort::request(portName(), message, payload, sendTimeout, receiveTimeout);
  // Undelivered, so start tries again. A refusal below still counts as delivered, because a
  // running copy did answer.
  if (!reply || reply->isEmpty()) return {};
  if (reply->at(0) == '\x01') return {true, std::nullopt};
  return {true, QString::fromUtf8(reply->mid(1))};
}

// The lock is tried first in each round, so this process takes over when the holder exits. Any
// refusal other than held ends the loop at once.
Start start(Message message, const QByteArray& payload, std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    ProcessLock::Refusal refusal = ProcessLock::Refusal::none;
    if (std::unique_ptr<ProcessLock> lock = ProcessLock::take(lockName(), &refusal)) return {std::move(lock), {}, {}};
    if (refusal != ProcessLock::Refusal::held)
      return {nullptr,
              {},
              QStringLiteral("no private runtime folder to tell whether Veltrax already runs ($XDG_RUNTIME_DIR, or "
                             "veltrax-%1 in the temporary folder, owned by this user with mode 0700).")
                  .arg(::getuid())};
    // The copy holding the lock listens once its launch is done.
    if (HandOff handOff = send(message, payload); handOff.delivered) return {nullptr, std::move(handOff), {}};
    // Checked only after a full attempt, so even zero patience gets one try, and the last request
    // may run past the deadline.
    if (std::chrono::steady_clock::now() >= deadline)
      return {
          nullptr,
          {},
          QStringLiteral("Veltrax already runs on this display (%1) but did not answer; not starting a second copy.")
              .arg(display().isEmpty() ? QStringLiteral("none") : display())};
    std::this_thread::sleep_for(retryPause);
  }
}

}  // namespace Instance
