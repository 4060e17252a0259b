/*
 * Opens a lock file in the folder LocalPort gives, checks it and takes a non-blocking flock on it;
 * the returned object owns the descriptor, and closing that drops the lock.
 */
#include "platform/ProcessLock.h"

#include "platform/LocalPort.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

std::unique_ptr<ProcessLock> ProcessLock::take(const QString& name, Refusal* refusal) {
  auto refuse = [refusal](Refusal why) {
    if (refusal) *refusal = why;
    return nullptr;
  };
  if (name.isEmpty() || name.contains(u'/') || name == u"." || name == u"..") return refuse(Refusal::unavailable);
  const std::optional<QString> folder = LocalPort::folder(true);
  if (!folder) return refuse(Refusal::unavailable);
  const QString path = *folder + u'/' + name;
  // Close-on-exec: programs the app starts must not inherit the lock and outlive it holding it.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return refuse(Refusal::unavailable);
  struct stat st {};
  // Asked of the open descriptor, not the path, so the file checked is the one locked.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
    ::close(fd);
    return refuse(Refusal::unavailable);
  }
  int locked;
  do {
    // The lock belongs to this opening of the file, so a second take of a held name is refused
    // even within one process.
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    // Read before close, which may overwrite errno.
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return refuse(held ? Refusal::held : Refusal::unavailable);
  }
  if (refusal) *refusal = Refusal::none;
  return std::unique_ptr<ProcessLock>(new ProcessLock(fd, path));
}

ProcessLock::~ProcessLock() {
  ::close(fd);
}
