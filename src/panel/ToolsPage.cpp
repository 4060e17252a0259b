// The Tools page: the focus session, the chain card and active time by app.
#include "model/Model.h"
#include "panel/Deck.h"
#include "panel/PageParts.h"
#include "panel/Pages.h"
#include "platform/DateText.h"
#include "platform/Translation.h"
#include "ui/Controls.h"
#include "ui/FitLabel.h"
#include "ui/ScrollPage.h"
#include "ui/SoftButton.h"
#include "ui/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>

#include <algorithm>

using pages::divider;

namespace tools {

// A fetch in progress wins over a known block, so an old number is hidden while a new one is being
// read. The chain line stands only while nothing is being fetched and no block is held. The two
// spaces in the block text belong to the translation key.
QString chainStatus(const Model& m) {
  QString text;
  if (m.fetching.get())
    text = ::tr(QStringLiteral("Checking chain ID…"));
  else if (const std::optional<QString>& block = m.block.get())
    text = ::tr(QStringLiteral("Block  ")) + *block;
  else
    text = ::tr(QStringLiteral("Mainnet  ·  4663"));
  return text;
}

// The title depends on the block alone, not on the fetch: it stays "Refresh" during a repeated
// fetch, and `render` disables the button for that time.
QString chainButton(const Model& m) {
  const QString title = ::tr(m.block->has_value() ? QStringLiteral("Refresh") : QStringLiteral("Check"));
  return title;
}

// Minutes are not carried into hours and may grow past two digits: 65 gives "01:05", 3725 gives
// "62:05" and 6000 gives "100:00". Negative input counts as 0. The focus session and the activity
// rows share this format.
QString countdown(qint64 seconds) {
  const qint64 s = std::max<qint64>(0, seconds);
  return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QChar(u'0')).arg(s % 60, 2, 10, QChar(u'0'));
}

// A set `finish` means the timer is running. Otherwise only a time strictly between 0 and 1500 is
// a pause to resume; both a full and a used-up timer offer "Start".
QString mainButton(const Model& m) {
  if (m.finish->has_value()) return ::tr(QStringLiteral("Pause"));
  const qint64 left = m.remaining.get();
  return ::tr(left > 0 && left < 1500 ? QStringLiteral("Resume") : QStringLiteral("Start"));
}

// Tick i stands for the seconds from i * 25 on, so 60 ticks cover 1500. At 1500 the last tick is
// lit (1475 < 1500), at 1475 it goes out, at 1 only tick 0 is left and at 0 none is.
bool tickLit(int i, qint64 seconds) {
  return qint64(i) * 25 < seconds;
}

double tickHeight(int i) {
  return i % 5 == 0 ? 22 : 11;
}

// Both values have to change: with `finish` still set, `mainButton` would go on offering "Pause"
// although the time left is full again.
void resetTimer(Model& m) {
  m.finish = std::nullopt;
  m.remaining = 1500;
}

// The hint also decides whether there are rows: `activityRows` gives none while this returns a
// text, so the page shows either the hint or the list.
std::optional<QString> activityHint(const Model& m) {
  if (!m.tracking.get())
    return ::tr(QStringLiteral("Track active time by app until you quit. Turning this off clears the session."));
  if (m.activity->isEmpty()) return ::tr(QStringLiteral("Switch to an app to start tracking."));
  return std::nullopt;
}

QList<ActivityRow> activityRows(const Model& m) {
  QList<ActivityRow> out;
  if (activityHint(m)) return out;
  // Each row keeps its seconds beside the formatted time because the text does not sort by length:
  // "100:00" comes before "99:59" as a string.
  for (auto it = m.activity->constBegin(); it != m.activity->constEnd(); ++it)
    out << ActivityRow{it.key(), Item::application(it.key(), true).title, countdown(it.value()), it.value()};
  // Equal times keep the path order, so that rows do not swap between redraws.
  std::sort(out.begin(), out.end(), [](const ActivityRow& a, const ActivityRow& b) {
    // Longest time first. With 90 s for /b and /a and 120 s for /c the order is /c, /a, /b.
    // `std::sort` is not stable, so the path has to settle ties.
    return a.seconds != b.seconds ? a.seconds > b.seconds : a.path < b.path;
  });
  return out;
}

}  // namespace tools

