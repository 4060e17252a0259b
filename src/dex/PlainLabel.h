#pragma once
// The DEX views' one kind of text: plain (never rich), at a pixel size, wrapping unless asked not to.

#include <QLabel>

inline QLabel* plainLabel(const QString& text, int pixels, QWidget* parent, bool wrap = true) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(wrap);
  QFont font = label->font();
  font.setPixelSize(pixels);
  label->setFont(font);
  return label;
}
