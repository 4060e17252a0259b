#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<SafeFile::SyncCall> syncCall{&::fsync};

constexpr std::chrono::minutes leftoverAge{10};

QString errnoText(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

// A file system that cannot sync at all (EINVAL) has nothing more to give.
std::optional<QString> sync(int fd) {
  if (syncCall.load()(fd) == 0 || errno == EINVAL) return std::nullopt;
  return errnoText(errno);
}

std::optional<QString> syncFolder(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errnoText(errno);
  std::optional<QString> error = sync(fd);
  ::close(fd);
  return error;
}

// Past QSaveFile's buffer: its flush loses errno on a short write and says "Unknown error".
std::optional<QString> writeAll(int fd, const QByteArray& bytes) {
  const char* at = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, at, size_t(left));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errnoText(errno);
    if (n == 0) return errnoText(ENOSPC);
    at += n;
    left -= n;
  }
  return std::nullopt;
}

// The six letters or digits QSaveFile puts after "<name>.".
bool temporaryName(QStringView name, QStringView of) {
  if (name.size() != of.size() + 7 || !name.startsWith(of) || name[of.size()] != u'.') return false;
  for (QChar c : name.mid(of.size() + 1))
    if (c.unicode() > 0x7f || !c.isLetterOrNumber()) return false;
  return true;
}

}  // namespace

namespace SafeFile {

std::optional<QString> replace(const QString& path, const QByteArray& bytes,
                               std::optional<QFileDevice::Permissions> permissions) {
  // QSaveFile's commit() ignores a write that fails as the file closes, which on a full disk is
  // where Qt's buffer meets the disk, and renames the cut file over the good one. So every byte
  // is written and synced first, while a failure still discards the temporary file.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  if (permissions && !file.setPermissions(*permissions)) return file.errorString();
  if (std::optional<QString> error = writeAll(file.handle(), bytes)) return error;
  if (std::optional<QString> error = sync(file.handle())) return error;
  if (!file.commit()) return file.errorString();
  // The rename reaches the disk only with its folder.
  const QString written = QFileInfo(path).canonicalFilePath();
  return syncFolder(QFileInfo(written.isEmpty() ? path : written).absolutePath());
}

void removeLeftovers(const QString& path, Date now) {
  const QFileInfo target(path);
  const QString name = target.fileName();
  const QDir folder = target.absoluteDir();
  const Date before = now - leftoverAge;
  for (const QString& entry :
       folder.entryList({name + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System)) {
    if (!temporaryName(entry, name)) continue;
    const QByteArray at = QFile::encodeName(folder.filePath(entry));
    struct stat s {};
    if (::lstat(at.constData(), &s) != 0 || !S_ISREG(s.st_mode) || s.st_uid != ::geteuid()) continue;
    const Date changed = Date(std::chrono::duration_cast<Date::duration>(std::chrono::seconds(s.st_mtim.tv_sec) +
                                                                         std::chrono::nanoseconds(s.st_mtim.tv_nsec)));
    if (changed < before) ::unlink(at.constData());
  }
}

SyncCall setSyncCall(SyncCall call) {
  return syncCall.exchange(call);
}

}  // namespace SafeFile
