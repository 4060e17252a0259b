#pragma once
// The small widgets every scanner view is laid out from: fonts in pixels, plain-text labels and
// borderless text buttons, so that no outside text is ever read as markup or a mnemonic.

#include <QColor>
#include <QFont>
#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace ScannerWidgets {

// The platform's standard orange and mint.
inline const QColor orange{0xFF, 0x9F, 0x0A};
inline const QColor mint{0x66, 0xD4, 0xCF};

QFont pixels(double size, QFont::Weight weight = QFont::Normal);
QFont caption();
QLabel* text(const QString& value, const QFont& font, const QColor& color, bool wrap, QWidget* parent);
// A label for a symbol; plain text like every other label.
QLabel* picture(QWidget* parent);
QPushButton* flat(const QString& title, const QFont& font, const QColor& color, QWidget* parent);
// A column on `box`, or a row (on `box` when given), without margins.
QVBoxLayout* column(QWidget* box, int spacing);
QHBoxLayout* row(QWidget* box = nullptr);

}  // namespace ScannerWidgets
