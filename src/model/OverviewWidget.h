/*
 * Gives each overview widget a fixed raw name, an editor title and an icon name, and turns raw
 * names back into widgets. The raw names do not depend on the interface language, unlike most
 * titles, so they suit stored layouts.
 */
#pragma once
// The four overview widgets and their layout (order and hidden set).

#include "platform/Translation.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

enum class OverviewWidget { meters, activity, calendar, music };

// `overviewWidget` searches this array, so a new widget must be added here as well as to the enum,
// or its raw name will not be recognised.
inline constexpr std::array<OverviewWidget, 4> allOverviewWidgets{OverviewWidget::meters, OverviewWidget::activity,
                                                                  OverviewWidget::calendar, OverviewWidget::music};

inline QString rawValue(OverviewWidget w) {
  switch (w) {
    case OverviewWidget::meters:
      return QStringLiteral("meters");
    case OverviewWidget::activity:
      return QStringLiteral("activity");
    case OverviewWidget::calendar:
      return QStringLiteral("calendar");
    case OverviewWidget::music:
      return QStringLiteral("music");
  }
  // Reached only by a value outside the enum; the switch has no default, so compilers can warn
  // about a missing case.
  return {};
}

inline std::optional<OverviewWidget> overviewWidget(const QString& raw) {
  // The match is exact: "music" gives the widget, "Music" gives none.
  for (OverviewWidget w : allOverviewWidgets)
    if (rawValue(w) == raw) return w;
  return std::nullopt;
}

// The title the editor lists a widget by; the music widget's is the same in every language.
inline QString title(OverviewWidget w) {
  switch (w) {
    case OverviewWidget::meters:
      return ::tr(QStringLiteral("Tools"));
    case OverviewWidget::activity:
      return ::tr(QStringLiteral("Activity"));
    case OverviewWidget::calendar:
      return ::tr(QStringLiteral("Calendar"));
    case OverviewWidget::music:
      return QStringLiteral("Music");
  }
  return {};
}

inline QString icon(OverviewWidget w) {
  switch (w) {
    case OverviewWidget::meters:
      return QStringLiteral("gauge.with.dots.needle.33percent");
    case OverviewWidget::activity:
      return QStringLiteral("square.grid.3x3");
    case OverviewWidget::calendar:
      return QStringLiteral("calendar");
    case OverviewWidget::music:
      return QStringLiteral("music.note");
  }
  return {};
}

// Lets `QSet` and `QHash` hold widgets. The cast to int selects Qt's integer overload; without it
// the call would come back to this function.
inline size_t qHash(OverviewWidget w, size_t seed = 0) {
  return ::qHash(int(w), seed);
}
