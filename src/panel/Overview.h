#pragma once
// The Pulse page: a header with the edit, video and DEX buttons, then the overview widgets in the
// user's order (the meters, the activity heatmap, the agenda and the music card), or the widget
// editor in their place. The decisions are plain functions of `overview`; the widgets are built
// once and updated in place.

#include "model/OverviewWidget.h"
#include "model/WidgetLayout.h"
#include "platform/Clock.h"
#include "ui/PageView.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class ClampedText;
class Deck;
class Model;
class QAbstractButton;
class QLabel;
class QVBoxLayout;
class SoftButton;
class Toggle;

namespace overview {

// The header's edit button: its symbol and colour follow the edit mode; the label is the same in both.
QString editSymbol(bool editing);
QString editLabel();
// Space above a widget: 13 points above the first one shown, 18 above every later one.
int topPadding(qsizetype index);
// The edit button: on while editing ends the mode through the model's refresh, else starts it.
void toggleEditing(Model& m);

// One ring meter: its symbol, value (a percentage, none: "—" on the bare track), ring colour
// and help text, which is also its accessible name.
struct Meter {
  QString symbol;
  std::optional<qint64> value;
  QColor ring;
  QString help;
};
std::array<Meter, 3> meters(const Model& m);
// Remaining focus seconds as a percentage of the 1500 s run, truncated toward zero.
qint64 focusPercent(qint64 seconds);
QString valueLabel(std::optional<qint64> value);
// The share of the circle the arc covers, 0 to 1.
double arcFraction(std::optional<qint64> value);
// Each meter's click: the focus meter starts or pauses the timer, the others open Tools.
void pressMeter(Model& m, int index);

// The activity heatmap: 22 weeks of 7 days, the current week last, rows from the locale's first
// weekday. `opacity` 0 is a day without activity (drawn `chip`), else white at that opacity.
struct Heatmap {
  static constexpr int cells = 154;
  std::array<Date, cells> days;
  std::array<double, cells> opacity;
  QStringList weekdays;  // seven, empty but on Monday, Wednesday and Friday
  QStringList months;    // the first days of columns 0, 4, 8, 12, 17 and 21
  QString help;
};
Heatmap heatmap(const QHash<QString, qint64>& today, Date now, bool tracking, const QString& locale);
double cellOpacity(qint64 seconds);

// The agenda card: the date tile (the clock of the page) and the next three events.
struct Agenda {
  QString date;     // day and abbreviated month, in the locale's order
  QString weekday;  // full name
  QString count;    // "Events N", or "Calendar" while the events are not read
  QStringList lines;
  std::optional<QString> status;  // the status button, as stored (already translated)
};
Agenda agenda(const Model& m, const QString& locale);

// One row of the widget editor.
struct EditorRow {
  OverviewWidget widget;
  QString icon, title;
  bool shown;
  bool canMoveUp, canMoveDown;
  bool switchEnabled;          // off only for the last widget shown
  QString upLabel, downLabel;  // "Move up · Calendar": no two rows share a label
};
QList<EditorRow> editorRows(const WidgetLayout& layout);
void move(Model& m, OverviewWidget w, qsizetype offset);
// The switch: a value that differs from the widget's state toggles it; the same value does nothing.
void setShown(Model& m, OverviewWidget w, bool shown);
void resetLayout(Model& m);

}  // namespace overview

class OverviewPage final : public PageView {
  Q_OBJECT
public:
  OverviewPage(Deck& deck, QWidget* parent);
  void render() override;

  QAbstractButton* edit;
  QAbstractButton* video;
  QAbstractButton* dex;
  std::array<QAbstractButton*, 3> meters;
  QAbstractButton* heatmap;
  QAbstractButton* status;  // the agenda's status button
  QLabel* date;
  QLabel* weekday;
  QLabel* count;
  std::array<ClampedText*, 3> events;
  // The widgets' holders by widget, in the body's current order.
  QHash<OverviewWidget, QWidget*> widgets;
  // The editor's rows by widget.
  struct Row {
    QWidget* row;
    QLabel* icon;
    QAbstractButton* up;
    QAbstractButton* down;
    Toggle* shown;
  };
  QHash<OverviewWidget, Row> rows;
  QAbstractButton* reset;
  SoftButton* save;

private:
  void arrange(QVBoxLayout* into, const QList<OverviewWidget>& order, QHash<OverviewWidget, QWidget*>& from);
  Deck& deck;
  QWidget* body;
  QWidget* editor;
  QVBoxLayout* bodyLayout;
  QVBoxLayout* editorLayout;
  QList<OverviewWidget> bodyOrder, editorOrder;
  QHash<OverviewWidget, QWidget*> editorRowsByWidget;
  QString heatmapKey;
  QHash<QString, qint64> heatmapDays;
};
