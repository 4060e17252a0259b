#pragma once
// Places where a save meets a full disk, for tests that check an old file survives one.
//
// TinyDisk mounts a tmpfs of a few KB for one test; mounting needs root, and where it is refused
// `mounted()` is false and `reason()` says why. FileSizeLimit fails every write that would grow
// a file past a size, the way a full disk fails it, and runs anywhere.

#include <QString>
#include <QTemporaryDir>

#include <sys/resource.h>

class TinyDisk {
public:
  explicit TinyDisk(qint64 bytes);
  ~TinyDisk();
  TinyDisk(const TinyDisk&) = delete;
  TinyDisk& operator=(const TinyDisk&) = delete;

  bool mounted() const { return isMounted; }
  const QString& reason() const { return why; }
  QString path() const { return dir.path(); }

  // Fills the disk, then frees `bytes` of it again (whole pages).
  bool leaveFree(qint64 bytes);
  qint64 freeBytes() const;

private:
  QTemporaryDir dir;
  bool isMounted = false;
  QString why;
};

class FileSizeLimit {
public:
  explicit FileSizeLimit(qint64 bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  rlimit old{};
  void (*oldHandler)(int) = nullptr;
};