namespace {

// The 60 ticks of the focus session, lit from the left while their 25 s lie within the time left.
class Ticks final : public QWidget {
public:
  explicit Ticks(QWidget* parent) : QWidget(parent) {
    setFixedHeight(24);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  // Setting this does not repaint; whoever changes it calls `update()`, as `ToolsPage::render`
  // does.
  qint64 seconds = 1500;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Kept as a fraction so that the ticks spread over the whole width. At 300 points a slot is 5
    // wide, and the first tick, 2 wide and centred in it, starts at 1.5.
    const double slot = width() / double(tools::ticks);
    for (int i = 0; i < tools::ticks; ++i) {
      const double h = tools::tickHeight(i);
      p.setBrush(tools::tickLit(i, seconds) ? ember() : tile());
      p.drawRoundedRect(QRectF(slot * i + slot / 2 - 1, (height() - h) / 2, 2, h), 1, 1);
    }
  }
};

// One app's active time: its icon, its name and the time.
class ActivityLine final : public QWidget {
public:
  // The icon is taken once, here, so a line never picks up one that loads later.
  // `ToolsPage::render` makes new lines when the deck's icon generation changes.
  ActivityLine(const tools::ActivityRow& row, QWidget* parent) : QWidget(parent), row(row) {
    const Item item = Item::application(row.path, true);
    icon = item.icon();
    setFixedHeight(27);
    // The texts are only painted, so without this name a screen reader would find nothing to read
    // in the line.
    setAccessibleName(row.name + QStringLiteral(" · ") + row.time);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect box = QStyle::visualRect(layoutDirection(), rect(), QRect(0, 2, 23, 23));
    paintAppIcon(p, QRectF(box), icon, row.name);
    p.setFont(uiFont(14));
    const QFontMetrics metrics(p.font());
    const int timeWidth = metrics.horizontalAdvance(row.time) + 2;
    p.setPen(fade());
    p.drawText(QStyle::visualRect(layoutDirection(), rect(), QRect(width() - timeWidth, 0, timeWidth, height())),
               int(Qt::AlignVCenter | Qt::AlignTrailing), row.time);
    p.setPen(paper());
    // The name gets what the icon with its gap (23 + 8 = 31), the time and a gap of 8 leave over:
    // 221 points at a width of 300 with a time 40 wide. The lower bound of 0 keeps a very narrow
    // line from giving a negative width.
    const QRect name(31, 0, std::max(0, width() - 31 - timeWidth - 8), height());
    p.drawText(QStyle::visualRect(layoutDirection(), rect(), name), int(Qt::AlignVCenter | Qt::AlignLeading),
               metrics.elidedText(row.name, Qt::ElideRight, name.width()));
  }

private:
  tools::ActivityRow row;
  QIcon icon;
};

}  // namespace

