#pragma once
// The scroll views inside a view that would show a scroll bar other than the panel's slim one,
// comma-separated by class and the class of their parent; empty when there is none. The slim bar
// is 6 px wide and has no arrows; a view whose bar is always off shows none.

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWidget>

#include <string>

inline bool slimBar(const QScrollBar& bar) {
  QStyleOptionSlider option;
  option.initFrom(&bar);
  option.orientation = bar.orientation();
  option.minimum = 0;
  option.maximum = 100;
  option.pageStep = 10;
  option.rect = QRect(0, 0, bar.sizeHint().width(), 200);
  option.subControls = QStyle::SC_All;
  const QRect arrow = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, &bar);
  return bar.sizeHint().width() <= 6 && arrow.height() <= 0;
}

inline std::string stockScrollBars(const QWidget& root) {
  QStringList out;
  for (QAbstractScrollArea* area : root.findChildren<QAbstractScrollArea*>()) {
    const bool vertical = area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    const bool horizontal = area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    if ((vertical && !slimBar(*area->verticalScrollBar())) || horizontal)
      out << QString::fromLatin1(area->metaObject()->className()) + QStringLiteral(" in ") +
                 QString::fromLatin1(area->parentWidget() ? area->parentWidget()->metaObject()->className() : "-");
  }
  return out.join(QStringLiteral(", ")).toStdString();
}
