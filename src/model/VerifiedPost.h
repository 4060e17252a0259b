#pragma once
// A post read from the public X reader and checked to be written by its handle.

#include "model/PublicX.h"
#include "model/XResult.h"

struct VerifiedPost {
  PublicX::Profile author;
  XResult::Post post;
  bool operator==(const VerifiedPost&) const = default;

  // The entry as one of `handle`'s own posts, with its author (PublicX::attributed);
  // PublicX::Problem::invalid otherwise. `now` bounds the post's date.
  static VerifiedPost make(const PublicX::Entry& entry, const QString& handle, Date now);
};
