/*
 * Builds the overview page: a header, a body of four widgets the user can reorder or hide, and an
 * editor for that layout. The functions in `overview` compute what to show from the model and
 * carry out the user's changes on it; the button classes paint the results. The page's constructor
 * creates the widgets once, and `render` brings them up to date, showing either the body or the
 * editor. Layout changes are written to `m.widgets` at once, and the next `render` compares it
 * with the order it last arranged to decide whether boxes must move.
 */
#include "panel/Overview.h"

#include "model/DayKey.h"
#include "model/Model.h"
#include "panel/Deck.h"
#include "panel/MusicCard.h"
#include "panel/OverviewFeeds.h"
#include "platform/DateText.h"
#include "platform/Translation.h"
#include "ui/Controls.h"
#include "ui/FitLabel.h"
#include "ui/ScrollPage.h"
#include "ui/SoftButton.h"
#include "ui/Symbols.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace overview {

QString editSymbol(bool editing) {
  return editing ? QStringLiteral("checkmark") : QStringLiteral("slider.horizontal.3");
}

QString editLabel() {
  return ::tr(QStringLiteral("Edit")) + QStringLiteral(" · ") + ::tr(QStringLiteral("Overview"));
}

// The index counts visible widgets, so whichever one comes first gets the smaller gap under the
// header.
int topPadding(qsizetype index) {
  return index == 0 ? 13 : 18;
}

// Entering just sets the flag, while leaving goes through `endWidgetEditing`, the same way out as
// the save button takes.
void toggleEditing(Model& m) {
  if (m.editingWidgets.get())
    endWidgetEditing(m);
  else
    m.editingWidgets = true;
}

qint64 focusPercent(qint64 seconds) {
  // 1500 seconds, or 25 minutes, make 100 percent; 749 seconds give 49.93, truncated to 49.
  // Nothing caps the result here: 1800 seconds read "120%" in the label, while `arcFraction` stops
  // the ring at full.
  return qint64(std::trunc(double(seconds) / 15.0));
}

QString valueLabel(std::optional<qint64> value) {
  // A missing value shows a dash, which sets it apart from a real 0, shown as "0%". In the ring
  // the two look alike, since `arcFraction` counts a missing value as 0.
  return value ? QString::number(*value) + u'%' : QString(QChar(0x2014));
}

double arcFraction(std::optional<qint64> value) {
  return std::clamp(double(value.value_or(0)) / 100.0, 0.0, 1.0);
}

std::array<Meter, 3> meters(const Model& m) {
  // The order is part of the contract: the page hands entry i to button i, and `pressMeter` takes
  // index 0 for the timer.
  return {Meter{QStringLiteral("timer"), focusPercent(m.seconds()), focusRing(),
                ::tr(QStringLiteral("Focus timer · click to start or pause"))},
          Meter{QStringLiteral("bolt.fill"), m.charging.get(), batteryRing(),
                ::tr(QStringLiteral("Battery · click for activity"))},
          Meter{QStringLiteral("cube.fill"), m.disk.get(), paper(),
                ::tr(QStringLiteral("Disk used · click for network and tools"))}};
}

void pressMeter(Model& m, int index) {
  if (index == 0)
    m.runTimer();
  else
    m.page = Page::tools;
}

double cellOpacity(qint64 seconds) {
  if (seconds <= 0) return 0;
  // Any activity starts at 0.38, so a single second already stands out from an empty day. One hour
  // gives 0.38 + 0.2 = 0.58, and full opacity is reached at 11160 seconds, a little over three
  // hours.
  return std::min(1.0, 0.38 + double(seconds) / 18000.0);
}

