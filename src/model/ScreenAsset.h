#pragma once
// A token or video link found on screen, with where it lies, and the finder and the recogniser
// that every screen-reading feature shares. Rectangles are in the global screen space: points,
// origin at the bottom-left of the primary screen, y up.

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringView>

#include <optional>

class QImage;
class TextRecognizer;

struct ScreenAsset {
  QString value;  // an address as written, "$" and the upper-cased symbol, or a canonical video link
  QRectF rect;

  bool operator==(const ScreenAsset&) const = default;

  // One find in a text: its UTF-16 range and its value.
  struct Found {
    qsizetype start;
    qsizetype length;
    QString value;
    bool operator==(const Found&) const = default;
  };

  // The tokens of `text`, in text order, each as often as it is written. Texts over 2048 UTF-8
  // bytes give none. An address that runs on into more hex digits, or any address in a text that
  // holds a 64-digit hash (whole or broken by white space), is no address.
  static QList<Found> values(QStringView text);
  // Whether the text, white space taken out, holds "0x" and 64 hex digits; a pattern that cannot
  // run counts as holding one.
  static bool holdsLongHash(QStringView text);

  // The strip captured around `around`: at most 1160 by 126, centred where it fits, pushed inside
  // `in`; only the origin is rounded (down).
  static QRectF crop(QPointF around, QRectF in);

  // The token (with `dex`) or video link (with `video`) recognised in `image`, which shows `area`
  // exactly, nearest `point`; none when nothing qualifies. Each region of the image is read dark on
  // light, whatever its own colours. An address read in mixed case counts only when its checksum
  // holds; one in a single case only when the line's reading and hex-only re-reads of its box at
  // other scales all agree, or differ at a glyph or two that the line's other glyphs settle, so
  // that a misread rarely names another token. What the recogniser
  // reads is checked so; typed, pasted and dropped text is not. Blocks the calling thread for
  // the recognition: never call it on the main thread. Throws the recogniser's failure when it
  // cannot run.
  static std::optional<ScreenAsset> recognize(TextRecognizer& engine, const QImage& image, QRectF area, QPointF point,
                                              bool dex = true, bool video = false);
};
