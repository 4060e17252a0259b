#pragma once
// The symbols the panel names ("pin.fill", "chevron.right", ...) drawn from the bundled
// bootstrap icons, tinted to the theme. One table maps each name to its icon.

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QPainter;
class QRectF;

namespace Symbols {
// The resource files of a symbol, drawn in order one over the other; empty for an unknown name.
QStringList resources(const QString& symbol);
// Every symbol name of the table.
QStringList names();

// The symbol in a square of `size` points, filled with `tint`, rendered for `ratio` device
// pixels per point. Cached; a name outside the table gives a null pixmap.
QPixmap pixmap(const QString& symbol, double size, const QColor& tint, qreal ratio);
// Draws the symbol centred in `box`, turned by `degrees` about its centre.
void draw(QPainter& p, const QString& symbol, const QRectF& box, double size, const QColor& tint, double degrees = 0);
}  // namespace Symbols
