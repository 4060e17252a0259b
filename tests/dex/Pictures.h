#pragma once
// Picture files made in the test: Qt's own writers for PNG, JPEG, WebP and BMP, a JPEG with an
// EXIF orientation added by hand, a two-frame GIF (Qt writes none) and an SVG.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

#include <vector>

namespace pictures {

inline QByteArray encode(const QImage& image, const char* format, int quality = -1) {
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format, quality);
  return out;
}

// Left half red, right half blue: which way a picture was turned shows in its corners.
inline QImage halves(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, x < w / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
  return image;
}

inline QByteArray png(int w, int h) {
  // One bit a pixel keeps large pictures small in memory and on the wire.
  QImage image(w, h, QImage::Format_Mono);
  image.fill(1);
  return encode(image, "PNG");
}

// A JPEG whose EXIF orientation says "turn 90 degrees clockwise to show".
inline QByteArray jpegTurned(const QImage& image) {
  const QByteArray plain = encode(image, "JPEG", 95);
  QByteArray tiff("MM\0*\0\0\0\x08", 8);
  tiff += QByteArray("\0\x01", 2);                               // one entry
  tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01\0\x06\0\0", 12);  // Orientation, SHORT, 1, value 6
  tiff += QByteArray("\0\0\0\0", 4);                             // no next IFD
  const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
  const int length = int(payload.size()) + 2;
  QByteArray segment("\xFF\xE1", 2);
  segment += char(length >> 8);
  segment += char(length & 0xFF);
  segment += payload;
  return plain.left(2) + segment + plain.mid(2);
}

// An animated 8x8 GIF: a red frame, then a blue one.
inline QByteArray gifTwoFrames() {
  QByteArray out("GIF89a", 6);
  auto word = [&out](int v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
  };
  word(8);
  word(8);
  out += char(0x80);  // a global table of two colours
  out += char(0);
  out += char(0);
  out += QByteArray("\xFF\x00\x00\x00\x00\xFF", 6);
  out += QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  for (int colour : {0, 1}) {
    out += QByteArray("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8);  // 0.1 s a frame
    out += char(0x2C);
    word(0);
    word(0);
    word(8);
    word(8);
    out += char(0);
    // LZW with three-bit codes, reset after every two pixels so the code width never grows.
    out += char(2);
    std::vector<int> codes{4};
    for (int i = 0; i < 64; ++i) {
      codes.push_back(colour);
      if (i % 2 == 1) codes.push_back(4);
    }
    codes.push_back(5);
    QByteArray data;
    int bits = 0, used = 0;
    for (int c : codes) {
      bits |= c << used;
      used += 3;
      while (used >= 8) {
        data += char(bits & 0xFF);
        bits >>= 8;
        used -= 8;
      }
    }
    if (used > 0) data += char(bits & 0xFF);
    for (qsizetype at = 0; at < data.size(); at += 255) {
      const QByteArray block = data.mid(at, 255);
      out += char(block.size());
      out += block;
    }
    out += char(0);
  }
  out += char(0x3B);
  return out;
}

inline QByteArray svg() {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><rect width="64" height="64" fill="red"/></svg>)";
}

}  // namespace pictures
