#include "platform/JsonSettingsStore.h"

#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QStandardPaths>
#include <QtDebug>

#include <bit>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// How long a save waits for another copy's save in the same folder; it takes milliseconds, and
// a copy that holds the lock longer leaves the save pending, to be tried again.
constexpr std::chrono::milliseconds lockPatience{1000};
constexpr std::chrono::milliseconds lockPoll{5};

// The other copy of the app (on another display, with the same home) saves into the same file;
// the lock on the folder keeps each one's read and rewrite together.
class FolderLock {
public:
  explicit FolderLock(const QString& folder) {
    fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      why = QString::fromLocal8Bit(std::strerror(errno));
      return;
    }
    const auto deadline = std::chrono::steady_clock::now() + lockPatience;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
        why = errno == EWOULDBLOCK ? QStringLiteral("another save holds its lock")
                                   : QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        fd = -1;
        return;
      }
      std::this_thread::sleep_for(lockPoll);
    }
  }
  ~FolderLock() {
    if (fd >= 0) ::close(fd);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return fd >= 0; }
  const QString& problem() const { return why; }

private:
  int fd = -1;
  QString why;
};

QString doubleText(double value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);  // shortest exact form
  return QString::fromLatin1(buffer, ec == std::errc() ? end - buffer : 0);
}

// Strict ASCII number readers over a whole text; from_chars never follows the C locale. The
// stored forms include "inf" and "nan", which the writer produces for such values.
template <typename T>
std::optional<T> readNumber(const QString& text) {
  const QByteArray ascii = text.toLatin1();
  if (ascii.isEmpty() || ascii.size() != text.size()) return std::nullopt;
  T value{};
  auto [end, ec] = std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), value);
  if (ec != std::errc() || end != ascii.constData() + ascii.size()) return std::nullopt;
  return value;
}

// Equal as stored: -0.0 is not 0.0, and a NaN is the NaN it was.
bool sameValue(const SettingValue& a, const SettingValue& b) {
  if (a.index() != b.index()) return false;
  if (const double* x = std::get_if<double>(&a))
    return std::bit_cast<quint64>(*x) == std::bit_cast<quint64>(std::get<double>(b));
  return a == b;
}

QJsonObject encode(const SettingValue& value) {
  struct Encoder {
    QJsonObject operator()(bool b) const { return {{QStringLiteral("bool"), b}}; }
    QJsonObject operator()(qint64 n) const { return {{QStringLiteral("int"), QString::number(n)}}; }
    QJsonObject operator()(double d) const { return {{QStringLiteral("float"), doubleText(d)}}; }
    QJsonObject operator()(const QString& s) const { return {{QStringLiteral("string"), s}}; }
    QJsonObject operator()(const QStringList& l) const {
      return {{QStringLiteral("list"), QJsonArray::fromStringList(l)}};
    }
    QJsonObject operator()(const QByteArray& b) const {
      return {{QStringLiteral("data"), QString::fromLatin1(b.toBase64())}};
    }
  };
  return std::visit(Encoder{}, value);
}

std::optional<SettingValue> decode(const QJsonValue& entry) {
  if (!entry.isObject()) return std::nullopt;
  const QJsonObject tagged = entry.toObject();
  if (tagged.size() != 1) return std::nullopt;
  const QString kind = tagged.begin().key();
  const QJsonValue v = tagged.begin().value();
  if (kind == u"bool") {
    if (v.isBool()) return v.toBool();
  } else if (kind == u"int") {
    if (v.isString())
      if (auto n = readNumber<long long>(v.toString())) return qint64(*n);
  } else if (kind == u"float") {
    if (v.isString())
      if (auto d = readNumber<double>(v.toString())) return *d;
  } else if (kind == u"string") {
    if (v.isString()) return v.toString();
  } else if (kind == u"list") {
    if (!v.isArray()) return std::nullopt;
    QStringList list;
    for (const QJsonValue& item : v.toArray()) {
      if (!item.isString()) return std::nullopt;
      list << item.toString();
    }
    return list;
  } else if (kind == u"data") {
    if (v.isString()) {
      auto bytes = QByteArray::fromBase64Encoding(v.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
      if (bytes) return *bytes;
    }
  }
  return std::nullopt;
}

}  // namespace

JsonSettingsStore::JsonSettingsStore(QString path, Access access, Clock& clock)
    : filePath(std::move(path)), access(access), clock(clock), saver(std::make_unique<QObject>()) {
  if (access == Access::readWrite) SafeFile::removeLeftovers(filePath, clock.now());
  load();
}

JsonSettingsStore::~JsonSettingsStore() {
  retry.cancel();
  save();
}

QString JsonSettingsStore::defaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/veltrax/settings.json");
}

JsonSettingsStore::FileRead JsonSettingsStore::read() const {
  QFile file(filePath);
  if (!file.exists()) return {};
  FileRead found;
  found.exists = true;
  if (!file.open(QIODevice::ReadOnly)) {
    found.problem = QStringLiteral("cannot read it: ") + file.errorString();
    return found;
  }
  // In chunks up to the cap: a file that is not a plain file has no size to go by, and one that
  // grows while it is read is caught too.
  QByteArray bytes;
  bool over = file.size() > maxFileBytes;
  if (!over) bytes.reserve(qsizetype(file.size()));
  char chunk[64 * 1024];
  while (!over) {
    const qint64 n = file.read(chunk, sizeof chunk);
    if (n < 0) {
      found.problem = QStringLiteral("cannot read it: ") + file.errorString();
      return found;
    }
    if (n == 0) break;
    over = bytes.size() + n > maxFileBytes;
    if (!over) bytes.append(chunk, qsizetype(n));
  }
  if (over) {
    found.problem = QStringLiteral("over %1 MB").arg(maxFileBytes / (1024 * 1024));
    return found;
  }
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) {
    found.problem = error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("not an object");
    return found;
  }
  found.root = doc.object();
  return found;
}

