#include "app/Instance.h"

#include "app/Controller.h"
#include "app/StatusItem.h"
#include "dex/VedezeRUR.h"
#include "platform/ServicePasteboard.h"
#include "platform/Process.h"

#include <QCryptographicHash>
#include <QPointer>

#include <unistd.h>

namespace {
constexpr std::chrono::milliseconds sendTimeout{1000};
constexpr std::chrono::milliseconds receiveTimeout{3000};
const QByteArray taken(1, '\x01');
const QByteArray refused(1, '\x00');
}  // namespace

namespace Instance {

QString portName() {
  const QByteArray digest = QCryptographicHash::hash(VedezeRUR::path().toUtf8(), QCryptographicHash::Sha256);
  return QStringLiteral("veltrax.") + QString::number(::getuid()) + u'.' + QString::fromLatin1(digest.left(8).toHex());
}

QStringList urlArguments(const QStringList& arguments) {
  QStringList urls;
  for (qsizetype i = 1; i < arguments.size(); ++i)
    if (arguments[i].startsWith(QLatin1String("veltrax:"), Qt::CaseInsensitive)) urls.push_back(arguments[i]);
  return urls;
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
      if (controller.status) controller.status->showMessage(QStringLiteral("Veltrax"), *error);
      return refused + error->toUtf8();
    }
    case reopen: return taken;
    default: return std::nullopt;
  }
}

std::unique_ptr<LocalPort> listen(Controller& controller) {
  QPointer<Controller> weak(&controller);
  LocalPortLimits limits;
  limits.maxPayload = maxRequest;
  return LocalPort::listen(
      portName(),
      [weak](quint32 message, const QByteArray& payload) -> std::optional<QByteArray> {
        if (!weak) return std::nullopt;
        return receive(*weak, message, payload);
      },
      Clock::system(), limits);
}

HandOff send(Message message, const QByteArray& payload) {
  const std::optional<QByteArray> reply = LocalPort::request(portName(), message, payload, sendTimeout, receiveTimeout);
  if (!reply || reply->isEmpty()) return {};
  if (reply->at(0) == '\x01') return {true, std::nullopt};
  return {true, QString::fromUtf8(reply->mid(1))};
}

}  // namespace Instance