Heatmap heatmap(const QHash<QString, qint64>& today, Date now, bool tracking, const QString& locale) {
  Heatmap out;
  const int first = firstWeekday(locale);
  const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
  // Qt counts Monday as 1 and Sunday as 7; the locale's week counts Sunday as 1.
  const int weekday = local.date().dayOfWeek() % 7 + 1;
  // Days since the week began. On a Wednesday with weeks starting on Monday, weekday is 4 and
  // first is 2, so the offset is 2; adding 7 keeps the sum from going negative when the weekday
  // number is below `first`.
  const int offset = (weekday - first + 7) % 7;
  // Calendar days, keeping the time of day: a day around a clock change is not 86,400 s long.
  const QDate start = local.date().addDays(-(offset + 147));
  for (int i = 0; i < Heatmap::cells; ++i) {
    const QDateTime day(start.addDays(i), local.time(), Qt::LocalTime);
    out.days[size_t(i)] = Date(std::chrono::milliseconds(day.toMSecsSinceEpoch()));
    out.opacity[size_t(i)] = cellOpacity(today.value(dayKey(out.days[size_t(i)]), 0));
  }
  const QStringList narrow = narrowWeekdays(locale);
  for (int r = 0; r < 7; ++r) {
    // `w` counts from Sunday as 0, whatever day the week starts on. Monday, Wednesday and Friday
    // get a letter and the other rows an empty string, so the list still has one entry per row.
    // The size test covers a locale list that is too short.
    const int w = (first - 1 + r) % 7;
    out.weekdays << ((w == 1 || w == 3 || w == 5) && w < narrow.size() ? narrow[w] : QString());
  }
  // These indexes are multiples of 7, so a label names the month in which its column's first day
  // falls. Neighbours may repeat a month: columns starting on 1 and 29 January both give January.
  for (int i : {0, 28, 56, 84, 119, 147})
    out.months << skeletonText(out.days[size_t(i)], QStringLiteral("MMM"), locale);
  out.help = tracking ? ::tr(QStringLiteral("Active time · click for details"))
                      : ::tr(QStringLiteral("Click to enable activity tracking"));
  return out;
}

Agenda agenda(const Model& m, const QString& locale) {
  Agenda out;
  out.date = skeletonText(m.now.get(), QStringLiteral("dMMM"), locale);
  out.weekday = skeletonText(m.now.get(), QStringLiteral("EEEE"), locale);
  const QStringList& events = m.events.get();
  // An empty status means the events can be counted. The number covers the whole list though at
  // most three lines are shown: five events read "Events 5" above three lines. With a status, the
  // tile says "Calendar" and the status text goes to its own button.
  if (m.eventStatus->isEmpty())
    out.count = ::tr(QStringLiteral("Events")) + u' ' + QString::number(events.size());
  else
    out.count = ::tr(QStringLiteral("Calendar"));
  out.lines = events.mid(0, 3);
  if (!m.eventStatus->isEmpty()) out.status = m.eventStatus.get();
  return out;
}

QList<EditorRow> editorRows(const WidgetLayout& layout) {
  QList<EditorRow> out;
  const qsizetype shownCount = layout.visible().size();
  for (qsizetype i = 0; i < layout.order.size(); ++i) {
    const OverviewWidget w = layout.order[i];
    // The arrows follow the full order, hidden widgets included. Moving a widget past a hidden one
    // is therefore a valid step, even though the body looks the same afterwards.
    EditorRow row{w, icon(w), title(w), !layout.hidden.contains(w), i > 0, i + 1 < layout.order.size(), true, {}, {}};
    // The last widget still shown cannot be switched off, so the switches never empty the
    // overview. Hidden widgets can always be switched on.
    row.switchEnabled = !(row.shown && shownCount == 1);
    row.upLabel = ::tr(QStringLiteral("Move up")) + QStringLiteral(" · ") + row.title;
    row.downLabel = ::tr(QStringLiteral("Move down")) + QStringLiteral(" · ") + row.title;
    out << row;
  }
  return out;
}

void move(Model& m, OverviewWidget w, qsizetype offset) {
  // The layout is copied, changed and assigned back, so the model receives the finished layout in
  // one step.
  WidgetLayout layout = m.widgets.get();
  layout.move(w, offset);
  m.widgets = layout;
}

void setShown(Model& m, OverviewWidget w, bool shown) {
  // `toggle` flips the state and knows nothing of the wanted one, so a call that asks for the
  // present state must stop here or it would do the opposite.
  if (shown == !m.widgets->hidden.contains(w)) return;
  WidgetLayout layout = m.widgets.get();
  layout.toggle(w);
  m.widgets = layout;
}

void resetLayout(Model& m) {
  m.widgets = WidgetLayout();
}

}  // namespace overview

