#pragma once
// A post read from the public X reader and checked to be written by its handle.

#include "model/XResult.h"

struct VerifiedPost {
  struct Author {
    QString screen_name;
    bool operator==(const Author&) const = default;
  };
  Author author;
  XResult::Post post;
  bool operator==(const VerifiedPost&) const = default;
};
