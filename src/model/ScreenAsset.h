#pragma once
// A token found in a piece of screen text. Reading the screen and recognising text belong to
// the hover reader; the finder that turns text into token values is shared with the post reader.

#include <QList>
#include <QString>
#include <QStringView>

struct ScreenAsset {
  QString value;      // "$" and the upper-cased symbol, or the address as written
  qsizetype start;    // UTF-16 position in the text
  qsizetype length;

  bool operator==(const ScreenAsset&) const = default;

  // The token values in `text`, in text order. Texts over 2048 UTF-8 bytes give none. An address
  // runs into more hex digits, or a text holding a 64-digit hash, gives no address.
  static QList<ScreenAsset> values(QStringView text);
};