namespace {

// A header button: a symbol or a short text on a `chip` capsule of a fixed size.
class CapsuleButton final : public PanelButton {
public:
  CapsuleButton(QSize size, QWidget* parent) : PanelButton(parent) { setFixedSize(size); }
  QString symbol, label;
  double symbolSize = 14;
  QColor tint = paper();

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so the pressed look dims capsule, focus ring and content
    // alike.
    if (isDown()) p.setOpacity(0.7);
    const QRectF box(rect());
    p.fillPath(capsule(box), chip());
    paintFocusRing(p, capsule(ringBox()));
    // A symbol wins over a label; the label is drawn only while `symbol` is empty.
    if (!symbol.isEmpty()) {
      const QRectF mark(box.center() - QPointF(symbolSize / 2, symbolSize / 2), QSizeF(symbolSize, symbolSize));
      Symbols::draw(p, symbol, mark, symbolSize, tint);
    } else {
      p.setFont(font());
      p.setPen(tint);
      p.drawText(box, Qt::AlignCenter, label);
    }
  }
};

// A ring meter: the track, the arc from 3 o'clock clockwise, the symbol and the value under it.
class MeterButton final : public PanelButton {
public:
  explicit MeterButton(QWidget* parent) : PanelButton(parent) {
    // 44 for the ring, a gap of 7 and 15 for the value; the text box in `paintEvent` starts at 51
    // = 44 + 7 and has to move along with these.
    setFixedSize(44, 44 + 7 + 15);
    setFont(uiFont(12, QFont::Medium));
  }
  overview::Meter look;

  // This overload hides QWidget's `show()`, so calling it without an argument on a MeterButton
  // pointer does not compile. The meters are shown and hidden through the box around them instead.
  void show(const overview::Meter& m) {
    look = m;
    if (accessibleName() != m.help) {
      setAccessibleName(m.help);
      setPlainToolTip(this, m.help);
    }
    update();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isDown()) p.setOpacity(0.7);
    // The pen is 4 wide and centred on the line, so a circle of 40 inset by 2 fills the 44-point
    // square exactly.
    const QRectF ring(2, 2, 40, 40);
    p.setPen(QPen(chip(), 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ring);
    const double share = overview::arcFraction(look.value);
    // Nothing is drawn for an empty share, as the round cap could leave a dot.
    if (share > 0) {
      QPen arc(look.ring, 4);
      arc.setCapStyle(Qt::RoundCap);
      p.setPen(arc);
      if (share >= 1)
        p.drawEllipse(ring);
      else
        p.drawArc(ring, 0, -int(std::lround(share * 360 * 16)));
    }
    Symbols::draw(p, look.symbol, QRectF(22 - 8.5, 22 - 8.5, 17, 17), 17, paper());
    p.setPen(paper());
    p.setFont(font());
    // The box reaches past both sides of the button but keeps its centre at x = 22, in line with
    // the ring.
    p.drawText(QRectF(-20, 51, 84, 15), Qt::AlignCenter, overview::valueLabel(look.value));
    paintFocusRing(p, capsule(QRectF(0.5, 0.5, 43, 43)));
  }
};

