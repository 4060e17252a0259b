#include "platform/Background.h"
#include "platform/DesktopModule.h"
#include "platform/HttpClient.h"
#include "platform/MediaPlayers.h"
#include "platform/Task.h"
#include "platform/Text.h"
#include "platform/Thumbnail.h"
#include "platform/Workspace.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kPrefix = QStringLiteral("org.mpris.MediaPlayer2.");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
constexpr int answerWithinMs = 2000;

QString errorName(const QDBusMessage& reply) {
  return reply.type() == QDBusMessage::ErrorMessage ? reply.errorName() : QString();
}

// The player was there when listed and has left since.
bool gone(const QDBusMessage& reply) {
  const QString name = errorName(reply);
  return name == u"org.freedesktop.DBus.Error.ServiceUnknown" || name == u"org.freedesktop.DBus.Error.NameHasNoOwner";
}

// A{sv} values arrive as a QDBusArgument until asked for their map.
QVariantMap asMap(const QVariant& value) {
  if (value.canConvert<QDBusArgument>()) return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
  return value.toMap();
}

// Players send times in microseconds as x, t or d.
double seconds(const QVariant& value) {
  bool ok = false;
  const double micro = value.toDouble(&ok);
  return ok && std::isfinite(micro) ? micro / 1e6 : 0;
}

QString text(const QVariant& value) {
  if (value.canConvert<QDBusObjectPath>() && value.metaType() == QMetaType::fromType<QDBusObjectPath>())
    return value.value<QDBusObjectPath>().path();
  if (value.metaType() == QMetaType::fromType<QStringList>()) return value.toStringList().join(QStringLiteral(", "));
  if (value.canConvert<QDBusArgument>()) {
    // An "as" that came as an argument.
    const QStringList list = qdbus_cast<QStringList>(value.value<QDBusArgument>());
    return list.join(QStringLiteral(", "));
  }
  return value.metaType() == QMetaType::fromType<QString>() ? value.toString() : QString();
}

// Any program on the bus may own a player's name and send texts of any size; each repaint lays
// out what is kept.
QString shownText(const QVariant& value) {
  return truncateGraphemes(text(value), maxPlayerTextCharacters);
}

// An id or an address past its bound counts as none: cut, it would name another track or file.
QString boundedText(const QVariant& value, qsizetype bound) {
  QString out = text(value);
  return out.size() > bound ? QString() : out;
}

std::optional<NowPlaying> nowPlaying(const QVariantMap& properties) {
  const QString status = properties.value(QStringLiteral("PlaybackStatus")).toString();
  if (status == u"Stopped") return std::nullopt;
  const QVariantMap metadata = asMap(properties.value(QStringLiteral("Metadata")));
  NowPlaying out;
  out.title = shownText(metadata.value(QStringLiteral("xesam:title")));
  out.artist = shownText(metadata.value(QStringLiteral("xesam:artist")));
  out.playing = status == u"Playing";
  out.position = seconds(properties.value(QStringLiteral("Position")));
  out.length = seconds(metadata.value(QStringLiteral("mpris:length")));
  out.trackID = boundedText(metadata.value(QStringLiteral("mpris:trackid")), maxTrackIDLength);
  out.artUrl = boundedText(metadata.value(QStringLiteral("mpris:artUrl")), maxArtUrlLength);
  return out;
}

// The bus name of the player `wanted` names: the name itself or one of its instances
// ("mpv.instance42"); the first by name when `wanted` is empty.
std::optional<QString> chosen(QStringList names, const QString& wanted) {
  names.sort();
  for (const QString& name : names) {
    if (!name.startsWith(kPrefix)) continue;
    const QString rest = name.mid(kPrefix.size());
    if (wanted.isEmpty() || rest == wanted || rest.startsWith(wanted + u'.')) return name;
  }
  return std::nullopt;
}

// The artwork file: a regular file (no device, pipe or folder, links followed), read to at most
// one byte past the cap. The look before the open spares devices an open; the opened descriptor
// decides, since the file may be swapped between the two, and an open that waited for a pipe's
// writer would hold a pool thread.
std::optional<QImage> pictureFile(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat seen {};
  if (::stat(name.constData(), &seen) != 0 || !S_ISREG(seen.st_mode) || seen.st_size > maxPictureBytes)
    return std::nullopt;
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat opened {};
  QFile file;
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_size > maxPictureBytes ||
      !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return std::nullopt;
  }
  const QByteArray data = file.read(maxPictureBytes + 1);
  if (data.size() > maxPictureBytes) return std::nullopt;
  return pictureThumbnail(data);
}

class MprisPlayers final : public QObject, public MediaPlayers {
public:
  MprisPlayers(Workspace& w, HttpClient& h) : workspace(w), http(h) {}
  ~MprisPlayers() override { alive.cancel(); }

