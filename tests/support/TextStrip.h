#pragma once
// Synthetic screen strips for the recogniser: text drawn centred on a plain background.

#include <QColor>
#include <QImage>
#include <QString>

struct TextStrip {
  QString text;
  QString family = QStringLiteral("DejaVu Sans Mono");
  int pixelSize = 21;  // in points
  int weight = 500;    // QFont::Medium
  QColor ink = Qt::white;
  QColor paper = QColor::fromRgbF(0.098f, 0.098f, 0.098f);
  double scale = 2;  // pixels per point
  int width = 1120, height = 126;  // points

  QImage render() const;
};
