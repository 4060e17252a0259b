#include "scanner/ScannerWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ScannerWidgets {

QFont pixels(double size, QFont::Weight weight) {
  QFont f;
  f.setPixelSize(int(size));
  f.setWeight(weight);
  return f;
}

QFont caption() { return pixels(11); }

QLabel* text(const QString& value, const QFont& font, const QColor& color, bool wrap, QWidget* parent) {
  auto* label = new QLabel(value, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(wrap);
  // Inside a button a label would take the button's text role and colour.
  label->setForegroundRole(QPalette::WindowText);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  return label;
}

QLabel* picture(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// An outside title never becomes a mnemonic.
QPushButton* flat(const QString& title, const QFont& font, const QColor& color, QWidget* parent) {
  auto* button = new QPushButton(QString(title).replace(u'&', QStringLiteral("&&")), parent);
  button->setFlat(true);
  button->setFont(font);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; text-align: left; color: %1; }"
                                       "QPushButton:disabled { color: %2; }")
                            .arg(color.name(), QColor(0x6E, 0x6E, 0x73).name()));
  button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  return button;
}

QVBoxLayout* column(QWidget* box, int spacing) {
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  return layout;
}

QHBoxLayout* row(QWidget* box) {
  auto* layout = box ? new QHBoxLayout(box) : new QHBoxLayout;
  layout->setContentsMargins(0, 0, 0, 0);
  return layout;
}

}  // namespace ScannerWidgets
