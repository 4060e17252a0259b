#pragma once
// One decoded archive report. Only what the app reads so far.

#include <QString>

struct XResult {
  struct Post {
    QString id;
    QString text;
    bool operator==(const Post&) const = default;
  };
};
