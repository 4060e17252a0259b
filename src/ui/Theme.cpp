/*
 * Holds the palette as colours built on first use, with helpers that turn them into translucent
 * copies, style-sheet text, rounded shapes and fonts. Most colours pass from a hex value through
 * rgb() and hexColor() into a static that the accessor returns by reference; a few are given as
 * channel fractions or get an alpha from withAlpha(). Callers share those objects, while
 * withAlpha() and css() return new values and leave the palette unchanged.
 */
#include "ui/Theme.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cmath>

// For 0x5EB2FF the bytes are 94, 178 and 255, giving about 0.369, 0.698 and 1.
RGB rgb(qint64 v) {
  return RGB{double(v >> 16) / 255.0, double((v >> 8) & 0xFF) / 255.0, double(v & 0xFF) / 255.0};
}

QColor hexColor(qint64 v) {
  const RGB c = rgb(v);
  return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), 1.0f);
}

// The static is built at the first call and lives until the process ends, so the reference can be
// kept, and no colour depends on the order in which source files initialise their globals. The
// accessors below follow the same pattern.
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
const QColor& mint() {
  static const QColor c = hexColor(0x66D4CF);
  return c;
}
const QColor& orange() {
  static const QColor c = hexColor(0xFF9F0A);
  return c;
}
const QColor& pink() {
  static const QColor c = hexColor(0xFF375F);
  return c;
}
const QColor& blue() {
  static const QColor c = hexColor(0x0A84FF);
  return c;
}
const QColor& primaryFill() {
  static const QColor c = hexColor(0x007BFE);
  return c;
}
const QColor& placeholder() {
  static const QColor c = hexColor(0xA2A2A2);
  return c;
}
const QColor& footerSymbol() {
  static const QColor c = hexColor(0xC4C4C4);
  return c;
}
const QColor& rowDetail() {
  static const QColor c = hexColor(0x919190);
  return c;
}
const QColor& stripFill() {
  static const QColor c = hexColor(0x141516);
  return c;
}
const QColor& iconTop() {
  static const QColor c = hexColor(0x4A4A4E);
  return c;
}
const QColor& iconBottom() {
  static const QColor c = hexColor(0x2C2C2E);
  return c;
}
const QColor& iconLetter() {
  static const QColor c = hexColor(0xD8D8DC);
  return c;
}
const QColor& ownIconTop() {
  static const QColor c = hexColor(0x3A3A3E);
  return c;
}
const QColor& knobDisabled() {
  static const QColor c = hexColor(0x9A9A9E);
  return c;
}
const QColor& scannerShortcut() {
  static const QColor c = hexColor(0xC4A4FF);
  return c;
}
const QColor& textDisabled() {
  static const QColor c = hexColor(0x6E6E73);
  return c;
}
const QColor& gain() {
  static const QColor c = hexColor(0x47DEB2);
  return c;
}
const QColor& loss() {
  static const QColor c = hexColor(0xFF647E);
  return c;
}
const QColor& chartGrid() {
  static const QColor c = hexColor(0x262629);
  return c;
}
const QColor& dropTabFill() {
  static const QColor c = hexColor(0x142B28);
  return c;
}
const QColor& dropTabHotFill() {
  static const QColor c = hexColor(0x80F5CF);
  return c;
}
const QColor& dropTabInk() {
  static const QColor c = hexColor(0x85F4D0);
  return c;
}
const QColor& dropTabHotInk() {
  static const QColor c = hexColor(0x0F2923);
  return c;
}
const QColor& dropTabBorder() {
  static const QColor c = hexColor(0x70E8C7);
  return c;
}
const QColor& dropBoxFill() {
  static const QColor c = hexColor(0x101012);
  return c;
}
const QColor& dropBoxBorder() {
  static const QColor c = hexColor(0x404046);
  return c;
}
const QColor& submitIdle() {
  static const QColor c = hexColor(0x626267);
  return c;
}
const QColor& videoRed() {
  static const QColor c = hexColor(0xFF2336);
  return c;
}
const QColor& lensFill() {
  static const QColor c = QColor::fromRgbF(0.075f, 0.075f, 0.075f);
  return c;
}
const QColor& pillFill() {
  static const QColor c = QColor::fromRgbF(0.075f, 0.075f, 0.075f);
  return c;
}
const QColor& pillHotFill() {
  static const QColor c = QColor::fromRgbF(0.16f, 0.16f, 0.16f);
  return c;
}
const QColor& playerGround() {
  static const QColor c = hexColor(0x000000);
  return c;
}
const QColor& playerBar() {
  static const QColor c = withAlpha(hexColor(0x000000), 150 / 255.0);
  return c;
}
const QColor& playerGroove() {
  static const QColor c = withAlpha(hexColor(0xFFFFFF), 60 / 255.0);
  return c;
}
const QColor& musicGlowStart() {
  static const QColor c = hexColor(0x242439);
  return c;
}
const QColor& musicGlowMiddle() {
  static const QColor c = hexColor(0x79513E);
  return c;
}
const QColor& musicGlowEnd() {
  static const QColor c = hexColor(0x2A354E);
  return c;
}
const QColor& musicKeysIdle() {
  static const QColor c = hexColor(0x929292);
  return c;
}
const QColor& focusRing() {
  static const QColor c = hexColor(0xED733E);
  return c;
}
const QColor& batteryRing() {
  static const QColor c = hexColor(0xEAE946);
  return c;
}
const QColor& cardGround() {
  static const QColor c = hexColor(0x151515);
  return c;
}
const QColor& cardOutline() {
  static const QColor c = withAlpha(hexColor(0xFFFFFF), 0.08);
  return c;
}
const QColor& heatmapText() {
  static const QColor c = hexColor(0x888888);
  return c;
}
const QColor& dateTileTop() {
  static const QColor c = hexColor(0x974769);
  return c;
}
const QColor& dateTileBottom() {
  static const QColor c = hexColor(0x301A33);
  return c;
}
// Both sets are built at the first call, whichever side is asked for, and the returned reference
// stays valid.
const PreviewColours& previewColours(bool right) {
  static const PreviewColours left{{hexColor(0x004394), hexColor(0x3145B7), hexColor(0x9574EF), hexColor(0xBD59ED)},
                                   withAlpha(hexColor(0xB4A0FF), 0.83),
                                   withAlpha(hexColor(0xBAA6FF), 0)};
  static const PreviewColours rightSide{
      {hexColor(0xCD296A), hexColor(0xEB48A6), hexColor(0xFF8AC3), hexColor(0xFF6D84)},
      withAlpha(hexColor(0xFFB6D0), 0.83),
      withAlpha(hexColor(0xFF9EC8), 0)};
  return right ? rightSide : left;
}

