/*
 * Makes writes fail for lack of room, either on a small tmpfs that is filled and partly freed, or
 * through a process-wide limit on file size. Both are undone by their destructors.
 */
#include "support/TinyDisk.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

TinyDisk::TinyDisk(qint64 bytes) {
  if (!dir.isValid()) {
    why = QStringLiteral("no temporary folder");
    return;
  }
  const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
  if (::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) !=
      0) {
    why = QStringLiteral("cannot mount a tmpfs here: ") + QString::fromLocal8Bit(std::strerror(errno));
    return;
  }
  isMounted = true;
}

// The body runs before the members are destroyed, so the mount is detached by the time
// QTemporaryDir removes its folder.
TinyDisk::~TinyDisk() {
  // Lazily, so that a file a failed test left open cannot keep the mount.
  if (isMounted) ::umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH);
}

bool TinyDisk::leaveFree(qint64 bytes) {
  const QByteArray filler = QFile::encodeName(dir.path() + QStringLiteral("/filler"));
  const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const QByteArray page(4096, 'f');
  // A filler from an earlier call is extended, and its old size counts.
  off_t size = ::lseek(fd, 0, SEEK_END);
  for (;;) {
    const ssize_t n = ::write(fd, page.constData(), page.size());
    if (n <= 0) break;
    size += n;
  }
  // A write that stopped for another reason does not prove the disk full.
  const bool full = errno == ENOSPC;
  // A filler of 40960 bytes with 8192 asked is cut to 32768. An amount that is not whole pages can
  // free less than asked, which the check below reports as false.
  const bool ok = full && ::ftruncate(fd, std::max<off_t>(0, size - off_t(bytes))) == 0;
  ::close(fd);
  return ok && freeBytes() >= bytes;
}

qint64 TinyDisk::freeBytes() const {
  struct statvfs s {};
  if (::statvfs(QFile::encodeName(dir.path()).constData(), &s) != 0) return -1;
  return qint64(s.f_bavail) * qint64(s.f_frsize);
}

FileSizeLimit::FileSizeLimit(qint64 bytes) {
  // The kernel also sends SIGXFSZ, which would end the test; ignored, the write fails with EFBIG.
  oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ::getrlimit(RLIMIT_FSIZE, &old);
  // The hard limit stays as it was, so the destructor may raise the soft one again.
  rlimit limit = old;
  limit.rlim_cur = rlim_t(bytes);
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
}