  void send(const QString& player, PlayerCommand command, std::function<void(PlayerReply)> done) override {
    auto call = std::make_shared<Call>();
    call->player = player;
    call->command = command;
    call->done = std::move(done);
    call->clock.start();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return finish(call, PlayerReply{});
    QDBusMessage list =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
    ask(call, list, [this, call](const QDBusMessage& reply) {
      if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return finish(call, PlayerReply{PlayerReply::State::failed, {}});
      const std::optional<QString> name = chosen(reply.arguments().first().toStringList(), call->player);
      if (!name) return finish(call, PlayerReply{});
      call->name = *name;
      if (call->command == PlayerCommand::none) return read(call);
      const QString method = call->command == PlayerCommand::playPause  ? QStringLiteral("PlayPause")
                             : call->command == PlayerCommand::previous ? QStringLiteral("Previous")
                                                                        : QStringLiteral("Next");
      ask(call, QDBusMessage::createMethodCall(call->name, kPath, kPlayer, method),
          [this, call](const QDBusMessage& sent) {
            if (gone(sent)) return finish(call, PlayerReply{});
            if (sent.type() != QDBusMessage::ReplyMessage)
              return finish(call, PlayerReply{PlayerReply::State::failed, {}});
            read(call);
          });
    });
  }

  void artwork(const QString& address, std::function<void(std::optional<QImage>)> done) override {
    // Whichever comes first, the picture or the deadline, answers; the other is dropped.
    auto answer = std::make_shared<std::function<void(std::optional<QImage>)>>(std::move(done));
    auto once = [answer](std::optional<QImage> image) {
      if (!*answer) return;
      auto f = std::exchange(*answer, {});
      f(std::move(image));
    };
    QTimer::singleShot(answerWithinMs, this, [once] { once(std::nullopt); });
    const QUrl url(address, QUrl::StrictMode);
    if (url.isValid() && url.scheme() == u"file" && url.host().isEmpty() && !url.hasQuery() && !url.hasFragment()) {
      Background::run<std::optional<QImage>>([path = url.toLocalFile()] { return pictureFile(path); }, this, once);
      return;
    }
    if (url.isValid() && url.scheme() == u"https" && !url.host().isEmpty()) {
      fetch(url, once);
      return;
    }
    QTimer::singleShot(0, this, [once] { once(std::nullopt); });
  }

  void openApp(const QString& app, std::function<void(bool)> done) override {
    const QString entry = appEntry(app);
    if (entry.isEmpty()) {
      QTimer::singleShot(0, this, [done = std::move(done)] { done(false); });
      return;
    }
    workspace.open(entry, std::move(done));
  }

private:
  struct Call {
    QString player;
    PlayerCommand command = PlayerCommand::none;
    std::function<void(PlayerReply)> done;
    QString name;
    QElapsedTimer clock;
  };

  // One call within what is left of the 2 s; never starts the player.
  void ask(const std::shared_ptr<Call>& call, QDBusMessage message, std::function<void(const QDBusMessage&)> then) {
    message.setAutoStartService(false);
    const int left = int(std::max<qint64>(1, answerWithinMs - call->clock.elapsed()));
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message, left), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, then = std::move(then)] {
      watcher->deleteLater();
      then(watcher->reply());
    });
  }

  void read(const std::shared_ptr<Call>& call) {
    QDBusMessage getAll = QDBusMessage::createMethodCall(
        call->name, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    getAll << kPlayer;
    ask(call, getAll, [this, call](const QDBusMessage& reply) {
      if (gone(reply)) return finish(call, PlayerReply{});
      if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return finish(call, PlayerReply{PlayerReply::State::failed, {}});
      finish(call, PlayerReply{PlayerReply::State::answered, nowPlaying(asMap(reply.arguments().first()))});
    });
  }

  void finish(const std::shared_ptr<Call>& call, PlayerReply reply) {
    // Answered on a later turn of the loop also when nothing was asked, as every answer is.
    QTimer::singleShot(0, this, [call, reply = std::move(reply)] {
      if (auto done = std::exchange(call->done, {})) done(reply);
    });
  }

  QCoro::Task<> fetchTask(QUrl url, std::function<void(std::optional<QImage>)> done, CancelToken token) {
    HttpRequest request;
    request.url = url;
    request.acceptJSON = false;
    request.timeout = Seconds(answerWithinMs / 1000);
    request.maxBytes = maxPictureBytes;
    QPointer<MprisPlayers> self(this);
    try {
      HttpResponse response = co_await http.send(request, token);
      if (!self) co_return;
      if (response.status != 200) {
        done(std::nullopt);
        co_return;
      }
      Background::run<std::optional<QImage>>([body = response.body] { return pictureThumbnail(body); }, this, done);
    } catch (...) {
      if (self) done(std::nullopt);
    }
  }
  void fetch(QUrl url, std::function<void(std::optional<QImage>)> done) {
    spawn(alive, [this, url, done](CancelToken token) { return fetchTask(url, done, token); });
  }

  // The entry file of the desktop-file id `app`, else of the default application for MP3 files.
  static QString appEntry(const QString& app) {
    DesktopModule* desktop = DesktopModule::shared();
    return desktop ? desktop->entryFile(app, QStringLiteral("audio/mpeg")) : QString();
  }

  Workspace& workspace;
  HttpClient& http;
  CancelToken alive;  // the artwork transfers under way end with the object
};

}  // namespace

std::unique_ptr<MediaPlayers> MediaPlayers::createSystem(Workspace& workspace, HttpClient& http) {
  return std::make_unique<MprisPlayers>(workspace, http);
}
