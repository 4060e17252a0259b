#pragma once
// Synthetic screen strips for the recogniser: text drawn centred on a plain background, or
// inside a window of another colour.

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

struct TextStrip {
  QString text;
  QString family = QStringLiteral("DejaVu Sans Mono");
  int pixelSize = 21;  // in points
  int weight = 500;    // QFont::Medium
  QColor ink = Qt::white;
  QColor paper = QColor::fromRgbF(0.098f, 0.098f, 0.098f);
  double scale = 2;                // pixels per point
  int width = 1120, height = 126;  // points
  double shift = 0;                // points the text's centre lies right of the strip's
  double drop = 0;                 // points the text's centre lies below the strip's
  // A window behind the text (points, from the top-left), in its own colour; none when empty.
  QRectF window{};
  QColor windowPaper{};

  QImage render() const;
  // Where `part` of the text lies in the strip, in points from the top-left.
  QRectF place(const QString& part) const;
};
