#pragma once
// A symbol of the panel's table standing alone in the DEX views: the headings' chart and post
// marks, the rows' chevrons.

#include "ui/Symbols.h"

#include <QPainter>
#include <QWidget>

class SymbolMark final : public QWidget {
public:
  SymbolMark(QString name, double size, QColor tint, QWidget* parent)
      : QWidget(parent), name(std::move(name)), size(size), tint(std::move(tint)) {
    setFixedSize(int(size) + 4, int(size) + 4);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

  void setSymbol(const QString& next) {
    if (next == name) return;
    name = next;
    update();
  }
  const QString& symbol() const { return name; }
  void setTint(const QColor& colour) {
    if (colour == tint) return;
    tint = colour;
    update();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    Symbols::draw(p, name, QRectF(rect()), size, tint);
  }

private:
  QString name;
  double size;
  QColor tint;
};
