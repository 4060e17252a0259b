#pragma once
// A post read from the public X reader and checked to be written by its handle.

#include "model/PublicX.h"
#include "model/XResult.h"

struct VerifiedPost {
  struct Author {
    QString screen_name;
    bool operator==(const Author&) const = default;
  };
  Author author;
  XResult::Post post;
  bool operator==(const VerifiedPost&) const = default;

  // The entry as a post by `handle` (compared without letter case); PublicX::Problem::invalid
  // for a tombstone, a repost, an entry without an ID or author, or another author.
  static VerifiedPost make(const PublicX::Entry& entry, const QString& handle);
};
