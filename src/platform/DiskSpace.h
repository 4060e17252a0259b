#pragma once
// The size of the file system that holds a path, for the overview's disk meter.

#include <QString>

#include <optional>

struct DiskSpace {
  double total = 0;  // bytes
  double free = 0;   // bytes an ordinary user may still write, without the root reserve
};

// None when the file system cannot be asked.
std::optional<DiskSpace> diskSpace(const QString& path);