// Builds the fixed parts once and leaves the changing texts empty for `render`. The handlers
// change only the model and hold a reference to it, so the deck's model must outlive this page.
ToolsPage::ToolsPage(Deck& d, QWidget* parent) : PageView(parent), deck(d) {
  Model& m = deck.m;
  QVBoxLayout* column = scrollPage(this, 18);
  column->setContentsMargins(13, 8, 13, 8);
  // The widgets are made as children of the column's own widget, not of the page, so that they
  // scroll with it.
  QWidget* inside = column->parentWidget();

  auto* heading = new QHBoxLayout();
  heading->addWidget(Deck::label(QStringLiteral("Focus session"), inside));
  heading->addStretch(1);
  date = plainLabel(QString(), uiFont(12), fade(), inside);
  heading->addWidget(date);
  column->addLayout(heading);

  auto* timer = new QHBoxLayout();
  timer->setSpacing(10);
  QFont digits = uiFont(36, QFont::Medium);
  digits.setLetterSpacing(QFont::AbsoluteSpacing, -2);
  digits.setStyleHint(QFont::Monospace);
  countdown = new FitLabel(digits, 0.7, paper(), inside);
  timer->addWidget(countdown, 1);
  reset = new SoftButton(::tr(QStringLiteral("Reset timer")), false, inside);
  reset->setSymbol(QStringLiteral("arrow.counterclockwise"));
  setPlainToolTip(reset, ::tr(QStringLiteral("Reset timer")));
  run = new SoftButton(QString(), true, inside);
  timer->addWidget(reset);
  timer->addWidget(run);
  column->addLayout(timer);

  progress = new Ticks(inside);
  column->addWidget(progress);
  column->addWidget(divider(inside));

  auto* card = new QHBoxLayout();
  card->setSpacing(12);
  // A picture, not a button: a screen reader met it as a button without a name.
  auto* cube = new QLabel(inside);
  cube->setPixmap(Symbols::pixmap(QStringLiteral("cube.transparent"), 23, ember(), devicePixelRatioF()));
  cube->setFixedSize(23, 23);
  card->addWidget(cube);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(4);
  texts->addWidget(plainLabel(::tr(QStringLiteral("Robinhood Chain")), uiFont(14, QFont::DemiBold), paper(), inside));
  status = plainLabel(QString(), uiFont(12), fade(), inside);
  texts->addWidget(status);
  card->addLayout(texts);
  card->addStretch(1);
  check = new SoftButton(QString(), false, inside);
  card->addWidget(check);
  column->addLayout(card);
  column->addWidget(divider(inside));

  auto* session = new QHBoxLayout();
  session->addWidget(Deck::label(QStringLiteral("This session"), inside));
  session->addStretch(1);
  session->addWidget(plainLabel(::tr(QStringLiteral("Activity")), uiFont(12), paper(), inside));
  tracking = new Toggle(ember(), chip(), inside);
  tracking->setAccessibleName(::tr(QStringLiteral("Activity")));
  session->addWidget(tracking);
  column->addLayout(session);
  hint = plainLabel(QString(), uiFont(14), fade(), inside);
  hint->setWordWrap(true);
  column->addWidget(hint);
  // Empty here; `render` fills it. The stretch below takes the spare height, so few rows stay at
  // the top.
  rows = new QVBoxLayout();
  rows->setSpacing(6);
  column->addLayout(rows);
  column->addStretch(1);

  connect(check, &QAbstractButton::clicked, this, [&m] { m.refreshBlock(); });
  connect(reset, &QAbstractButton::clicked, this, [&m] { tools::resetTimer(m); });
  connect(run, &QAbstractButton::clicked, this, [&m] { m.runTimer(); });
  tracking->set = [&m](bool on) { m.tracking = on; };
}

// Brings every changing part in line with the model. The activity rows come last because the
// function returns early when they are unchanged.
void ToolsPage::render() {
  const Model& m = deck.m;
  date->setText(dateText(m.now.get(), DateStyle::abbreviated, userLocale()));
  const qint64 left = m.seconds();
  countdown->setLine(tools::countdown(left));
  countdown->setAccessibleName(tools::countdown(left));
  const QString runTitle = tools::mainButton(m);
  if (run->text() != runTitle) {
    run->setText(runTitle);
    run->updateGeometry();
  }
  // The cast holds because the constructor puts nothing but a `Ticks` into `progress`.
  auto* ticks = static_cast<Ticks*>(progress);
  if (ticks->seconds != left) {
    ticks->seconds = left;
    ticks->update();
  }
  status->setText(tools::chainStatus(m));
  const QString title = tools::chainButton(m);
  if (check->text() != title) {
    check->setText(title);
    check->updateGeometry();
  }
  check->setEnabled(!m.fetching.get());
  tracking->display(m.tracking.get());
  const std::optional<QString> text = tools::activityHint(m);
  hint->setVisible(text.has_value());
  if (text) hint->setText(*text);
  const QList<tools::ActivityRow> lines = tools::activityRows(m);
  // The key holds what makes the rows need replacing: icon generation, paths, order and shown
  // times. Generation 3 with /a at 65 s gives "3/a=01:05;". An equal key keeps the widgets, so a
  // redraw for another reason does not rebuild them.
  QString key = QString::number(deck.iconsGeneration);
  for (const tools::ActivityRow& row : lines) key += row.path + u'=' + row.time + u';';
  if (key == drawnRows) return;
  drawnRows = key;
  // Deleting a widget also takes it out of its layout. The list must be emptied as well, or the
  // next rebuild would delete the same pointers again.
  qDeleteAll(activity);
  activity.clear();
  for (const tools::ActivityRow& row : lines) {
    auto* line = new ActivityLine(row, rows->parentWidget());
    rows->addWidget(line);
    activity << line;
  }
}
