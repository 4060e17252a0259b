#include "platform/DiskSpace.h"

#include <sys/statvfs.h>

std::optional<DiskSpace> diskSpace(const QString& path) {
  struct statvfs info {};
  if (::statvfs(path.toLocal8Bit().constData(), &info) != 0) return std::nullopt;
  // Block counts are in fragment-size units.
  const double unit = double(info.f_frsize ? info.f_frsize : info.f_bsize);
  return DiskSpace{double(info.f_blocks) * unit, double(info.f_bavail) * unit};
}