// The heatmap in one pass: the weekday column, the 154 cells, the month labels.
class HeatmapButton final : public PanelButton {
public:
  explicit HeatmapButton(QWidget* parent) : PanelButton(parent) {
    setFixedHeight(87 + 7 + 14);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(uiFont(10));
  }
  std::optional<overview::Heatmap> look;

protected:
  void paintEvent(QPaintEvent*) override {
    // There is nothing to paint until the page has handed over a first heatmap.
    if (!look) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isDown()) p.setOpacity(0.7);
    p.setPen(heatmapText());
    const double gridLeft = 20;
    const double gridWidth = width() - gridLeft;
    for (int r = 0; r < 7; ++r)
      drawFitted(p, QRectF(0, 0.1 + r * 12.4, 20, 12.4), look->weekdays.value(r), font(), 0.7,
                 Qt::AlignLeft | Qt::AlignVCenter);
    // 22 columns have 21 steps between them, and taking off one cell width puts the last column
    // flush with the right edge. A width of 322 leaves a grid of 302 and a pitch of 14; the last
    // cell starts at 20 + 21 * 14 = 314 and ends at 322.
    const double pitch = (gridWidth - 8) / 21;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < overview::Heatmap::cells; ++i) {
      const double share = look->opacity[size_t(i)];
      // The index runs down a column first: i / 7 is the week and i % 7 the weekday. Seven rows at
      // a step of 13 with cells 9 high end at 6 * 13 + 9 = 87, the figure used in the fixed height
      // and for the month labels.
      const QRectF cell(gridLeft + (i / 7) * pitch, (i % 7) * 13, 8, 9);
      p.setBrush(share > 0 ? withAlpha(paper(), share) : chip());
      p.drawRoundedRect(cell, 1.5, 1.5);
    }
    p.setPen(heatmapText());
    double widths = 0;
    for (const QString& month : look->months) widths += fontMetrics().horizontalAdvance(month);
    // The months are spread evenly and not placed over their columns. With a grid of 302 and
    // labels 122 wide in total, six labels share 180 among five gaps of 36. The two lower bounds
    // rule out a negative gap and a division by zero.
    const double gap = std::max(0.0, (gridWidth - widths) / std::max<qsizetype>(1, look->months.size() - 1));
    double x = gridLeft;
    for (const QString& month : look->months) {
      const double w = fontMetrics().horizontalAdvance(month);
      p.drawText(QRectF(x, 87 + 7, w + 1, 14), Qt::AlignLeft | Qt::AlignVCenter, month);
      x += w + gap;
    }
    paintFocusRing(p, curve(ringBox()));
  }
};

// The agenda's date tile: day and month, the weekday and the count on a violet gradient.
class DateTile final : public QWidget {
public:
  explicit DateTile(QWidget* parent) : QWidget(parent) { setFixedSize(94, 94); }

protected:
  // Just the ground is painted here; the texts are child labels that the page lays out on the
  // tile.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, width(), height());
    ground.setColorAt(0, dateTileTop());
    ground.setColorAt(1, dateTileBottom());
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 14, 14);
    p.fillPath(shape, ground);
  }
};

// A card of the overview: the ground and the thin outline in a 24-point rounded rectangle.
class Card final : public QWidget {
public:
  using QWidget::QWidget;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 24, 24);
    p.fillPath(shape, cardGround());
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 23.5, 23.5);
    p.setPen(QPen(cardOutline(), 1));
    p.drawPath(outline);
  }
};

QLabel* oneLine(const QFont& font, QWidget* parent) {
  QLabel* out = plainLabel(QString(), font, paper(), parent);
  // With the Ignored policy the text's width does not count in the layout, so long text is cut off
  // at the edge of the tile.
  out->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return out;
}

}  // namespace

