#pragma once
// The two paid X readers, and the account record and feed they return. The records' fields come
// with the readers; the scanner core only holds them.

enum class XReader { get, twitter };

struct XReaderAbout {
  bool operator==(const XReaderAbout&) const = default;
};

struct XReaderFeed {
  bool operator==(const XReaderFeed&) const = default;
};
