#include "dex/VedezeRUR.h"

#include "model/DEXValue.h"
#include "platform/JsonStrings.h"
#include "platform/SafeFile.h"
#include "platform/Translation.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

// The ID of the development key (tests/dex/extension/manifest.json); a release build sets the
// companion extension's own.
#ifndef VELTRAX_EXTENSION_ID
#define VELTRAX_EXTENSION_ID "ckppjmkaeagpancmgbminipdofpfcgok"
#endif

namespace {

// Extension IDs are 32 letters from "a" to "p".
constexpr bool validExtensionID(const char* id) {
  int length = 0;
  for (; id[length] != '\0'; ++length)
    if (id[length] < 'a' || id[length] > 'p') return false;
  return length == 32;
}
static_assert(validExtensionID(VELTRAX_EXTENSION_ID), "VELTRAX_EXTENSION_ID must be 32 letters a-p");

constexpr std::chrono::milliseconds sendTimeout{1000};
constexpr std::chrono::milliseconds receiveTimeout{2000};

// Reads until `count` bytes have come or the input ends; how many came.
qsizetype readAll(int fd, char* into, qsizetype count) {
  qsizetype got = 0;
  while (got < count) {
    const ssize_t n = ::read(fd, into + got, count - got);
    if (n > 0)
      got += n;
    else if (n == 0 || errno != EINTR)
      break;
  }
  return got;
}

void writeAll(int fd, const char* bytes, qsizetype count) {
  qsizetype done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd, bytes + done, count - done);
    if (n > 0)
      done += n;
    else if (n == 0 || errno != EINTR)
      return;
  }
}

// The first argument after the program, read from the kernel rather than trusted from main.
// None when it is missing or longer than we could ever accept.
std::optional<QByteArray> firstArgument() {
  const int fd = ::open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // Room for the longest path and our origin; anything cut off cannot be our origin.
  QByteArray cmdline(8192, Qt::Uninitialized);
  cmdline.resize(readAll(fd, cmdline.data(), cmdline.size()));
  ::close(fd);
  const qsizetype afterProgram = cmdline.indexOf('\0');
  if (afterProgram < 0) return std::nullopt;
  const qsizetype end = cmdline.indexOf('\0', afterProgram + 1);
  if (end < 0) return std::nullopt;
  return cmdline.mid(afterProgram + 1, end - afterProgram - 1);
}

}  // namespace

namespace VedezeRUR {

const QString name = QStringLiteral("app.veltrax.dex");
const QString origin = QStringLiteral("chrome-extension://" VELTRAX_EXTENSION_ID "/");

const QString& path() {
  static const QString resolved = [] {
    // The kernel's link names the executable itself, symbolic links resolved, whatever
    // argv[0] claims.
    const QString target = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return target.isEmpty() ? target : QDir::cleanPath(target);
  }();
  return resolved;
}

QString portName() {
  return portName(path());
}

QString portName(const QString& executablePath) {
  const QByteArray digest = QCryptographicHash::hash(executablePath.toUtf8(), QCryptographicHash::Sha256);
  return name + u'.' + QString::number(::getuid()) + u'.' + QString::fromLatin1(digest.left(8).toHex());
}

std::optional<QByteArray> manifest(const QString& executable) {
  if (!QDir::isAbsolutePath(executable)) return std::nullopt;
  const QJsonObject object{
      {QStringLiteral("name"), name},
      {QStringLiteral("description"), QStringLiteral("Veltrax DEX")},
      {QStringLiteral("path"), executable},
      {QStringLiteral("type"), QStringLiteral("stdio")},
      {QStringLiteral("allowed_origins"), QJsonArray{origin}},
  };
  // QJsonObject keeps its keys sorted. Outside strings compact JSON has no "/", so escaping
  // every slash escapes exactly those inside strings.
  QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
  json.replace("/", "\\/");
  return json;
}

QStringList files() {
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (!QDir::isAbsolutePath(config)) config = QDir::homePath() + QStringLiteral("/.config");
  const QString tail = QStringLiteral("/NativeMessagingHosts/") + name + QStringLiteral(".json");
  return {config + QStringLiteral("/chromium") + tail, config + QStringLiteral("/google-chrome") + tail};
}

bool connected(const QString& at, const QString& executable) {
  const std::optional<QByteArray> expected = manifest(executable);
  if (!expected) return false;
  QFile f(at);
  if (!f.open(QIODevice::ReadOnly)) return false;
  // One byte more than the manifest tells a longer file apart without reading all of it.
  return f.read(expected->size() + 1) == *expected;
}

bool connected() {
  for (const QString& at : files())
    if (connected(at)) return true;
  return false;
}

namespace {

// A manifest of ours, perhaps naming an older path: our host name and our origin alone.
bool ours(const QString& at) {
  QFile f(at);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QJsonDocument document = QJsonDocument::fromJson(f.read(1 << 16));
  if (!document.isObject()) return false;
  const QJsonObject o = document.object();
  return o.value(QStringLiteral("name")) == QJsonValue(name) &&
         o.value(QStringLiteral("allowed_origins")) == QJsonValue(QJsonArray{origin});
}

}  // namespace

std::optional<QString> toggle(const QStringList& at, const QString& executable) {
  bool removed = false;
  for (const QString& file : at) {
    if (!connected(file, executable)) continue;
    removed = true;
    QFile f(file);
    if (!f.remove()) return f.errorString();
  }
  if (removed) return std::nullopt;

  const std::optional<QByteArray> bytes = manifest(executable);
  if (!bytes) return ::tr(QStringLiteral("The app's own path is unknown."));
  for (const QString& file : at)
    if (QFileInfo::exists(file) && !ours(file))
      return fill(::tr(QStringLiteral("Another program's file is in the way: %@")), {file});
  for (const QString& file : at) {
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) return ::tr(QStringLiteral("The folder could not be made."));
    if (std::optional<QString> error = SafeFile::replace(file, *bytes)) return error;
  }
  return std::nullopt;
}