OverviewPage::OverviewPage(Deck& d, QWidget* parent) : PageView(parent), deck(d) {
  // `m` refers to the model itself, so the lambdas below may capture it by reference and still run
  // after the constructor returns. The model has to outlive the page's buttons.
  Model& m = deck.m;
  QScrollArea* area = nullptr;
  QVBoxLayout* column = scrollPage(this, 0, &area);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QWidget* inside = column->parentWidget();

  auto* header = new QHBoxLayout();
  header->setContentsMargins(4, 0, 0, 0);
  header->setSpacing(8);
  auto* heading = plainLabel(::tr(QStringLiteral("Overview")), uiFont(15, QFont::Medium), paper(), inside);
  heading->setFixedHeight(27);
  header->addWidget(heading);
  header->addStretch(1);
  auto* editButton = new CapsuleButton(QSize(32, 27), inside);
  editButton->setAccessibleName(overview::editLabel());
  setPlainToolTip(editButton, overview::editLabel());
  edit = editButton;
  auto* videoButton = new CapsuleButton(QSize(35, 27), inside);
  videoButton->symbol = QStringLiteral("play.rectangle.fill");
  videoButton->symbolSize = 18;
  videoButton->tint = ember();
  videoButton->setAccessibleName(::tr(QStringLiteral("Video")));
  setPlainToolTip(videoButton, ::tr(QStringLiteral("Video")));
  video = videoButton;
  auto* dexButton = new CapsuleButton(QSize(0, 27), inside);
  dexButton->label = QStringLiteral("DEX");
  dexButton->setFont(uiFont(12, QFont::DemiBold));
  // Font and label must be set first, since the width is measured from them; 24 is added for the
  // capsule's ends.
  dexButton->setFixedSize(dexButton->fontMetrics().horizontalAdvance(dexButton->label) + 24, 27);
  dexButton->setAccessibleName(QStringLiteral("DEX"));
  dex = dexButton;
  header->addWidget(edit);
  header->addWidget(video);
  header->addWidget(dex);
  column->addLayout(header);

  body = new QWidget(inside);
  bodyLayout = new QVBoxLayout(body);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  // No spacing here, because the gap above a widget comes from the top margin of its box.
  bodyLayout->setSpacing(0);
  column->addWidget(body);

  // Wraps a widget in a box whose top margin is the gap above it. `widgets` stores these boxes,
  // not their contents, so `arrange` moves the gap along, hiding a box hides the gap too, and
  // `render` can change the margin by position.
  auto holder = [this](QWidget* content) {
    auto* box = new QWidget(body);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 13, 0, 0);
    l->addWidget(content);
    return box;
  };

  // Meters.
  auto* meterRow = new QWidget(body);
  auto* meterLayout = new QHBoxLayout(meterRow);
  meterLayout->setContentsMargins(0, 0, 0, 0);
  meterLayout->setSpacing(16);
  for (int i = 0; i < 3; ++i) {
    auto* meter = new MeterButton(meterRow);
    meters[size_t(i)] = meter;
    meterLayout->addWidget(meter);
    connect(meter, &QAbstractButton::clicked, this, [&m, i] { overview::pressMeter(m, i); });
  }
  meterLayout->addStretch(1);
  widgets.insert(OverviewWidget::meters, holder(meterRow));

  // Activity.
  heatmap = new HeatmapButton(body);
  connect(heatmap, &QAbstractButton::clicked, this, [&m] { m.page = Page::tools; });
  widgets.insert(OverviewWidget::activity, holder(heatmap));

  // Agenda.
  auto* card = new Card(body);
  auto* cardRow = new QHBoxLayout(card);
  cardRow->setContentsMargins(13, 13, 13, 13);
  cardRow->setSpacing(10);
  cardRow->setAlignment(Qt::AlignTop);
  auto* tile = new DateTile(card);
  auto* tileColumn = new QVBoxLayout(tile);
  tileColumn->setContentsMargins(8, 8, 8, 8);
  tileColumn->setSpacing(0);
  date = oneLine(uiFont(17, QFont::Bold), tile);
  weekday = oneLine(uiFont(10.5, QFont::Medium), tile);
  count = oneLine(uiFont(10.5, QFont::Medium), tile);
  tileColumn->addWidget(date);
  tileColumn->addStretch(1);
  tileColumn->addWidget(weekday);
  tileColumn->addWidget(count);
  cardRow->addWidget(tile, 0, Qt::AlignTop);
  auto* list = new QVBoxLayout();
  list->setSpacing(9);
  list->addWidget(plainLabel(::tr(QStringLiteral("Upcoming")), uiFont(13, QFont::Medium), paper(), card));
  // The loop variable is a reference to the pointer, so the assignment fills the page's `events`
  // array and not a copy.
  for (ClampedText*& line : events) {
    line = new ClampedText(1, card);
    line->setFont(uiFont(11));
    list->addWidget(line);
  }
  auto* statusButton = new PlainButton(card);
  statusButton->alignLeading = true;
  status = statusButton;
  list->addWidget(status, 0, Qt::AlignLeading);
  list->addStretch(1);
  cardRow->addLayout(list, 1);
  connect(status, &QAbstractButton::clicked, this, [&m] { readEvents(m, true); });
  widgets.insert(OverviewWidget::calendar, holder(card));

  // Music.
  widgets.insert(OverviewWidget::music, holder(new MusicCard(deck, body)));

  // The editor.
  editor = new QWidget(inside);
  auto* editorColumn = new QVBoxLayout(editor);
  editorColumn->setContentsMargins(0, 16, 0, 0);
  editorColumn->setSpacing(7);
  auto* rowsBox = new QWidget(editor);
  editorLayout = new QVBoxLayout(rowsBox);
  editorLayout->setContentsMargins(0, 0, 0, 0);
  editorLayout->setSpacing(7);
  editorColumn->addWidget(rowsBox);
  // One row per widget is made here but not yet added to `editorLayout`; `arrange` does that in
  // the user's order, and later orders reuse the same rows.
  for (OverviewWidget w : allOverviewWidgets) {
    auto* rowBox = new CurveBox(::tile(), rowsBox);
    rowBox->setFixedHeight(45);
    auto* line = new QHBoxLayout(rowBox);
    line->setContentsMargins(10, 0, 10, 0);
    line->setSpacing(5);
    auto* mark = new QLabel(rowBox);
    mark->setFixedWidth(21);
    mark->setAlignment(Qt::AlignCenter);
    line->addWidget(mark);
    auto* name = new FitLabel(uiFont(13, QFont::Medium), 0.78, paper(), rowBox);
    name->setLine(title(w));
    line->addWidget(name, 1);
    auto* up = new PlainButton(rowBox);
    up->symbol(QStringLiteral("chevron.up"), 13);
    up->setFixedSize(25, 32);
    auto* down = new PlainButton(rowBox);
    down->symbol(QStringLiteral("chevron.down"), 13);
    down->setFixedSize(25, 32);
    setPlainToolTip(up, ::tr(QStringLiteral("Move up")));
    setPlainToolTip(down, ::tr(QStringLiteral("Move down")));
    auto* shown = new Toggle(ember(), chip(), rowBox);
    shown->setAccessibleName(title(w));
    line->addWidget(up);
    line->addWidget(down);
    line->addWidget(shown);
    connect(up, &QAbstractButton::clicked, this, [&m, w] { overview::move(m, w, -1); });
    connect(down, &QAbstractButton::clicked, this, [&m, w] { overview::move(m, w, 1); });
    // The switch passes the wanted state, and `setShown` ignores it when the model already agrees.
    shown->set = [&m, w](bool on) { overview::setShown(m, w, on); };
    rows.insert(w, Row{rowBox, mark, up, down, shown});
    editorRowsByWidget.insert(w, rowBox);
  }
  auto* footer = new QHBoxLayout();
  footer->setContentsMargins(0, 8, 0, 0);
  auto* resetButton = new PlainButton(editor);
  resetButton->label(::tr(QStringLiteral("Reset layout")), uiFont(13)).tint(ember());
  reset = resetButton;
  save = new SoftButton(::tr(QStringLiteral("Save")), true, editor);
  footer->addWidget(reset);
  footer->addStretch(1);
  footer->addWidget(save);
  editorColumn->addLayout(footer);
  column->addWidget(editor);
  column->addStretch(1);

  connect(edit, &QAbstractButton::clicked, this, [&m] { overview::toggleEditing(m); });
  connect(video, &QAbstractButton::clicked, this, [&m] { m.app.openYouTube(); });
  connect(dex, &QAbstractButton::clicked, this, [&m] { m.app.openPage(Page::dex); });
  connect(reset, &QAbstractButton::clicked, this, [&m] { overview::resetLayout(m); });
  // Moves, switches and the reset have changed the model by now, so this button has no draft to
  // hand over and just ends the editing.
  connect(save, &QAbstractButton::clicked, this, [&m] { endWidgetEditing(m); });
}