// Takes its colour by value, so the caller's stays as it was. The opacity replaces the alpha
// instead of multiplying it: playerBar() at 1 becomes opaque black, while css() scales the alpha a
// colour already has.
QColor withAlpha(QColor c, double opacity) {
  c.setAlphaF(float(opacity));
  return c;
}

QString css(const QColor& c, double opacity) {
  // The sheet reads a fourth value up to 1 as a fraction and a larger one as 8-bit alpha.
  QString alpha;
  // White at 0.22 becomes "rgba(255, 255, 255, 0.22)", and an opaque colour at full opacity its
  // plain hex name. A translucent colour at full opacity gives its 8-bit alpha, such as 150, but
  // an alpha of 1 would read as fully opaque, so 0 and 1 are written as fractions: 1 becomes about
  // 0.00402.
  if (opacity != 1)
    alpha = QString::number(c.alphaF() * opacity);
  else if (c.alpha() == 255)
    return c.name();
  else
    alpha = c.alpha() > 1 ? QString::number(c.alpha()) : QString::number(c.alpha() / 255.0 + 0.0001);
  return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}

QPainterPath curve(const QRectF& rect) {
  QPainterPath path;
  // The radius is capped at half the shorter side: a box of 60 by 20 gets 10 instead of 14.
  const double r = std::min({curveRadius, rect.width() / 2, rect.height() / 2});
  path.addRoundedRect(rect, r, r);
  return path;
}

void paintCard(QPainter& p, const QRectF& box, const QColor& fill) {
  // Antialiasing stays switched on in the caller's painter, as there is no save and restore.
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(curve(box), fill);
}

QPainterPath capsule(const QRectF& rect) {
  QPainterPath path;
  // Half the shorter side rounds the short ends fully: 100 by 34 gives a radius of 17, and a
  // square becomes a circle.
  const double r = std::min(rect.width(), rect.height()) / 2;
  path.addRoundedRect(rect, r, r);
  return path;
}

QFont uiFont(double pixels, QFont::Weight weight) {
  // The family is looked up once, so a later change of the system font is not picked up; a
  // QGuiApplication must exist by then.
  static const QString family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  QFont font(family);
  if (pixels == std::floor(pixels)) {
    font.setPixelSize(int(pixels));
  } else {
    // Qt takes whole pixel sizes only; a point size made from the screen's own DPI lands on the
    // same fractional pixel size.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With 96 DPI, 10.5 pixels become 7.875 points, which Qt turns back into 10.5 pixels. The same
    // 96 stands in when there is no primary screen.
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    font.setPointSizeF(pixels * 72.0 / dpi);
  }
  font.setWeight(weight);
  return font;
}