std::optional<QString> asset(const QByteArray& payload) {
  if (payload.size() > maxMessage) return std::nullopt;
  const auto members = jsonStringObject(payload);
  if (!members || members->size() != 1) return std::nullopt;
  const auto it = members->constFind(QStringLiteral("asset"));
  if (it == members->cend()) return std::nullopt;
  const QString& value = *it;
  if (value.toUtf8().size() > 42) return std::nullopt;
  const std::optional<QString> v = dexValue(value);
  if (!v) return std::nullopt;
  const QString expected = value.startsWith(u'$') ? u'$' + *v : *v;
  if (value != expected) return std::nullopt;
  return value;
}

bool relay(int fd) {
  char header[4];
  if (readAll(fd, header, sizeof header) != qsizetype(sizeof header)) return false;
  quint32 length;
  std::memcpy(&length, header, sizeof length);
  if (length == 0 || length > quint32(maxMessage)) return false;
  char bytes[maxMessage];
  if (readAll(fd, bytes, length) != qsizetype(length)) return false;
  const QByteArray payload(bytes, length);
  if (!asset(payload) && !YouTubeClip::chrome(payload)) return false;
  const std::optional<QByteArray> reply =
      LocalPort::request(portName(), messageID, payload, sendTimeout, receiveTimeout);
  return reply && *reply == QByteArray(1, '\x01');
}

void host() {
  // A browser that has already closed our standard output must not kill us mid-reply: the write
  // fails instead, and the host still ends with status 0.
  ::signal(SIGPIPE, SIG_IGN);
  const std::optional<QByteArray> first = firstArgument();
  // Another caller's standard input is left unread.
  const bool ok = first && *first == origin.toUtf8() && relay(STDIN_FILENO);
  const QByteArray reply = ok ? QByteArrayLiteral("{\"ok\":true}") : QByteArrayLiteral("{\"ok\":false}");
  const quint32 length = quint32(reply.size());
  QByteArray frame(reinterpret_cast<const char*>(&length), sizeof length);
  frame.append(reply);
  writeAll(STDOUT_FILENO, frame.constData(), frame.size());
  ::_exit(0);
}

std::optional<QByteArray> receive(quint32 id, const QByteArray& data, const std::function<bool()>& portHeld,
                                  const std::function<void(QString)>& openSelectedAsset,
                                  const std::function<void(YouTubeClip)>& openMovie) {
  if (id != messageID) return std::nullopt;
  if (data.isEmpty() || data.size() > maxMessage) return std::nullopt;
  if (!portHeld || !portHeld()) return std::nullopt;
  if (const std::optional<QString> value = asset(data)) {
    if (openSelectedAsset) openSelectedAsset(*value);
  } else if (const std::optional<YouTubeClip> clip = YouTubeClip::chrome(data)) {
    if (openMovie) openMovie(*clip);
  } else {
    return std::nullopt;
  }
  return QByteArray(1, '\x01');
}

std::unique_ptr<LocalPort> listen(std::function<bool()> portHeld, std::function<void(QString)> openSelectedAsset,
                                  std::function<void(YouTubeClip)> openMovie) {
  LocalPortLimits limits;
  limits.maxPayload = quint32(maxMessage);
  return LocalPort::listen(
      portName(),
      [portHeld = std::move(portHeld), openSelectedAsset = std::move(openSelectedAsset),
       openMovie = std::move(openMovie)](quint32 id, const QByteArray& data) {
        return receive(id, data, portHeld, openSelectedAsset, openMovie);
      },
      Clock::system(), limits);
}

}  // namespace VedezeRUR