void OverviewPage::arrange(QVBoxLayout* into, const QList<OverviewWidget>& order,
                           QHash<OverviewWidget, QWidget*>& from) {
  // Taking a widget out of a layout neither deletes it nor changes its parent, so the boxes can be
  // appended again in the new order. `from` needs an entry for every widget in `order`; `value`
  // would otherwise yield a null pointer.
  for (QWidget* w : from) into->removeWidget(w);
  for (OverviewWidget w : order) into->addWidget(from.value(w));
}

void OverviewPage::render() {
  const Model& m = deck.m;
  const bool editing = m.editingWidgets.get();
  auto* editButton = static_cast<CapsuleButton*>(edit);
  editButton->symbol = overview::editSymbol(editing);
  editButton->tint = editing ? ember() : paper();
  editButton->update();
  body->setVisible(!editing);
  editor->setVisible(editing);
  const WidgetLayout& layout = m.widgets.get();

  if (editing) {
    // Rows are moved only when the order has changed; switching a widget on or off just updates
    // the row's look below.
    if (editorOrder != layout.order) {
      editorOrder = layout.order;
      arrange(editorLayout, editorOrder, editorRowsByWidget);
    }
    for (const overview::EditorRow& look : overview::editorRows(layout)) {
      const Row& row = rows[look.widget];
      row.icon->setPixmap(Symbols::pixmap(look.icon, 15, look.shown ? ember() : fade(), devicePixelRatioF()));
      row.up->setEnabled(look.canMoveUp);
      row.down->setEnabled(look.canMoveDown);
      static_cast<PlainButton*>(row.up)->tint(look.canMoveUp ? paper() : textDisabled());
      static_cast<PlainButton*>(row.down)->tint(look.canMoveDown ? paper() : textDisabled());
      row.up->setAccessibleName(look.upLabel);
      row.down->setAccessibleName(look.downLabel);
      row.shown->display(look.shown);
      row.shown->setEnabled(look.switchEnabled);
    }
    // The body is hidden now and stays as it was. Its caches keep their old values too, so the
    // first `render` after editing notices what has changed.
    return;
  }

  const QList<OverviewWidget> visible = layout.visible();
  if (bodyOrder != visible) {
    bodyOrder = visible;
    // Hidden boxes go into the layout as well, where they take up no room while invisible.
    // Comparing just the visible list is enough, since a change of order among hidden boxes cannot
    // be seen.
    arrange(bodyLayout, layout.order, widgets);
    for (OverviewWidget w : allOverviewWidgets) widgets[w]->setVisible(visible.contains(w));
    // Positions count visible boxes: with activity hidden, meters at 0 gets a gap of 13 and
    // calendar at 1 gets 18.
    for (qsizetype i = 0; i < visible.size(); ++i)
      widgets[visible[i]]->layout()->setContentsMargins(0, overview::topPadding(i), 0, 0);
  }
  const QString locale = userLocale();
  if (visible.contains(OverviewWidget::meters)) {
    const auto looks = overview::meters(m);
    for (size_t i = 0; i < looks.size(); ++i) static_cast<MeterButton*>(meters[i])->show(looks[i]);
  }
  if (visible.contains(OverviewWidget::activity)) {
    auto* map = static_cast<HeatmapButton*>(heatmap);
    // The grid changes with the day, the counts and the switch, not with every second.
    const QString key = dayKey(m.now.get()) + (m.tracking.get() ? u'+' : u'-') + locale;
    // The key contains at least a plus or minus sign, so it never equals a `heatmapKey` that is
    // still empty. That way the first pass fills `look` before the lines below read it.
    if (key != heatmapKey || m.today.get() != heatmapDays) {
      heatmapKey = key;
      heatmapDays = m.today.get();
      map->look = overview::heatmap(heatmapDays, m.now.get(), m.tracking.get(), locale);
    }
    if (map->accessibleName() != map->look->help) {
      map->setAccessibleName(map->look->help);
      setPlainToolTip(map, map->look->help);
    }
    map->update();
  }
  if (visible.contains(OverviewWidget::calendar)) {
    const overview::Agenda look = overview::agenda(m, locale);
    date->setText(look.date);
    weekday->setText(look.weekday);
    count->setText(look.count);
    for (size_t i = 0; i < events.size(); ++i) {
      // The labels are a fixed set, so the ones without an event are hidden; the size test also
      // keeps the index within `lines`.
      events[i]->setVisible(qsizetype(i) < look.lines.size());
      if (qsizetype(i) < look.lines.size()) events[i]->setText(look.lines[qsizetype(i)]);
    }
    status->setVisible(look.status.has_value());
    // The label is rebuilt only when the text differs, while the visibility above is set on each
    // pass.
    if (look.status && status->text() != *look.status) {
      static_cast<PlainButton*>(status)->label(*look.status, uiFont(11)).tint(fade());
      status->setAccessibleName(*look.status);
    }
  }
  if (visible.contains(OverviewWidget::music)) widgets[OverviewWidget::music]->findChild<MusicCard*>()->render();
}
