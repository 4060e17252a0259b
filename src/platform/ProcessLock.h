#pragma once
// An exclusive lock that one process at a time holds under a name, in the user's private folder
// of local ports. The kernel drops it when the holder ends, however it ends, so a crashed holder
// leaves nothing to clean up; the lock file itself stays, since removing it would let two
// processes lock two different files of the same name.

#include <QString>

#include <memory>

class ProcessLock {
public:
  enum class Refusal { none, held, unavailable };

  // The lock, held until the object is destroyed; none when another process holds it (`held`) or
  // when no safe folder or lock file can be had (`unavailable`). Never waits.
  static std::unique_ptr<ProcessLock> take(const QString& name, Refusal* refusal = nullptr);

  ~ProcessLock();
  ProcessLock(const ProcessLock&) = delete;
  ProcessLock& operator=(const ProcessLock&) = delete;

  QString path() const { return file; }

private:
  ProcessLock(int fd, QString file) : fd(fd), file(std::move(file)) {}
  int fd;
  QString file;
};
