/*
 * Keeps the overview's widgets in a chosen order with a set of hidden ones, and converts both to
 * and from raw strings. The constructor repairs whatever strings it gets, so the order ends up
 * holding each widget once. move and toggle keep that, and toggle also leaves at least one widget
 * visible.
 */
#pragma once

#include "model/OverviewWidget.h"

struct WidgetLayout {
  QList<OverviewWidget> order;  // every widget exactly once, display order
  QSet<OverviewWidget> hidden;

  explicit WidgetLayout(const QStringList& orderRaw = {}, const QStringList& hiddenRaw = {}) {
    auto add = [this](OverviewWidget w) {
      if (!order.contains(w)) order << w;
    };
    // Unknown names are dropped and repeats ignored; widgets missing from the saved order follow
    // in allOverviewWidgets order.
    for (const QString& raw : orderRaw)
      if (auto w = overviewWidget(raw)) add(*w);
    for (OverviewWidget w : allOverviewWidgets) add(w);
    for (const QString& raw : hiddenRaw)
      if (auto w = overviewWidget(raw)) hidden.insert(*w);
    // The overview never goes blank.
    if (hidden.size() == int(allOverviewWidgets.size())) hidden.remove(OverviewWidget::meters);
  }

  QList<OverviewWidget> visible() const {
    QList<OverviewWidget> out;
    for (OverviewWidget w : order)
      if (!hidden.contains(w)) out << w;
    return out;
  }

  void move(OverviewWidget w, qsizetype offset) {
    const qsizetype at = order.indexOf(w);
    const qsizetype to = at + offset;
    if (at < 0 || to < 0 || to >= order.size()) return;
    order.swapItemsAt(at, to);
  }

  void toggle(OverviewWidget w) {
    // Hiding the last visible widget does nothing.
    if (hidden.contains(w))
      hidden.remove(w);
    else if (visible().size() > 1)
      hidden.insert(w);
  }

  QStringList orderRaw() const {
    QStringList out;
    for (OverviewWidget w : order) out << rawValue(w);
    return out;
  }
  QStringList hiddenRaw() const {
    QStringList out;
    // Walks the order, not the set, whose iteration order is unspecified.
    for (OverviewWidget w : order)
      if (hidden.contains(w)) out << rawValue(w);
    return out;
  }

  bool operator==(const WidgetLayout&) const = default;
};
