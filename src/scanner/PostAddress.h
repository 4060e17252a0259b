#pragma once
// A contract address found in posts, with the posts that name it.

#include "model/XResult.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

struct PostAddress {
  QString address;  // "0x" and the 40 digits as first written
  QList<XResult::Post> sources;
  bool operator==(const PostAddress&) const = default;

  // The record's identity in lists: the address in lower case.
  QString id() const { return address.toLower(); }

  // Every standalone 0x address of the text, in order, each once whatever its letter case.
  static QStringList extract(QStringView text);
  // The addresses of the posts, first seen first; a post id met again is skipped.
  static QList<PostAddress> collect(const QList<XResult::Post>& posts);
};
