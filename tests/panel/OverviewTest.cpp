/*
 * Checks the figures behind the overview page, then the page itself. The plain tests call the
 * overview functions directly and compare the returned values, so they need no widgets. The
 * OverviewPageTest cases show a demo panel, click its parts and read the effect from the model or
 * the stub app. The model is the state both sides share: after a change of page or layout the
 * cases settle the panel before they read the widgets again.
 */
#include "PanelFixture.h"
#include "model/DayKey.h"
#include "panel/Overview.h"
#include "panel/OverviewFeeds.h"
#include "ui/Controls.h"
#include "ui/SoftButton.h"

#include <QDateTime>
#include <QLayout>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// Takes wall-clock local time, the zone in which the heatmap test below turns its days back into
// dates. With no time given it is noon, far from both ends of the day.
Date localDate(int y, int mo, int d, int h = 12, int mi = 0) {
  const QDateTime t(QDate(y, mo, d), QTime(h, mi), Qt::LocalTime);
  return Date(std::chrono::milliseconds(t.toMSecsSinceEpoch()));
}

TEST(OverviewMeters, PercentagesLabelsAndArcs) {
  struct Case {
    // Whole percent of a 1500 second run, rounded down: 1485 / 15 is exactly 99, 1499 is still 99,
    // and 14 seconds come to 0.
    qint64 seconds, percent;
  } cases[] = {{1500, 100}, {1499, 99}, {1485, 99}, {15, 1}, {14, 0}, {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(overview::focusPercent(c.seconds), c.percent) << c.seconds;
  EXPECT_EQ(overview::valueLabel(73), "73%");
  EXPECT_EQ(overview::valueLabel(std::nullopt), QString(QChar(0x2014)));
  EXPECT_DOUBLE_EQ(overview::arcFraction(73), 0.73);
  // The arc stops at a full circle when the value passes 100; a missing value draws no arc, though
  // its label is a dash.
  EXPECT_DOUBLE_EQ(overview::arcFraction(150), 1);
  EXPECT_DOUBLE_EQ(overview::arcFraction(std::nullopt), 0);

  ModelFixture f;
  Model& m = f.make();
  const auto looks = overview::meters(m);
  EXPECT_EQ(looks[0].value, 100);  // idle at launch with a full run left
  EXPECT_EQ(looks[1].value, std::nullopt);
  EXPECT_EQ(looks[0].help, "Focus timer · click to start or pause");
  EXPECT_EQ(looks[2].help, "Disk used · click for network and tools");
  m.remaining = 0;
  EXPECT_EQ(overview::meters(m)[0].value, 0);
  overview::pressMeter(m, 0);  // a run that had ended starts a full one
  EXPECT_EQ(overview::meters(m)[0].value, 100);
  EXPECT_TRUE(m.finish->has_value());
  overview::pressMeter(m, 1);
  EXPECT_EQ(m.page.get(), Page::tools);
}

// One second of activity already lifts a cell to 0.38, and seconds / 18000 is added until 1 is
// reached: 9000 gives 0.38 + 0.5 = 0.88, 11160 gives 0.38 + 0.62 = 1. Zero stays at 0, so a barely
// active day still differs from an empty one.
TEST(OverviewHeatmap, CellOpacity) {
  struct Case {
    qint64 seconds;
    double opacity;
  } cases[] = {{0, 0}, {1, 0.38 + 1 / 18000.0}, {9000, 0.88}, {11160, 1}, {50000, 1}};
  for (const Case& c : cases) EXPECT_NEAR(overview::cellOpacity(c.seconds), c.opacity, 1e-9) << c.seconds;
}

TEST(OverviewHeatmap, WeeksStartOnTheLocalesFirstDay) {
  // Wednesday, 15 May 2024.
  const Date now = localDate(2024, 5, 15, 18, 30);
  // The two days get different amounts, so that today's cell cannot be mistaken for the day
  // before.
  QHash<QString, qint64> today{{dayKey(now), 9000}, {dayKey(localDate(2024, 5, 14)), 1}};
  struct Case {
    const char* locale;
    QStringList weekdays, months;
    QDate first;
    // Cells run down the columns, seven to a week, so 147 = 21 * 7 opens the last column. A
    // Wednesday is row 3 when weeks start on Sunday and row 2 when they start on Monday. Going 147
    // days back from 12 or 13 May gives 17 or 18 December.
    int todayCell;
  } cases[] = {
      {"en_US",
       {"", "M", "", "W", "", "F", ""},
       {"Dec", "Jan", "Feb", "Mar", "Apr", "May"},
       QDate(2023, 12, 17),
       147 + 3},
      {"de_DE",
       {"M", "", "M", "", "F", "", ""},
       {"Dez", "Jan", "Feb", "Mär", "Apr", "Mai"},
       QDate(2023, 12, 18),
       147 + 2},
  };
  for (const Case& c : cases) {
    const overview::Heatmap map = overview::heatmap(today, now, true, QString::fromLatin1(c.locale));
    EXPECT_EQ(map.weekdays, c.weekdays) << c.locale;
    EXPECT_EQ(map.months, c.months) << c.locale;
    const auto dateOf = [](Date d) {
      return QDateTime::fromMSecsSinceEpoch(
          std::chrono::duration_cast<std::chrono::milliseconds>(d.time_since_epoch()).count(), Qt::LocalTime);
    };
    EXPECT_EQ(dateOf(map.days[0]).date(), c.first) << c.locale;
    // Calendar days that keep the time of day, also across a clock change.
    for (int i = 1; i < overview::Heatmap::cells; ++i) {
      // addDays steps by calendar day. Steps of 24 hours would be an hour off after a clock change
      // and fail the time check that follows.
      ASSERT_EQ(dateOf(map.days[size_t(i)]).date(), c.first.addDays(i)) << c.locale << " " << i;
      ASSERT_EQ(dateOf(map.days[size_t(i)]).time(), QTime(18, 30)) << c.locale << " " << i;
    }
    EXPECT_NEAR(map.opacity[size_t(c.todayCell)], 0.88, 1e-9) << c.locale;
    EXPECT_NEAR(map.opacity[size_t(c.todayCell - 1)], 0.38 + 1 / 18000.0, 1e-9) << c.locale;
    // The coming days of the week and every other day are empty.
    int lit = 0;
    for (double o : map.opacity) lit += o > 0;
    EXPECT_EQ(lit, 2) << c.locale;
    EXPECT_EQ(map.help, "Active time · click for details");
  }
  EXPECT_EQ(overview::heatmap({}, now, false, "en_US").help, "Click to enable activity tracking");
  // On the first day of a week today is row 0 of the last column.
  const overview::Heatmap monday =
      overview::heatmap({{dayKey(localDate(2024, 5, 13)), 5}}, localDate(2024, 5, 13), true, "de_DE");
  EXPECT_GT(monday.opacity[147], 0);
}

// Each label names the first day of its column (0, 4, 8, 12, 17, 21): the first two, four weeks
// apart, may fall in one month.
TEST(OverviewHeatmap, MonthLabelsNameTheFirstDayOfTheirColumns) {
  // This day's week starts on Sunday, 27 December, so column 0 starts on 2 August and column 4, 28
  // days later, on 30 August: both read "Aug". Column 8 starts on 27 September.
  const overview::Heatmap map = overview::heatmap({}, localDate(2026, 12, 31, 12), false, "en_US");
  EXPECT_EQ(map.months, (QStringList{"Aug", "Aug", "Sep", "Oct", "Nov", "Dec"}));
}

TEST(OverviewAgenda, DateTileCountAndStatus) {
  ModelFixture f;
  Model& m = f.make();
  m.now = localDate(2024, 12, 31, 9);
  overview::Agenda a = overview::agenda(m, "en_US");
  EXPECT_EQ(a.date, "Dec 31");
  EXPECT_EQ(a.weekday, "Tuesday");
  EXPECT_EQ(a.count, "Calendar");  // before any read
  EXPECT_TRUE(a.lines.isEmpty());
  EXPECT_EQ(a.status, QString("Show events"));
  // Names and their order follow the locale passed in, so the same model gives both forms.
  EXPECT_EQ(overview::agenda(m, "de_DE").date, "31. Dez.");
  EXPECT_EQ(overview::agenda(m, "de_DE").weekday, "Dienstag");

  m.events = QStringList{"9:00 AM  A", "10:00 AM  B", "10:00 AM  B", "1:00 PM  C", "5:00 PM  D"};
  m.eventStatus = QString();
  a = overview::agenda(m, "en_US");
  EXPECT_EQ(a.count, "Events 5");
  // The count covers all five events while the lines stop at three, and two equal lines are both
  // kept.
  EXPECT_EQ(a.lines, (QStringList{"9:00 AM  A", "10:00 AM  B", "10:00 AM  B"}));
  EXPECT_EQ(a.status, std::nullopt);
  m.events = QStringList{};
  EXPECT_EQ(overview::agenda(m, "en_US").count, "Events 0");
  m.eventStatus = QString("Allow Calendar in Settings");
  EXPECT_EQ(overview::agenda(m, "en_US").status, QString("Allow Calendar in Settings"));
}

TEST(OverviewEditor, RowStatesFollowTheLayout) {
  WidgetLayout layout;
  QList<overview::EditorRow> rows = overview::editorRows(layout);
  ASSERT_EQ(rows.size(), 4);
  // The default order is meters, activity, calendar, music. The ends of the list cannot move past
  // it.
  EXPECT_FALSE(rows[0].canMoveUp);
  EXPECT_TRUE(rows[0].canMoveDown);
  EXPECT_FALSE(rows[3].canMoveDown);
  EXPECT_EQ(rows[3].title, "Music");
  EXPECT_EQ(rows[0].icon, "gauge.with.dots.needle.33percent");
  QSet<QString> labels;
  for (const auto& r : rows) labels << r.upLabel << r.downLabel;
  // Four rows with two labels each make eight different texts, so each button can be told apart by
  // its name alone.
  EXPECT_EQ(labels.size(), 8);
  EXPECT_EQ(rows[2].upLabel, "Move up · Calendar");

  // Hides all but the calendar. Its switch is then locked, which keeps at least one widget on the
  // page.
  layout = WidgetLayout({}, {"meters", "activity", "music"});
  rows = overview::editorRows(layout);
  for (const auto& r : rows) {
    EXPECT_EQ(r.shown, r.widget == OverviewWidget::calendar);
    EXPECT_EQ(r.switchEnabled, r.widget != OverviewWidget::calendar);
  }

  ModelFixture f;
  Model& m = f.make();
  // Moving by -1 swaps music with calendar above it, and the new order goes to the store as names.
  overview::move(m, OverviewWidget::music, -1);
  EXPECT_EQ(m.widgets->order, (QList<OverviewWidget>{OverviewWidget::meters, OverviewWidget::activity,
                                                     OverviewWidget::music, OverviewWidget::calendar}));
  EXPECT_EQ(std::get<QStringList>(*f.store.object("widgetOrder")),
            (QStringList{"meters", "activity", "music", "calendar"}));
  overview::setShown(m, OverviewWidget::activity, true);  // already shown: nothing
  EXPECT_TRUE(m.widgets->hidden.isEmpty());
  // setShown takes the wanted state and does not flip the present one, which is why the call above
  // changed nothing and this one hides.
  overview::setShown(m, OverviewWidget::activity, false);
  EXPECT_EQ(m.widgets->hidden, QSet<OverviewWidget>{OverviewWidget::activity});
  overview::resetLayout(m);
  EXPECT_EQ(m.widgets.get(), WidgetLayout());
}

// Chooses the page before the panel is shown. The page pointer is borrowed from the deck, which
// must outlive its use.
struct OverviewPageTest : ::testing::Test {
  PanelFixture p;
  OverviewPage* page = nullptr;
  void SetUp() override {
    Model& m = p.model(true);
    m.page = Page::pulse;
    p.show(true);
    page = qobject_cast<OverviewPage*>(p.deck->pageView(Page::pulse));
    ASSERT_NE(page, nullptr);
  }
  // Reads the top margins in the model's order: 13 for the first visible widget, 18 for those
  // after it.
  QList<int> tops() {
    QList<int> out;
    for (OverviewWidget w : p.m->widgets->visible()) out << page->widgets[w]->layout()->contentsMargins().top();
    return out;
  }
};

TEST_F(OverviewPageTest, ClicksReachTheModelAndTheApp) {
  Model& m = *p.m;
  EXPECT_EQ(page->edit->accessibleName(), "Edit · Overview");
  EXPECT_EQ(tops(), (QList<int>{13, 18, 18, 18}));
  PanelFixture::click(page->meters[0]);
  EXPECT_TRUE(m.finish->has_value());
  PanelFixture::click(page->video);
  EXPECT_EQ(p.f.app.videos, 1);
  PanelFixture::click(page->dex);
  EXPECT_EQ(p.opened.back(), Page::dex);
  m.page = Page::pulse;
  p.settle();
  PanelFixture::click(page->heatmap);
  EXPECT_EQ(m.page.get(), Page::tools);
  m.page = Page::pulse;
  p.settle();
  PanelFixture::click(page->status);
  EXPECT_EQ(m.eventStatus.get(), "Show events");  // the demo instance reads no calendar

  // Hiding the first widget gives its space to the next.
  WidgetLayout layout = m.widgets.get();
  // The layout is a copy, so toggling it changes nothing on the page until the whole value is
  // assigned back.
  layout.toggle(OverviewWidget::meters);
  m.widgets = layout;
  p.settle();
  EXPECT_FALSE(page->widgets[OverviewWidget::meters]->isVisible());
  EXPECT_EQ(tops(), (QList<int>{13, 18, 18}));
}

TEST_F(OverviewPageTest, EditorMovesHidesResetsAndSaves) {
  Model& m = *p.m;
  PanelFixture::click(page->edit);
  p.settle();
  EXPECT_TRUE(m.editingWidgets.get());
  // While editing, the rows stand in for the widgets themselves.
  EXPECT_FALSE(page->widgets[OverviewWidget::meters]->isVisible());
  EXPECT_FALSE(page->rows[OverviewWidget::meters].up->isEnabled());
  // Calendar passes activity, giving meters, calendar, activity, music; the rows on screen must
  // follow the same order.
  PanelFixture::click(page->rows[OverviewWidget::calendar].up);
  p.settle();
  EXPECT_EQ(m.widgets->order[1], OverviewWidget::calendar);
  EXPECT_TRUE(page->rows[OverviewWidget::activity].up->isEnabled());
  EXPECT_LT(page->rows[OverviewWidget::calendar].row->y(), page->rows[OverviewWidget::activity].row->y());
  // Hides three of the four. The one left cannot be switched off, while the hidden ones can still
  // be switched on.
  for (OverviewWidget w : {OverviewWidget::meters, OverviewWidget::activity, OverviewWidget::calendar})
    PanelFixture::click(page->rows[w].shown);
  p.settle();
  EXPECT_EQ(m.widgets->visible(), QList<OverviewWidget>{OverviewWidget::music});
  EXPECT_FALSE(page->rows[OverviewWidget::music].shown->isEnabled());
  EXPECT_TRUE(page->rows[OverviewWidget::meters].shown->isEnabled());
  PanelFixture::click(page->reset);
  p.settle();
  EXPECT_EQ(m.widgets.get(), WidgetLayout());
  // Reset restores the layout but leaves the editor open; Save is what closes it.
  EXPECT_TRUE(m.editingWidgets.get());
  PanelFixture::click(page->save);
  p.settle();
  EXPECT_FALSE(m.editingWidgets.get());
  EXPECT_TRUE(page->widgets[OverviewWidget::meters]->isVisible());
}

}  // namespace