void JsonSettingsStore::load() {
  const FileRead found = read();
  if (!found.exists) return;
  if (!found.root) {
    qWarning("settings: %s is unusable (%s); it will be kept aside", qPrintable(filePath), qPrintable(found.problem));
    fileUnusable = true;
    return;
  }
  for (auto it = found.root->begin(); it != found.root->end(); ++it) {
    if (auto value = decode(it.value()))
      entries.insert(it.key(), *value);
    else
      unreadable.insert(it.key(), it.value());
  }
}

std::optional<SettingValue> JsonSettingsStore::object(const QString& key) const {
  auto it = entries.constFind(key);
  if (it == entries.constEnd()) return std::nullopt;
  return *it;
}

void JsonSettingsStore::set(const QString& key, const SettingValue& value) {
  if (access == Access::readOnly) return;
  const auto it = entries.constFind(key);
  if (it != entries.constEnd() && sameValue(*it, value)) return;
  entries.insert(key, value);
  unreadable.remove(key);
  touched.insert(key);
  scheduleSave();
}

void JsonSettingsStore::remove(const QString& key) {
  if (access == Access::readOnly) return;
  if (!entries.remove(key) && !unreadable.contains(key)) return;
  unreadable.remove(key);
  touched.insert(key);
  scheduleSave();
}

void JsonSettingsStore::scheduleSave() {
  if (!savesOnQuit && QCoreApplication::instance()) {
    // The event loop may end before the deferred save runs.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, saver.get(), [this] {
      retry.cancel();
      save();
    });
    savesOnQuit = true;
  }
  if (saveQueued) return;
  saveQueued = true;
  // Before the application object exists this waits for its event loop; the destructor saves
  // whatever is still pending.
  QMetaObject::invokeMethod(
      saver.get(),
      [this] {
        saveQueued = false;
        flush();
      },
      Qt::QueuedConnection);
}

void JsonSettingsStore::flush() {
  // The retry needs an event loop that still runs.
  if (save() || retry.active() || !QCoreApplication::instance()) return;
  retry = clock.after(retryDelay, [this] { flush(); });
}

bool JsonSettingsStore::save() {
  if (touched.isEmpty()) return true;
  if (!write()) return false;
  touched.clear();
  retry.cancel();
  return true;
}

QStringList JsonSettingsStore::keys() const {
  return entries.keys();
}

bool JsonSettingsStore::moveCorruptFileAside() {
  QString aside = filePath + QStringLiteral(".corrupt");
  for (int n = 1; QFileInfo::exists(aside); ++n) aside = filePath + QStringLiteral(".corrupt.%1").arg(n);
  if (!QFile::rename(filePath, aside)) {
    qWarning("settings: cannot move %s aside; changes stay in memory", qPrintable(filePath));
    return false;
  }
  qWarning("settings: kept the unreadable %s as %s", qPrintable(filePath), qPrintable(aside));
  return true;
}

bool JsonSettingsStore::write() {
  lastWriteOk = false;
  const QString dir = QFileInfo(filePath).absolutePath();
  if (!QFileInfo::exists(dir)) {
    if (!QDir().mkpath(dir)) {
      qWarning("settings: cannot create %s", qPrintable(dir));
      return false;
    }
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  const FolderLock lock(dir);
  if (!lock.held()) {
    qWarning("settings: cannot lock %s: %s", qPrintable(dir), qPrintable(lock.problem()));
    return false;
  }

  // Another copy may have saved since this one read the file: its entries stay, and only the
  // ones changed here are written over them. Without a usable file this copy's whole view is written.
  const FileRead found = read();
  QJsonObject root;
  if (found.root) {
    root = *found.root;
    for (const QString& key : touched) {
      if (auto it = entries.constFind(key); it != entries.constEnd())
        root.insert(key, encode(*it));
      else
        root.remove(key);
    }
  } else {
    if (found.exists) {
      if (!fileUnusable) qWarning("settings: %s became unusable (%s)", qPrintable(filePath), qPrintable(found.problem));
      if (!moveCorruptFileAside()) return false;
    }
    root = unreadable;
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) root.insert(it.key(), encode(it.value()));
  }
  fileUnusable = false;

  const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
  // A file the next start would not read keeps the one it would.
  if (bytes.size() > maxFileBytes) {
    qWarning("settings: not writing %s: it would be over %lld MB", qPrintable(filePath), maxFileBytes / (1024 * 1024));
    return false;
  }
  if (const std::optional<QString> error = SafeFile::replace(filePath, bytes, kPrivateFile)) {
    qWarning("settings: cannot write %s: %s", qPrintable(filePath), qPrintable(*error));
    return false;
  }
  ++saveCount;
  lastWriteOk = true;
  return true;
}
