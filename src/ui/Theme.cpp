#include "ui/Theme.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

RGB rgb(qint64 v) {
  return RGB{double(v >> 16) / 255.0, double((v >> 8) & 0xFF) / 255.0, double(v & 0xFF) / 255.0};
}

QColor hexColor(qint64 v) {
  const RGB c = rgb(v);
  return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), 1.0f);
}

const QColor& ink() {
  static const QColor c = hexColor(0x000000);
  return c;
}
const QColor& paper() {
  static const QColor c = hexColor(0xFFFFFF);
  return c;
}
const QColor& fade() {
  static const QColor c = hexColor(0xABABAF);
  return c;
}
const QColor& ember() {
  static const QColor c = hexColor(0x5EB2FF);
  return c;
}
const QColor& tile() {
  static const QColor c = hexColor(0x1A1A1C);
  return c;
}
const QColor& chip() {
  static const QColor c = hexColor(0x323232);
  return c;
}

QPainterPath curve(const QRectF& rect) {
  QPainterPath path;
  const double r = std::min({curveRadius, rect.width() / 2, rect.height() / 2});
  path.addRoundedRect(rect, r, r);
  return path;
}

QPainterPath capsule(const QRectF& rect) {
  QPainterPath path;
  const double r = std::min(rect.width(), rect.height()) / 2;
  path.addRoundedRect(rect, r, r);
  return path;
}

QFont uiFont(double pixels, QFont::Weight weight) {
  static const QString family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  QFont font(family);
  if (pixels == std::floor(pixels)) {
    font.setPixelSize(int(pixels));
  } else {
    // Qt takes whole pixel sizes only; a point size made from the screen's own DPI lands on the
    // same fractional pixel size.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    font.setPointSizeF(pixels * 72.0 / dpi);
  }
  font.setWeight(weight);
  return font;
}
