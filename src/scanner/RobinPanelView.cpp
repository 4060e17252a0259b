/*
 * Draws the ZodivA panel as Qt widgets from the plain values that RobinPanel computes. build lays
 * out the title line, the messages, the summary card, the call list and the footer; headerCard,
 * callList and callRow supply the inner parts. Clicks go mostly to RobinPanel functions, which
 * change the model. Chips and rows hold copies of the values they were built from, so a change
 * shows once build has run again. They paint themselves, and their size hints must agree with
 * their painting.
 */
#include "scanner/RobinPanelView.h"

#include "model/Model.h"
#include "platform/Translation.h"
#include "scanner/ScannerModel.h"
#include "scanner/ScannerWidgets.h"
#include "ui/Controls.h"
#include "ui/FitLabel.h"
#include "ui/Symbols.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

using RobinPanel::Tint;
using ScannerWidgets::divider;
using ScannerWidgets::pixels;
using ScannerWidgets::stack;
using ScannerWidgets::text;

constexpr double caption = 11, headline = 13;

QFont sized(double pixels, QFont::Weight weight = QFont::Normal) {
  return uiFont(pixels, weight);
}

QLabel* deltaLabel(const RobinPanel::Delta& d, QWidget* parent, int width = 0) {
  QLabel* label = text(d.text, pixels(13, QFont::DemiBold), robinColor(d.tint), false, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (width > 0) label->setFixedWidth(width);
  return label;
}

// The early calls' bar: white at 12 % under mint at its share of the width.
class ShareBar final : public QWidget {
public:
  // The clamp keeps the mint part inside the bar even for a share above 1 or below 0.
  ShareBar(double share, QWidget* parent) : QWidget(parent), share(std::clamp(share, 0.0, 1.0)) { setFixedHeight(4); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor back = paper();
    back.setAlphaF(0.12f);
    const QRectF all(rect());
    p.fillPath(capsule(all), back);
    QRectF part = all;
    part.setWidth(all.width() * share);
    // In a right-to-left layout the filled part starts at the right edge: a share of 0.25 on 200
    // pixels covers the last 50.
    if (layoutDirection() == Qt::RightToLeft) part.moveRight(all.right());
    if (part.width() > 0) p.fillPath(capsule(part), robinColor(Tint::mint));
  }

private:
  double share;
};

// A call's line under its divider, painted in one piece: symbol and date, the three figures in
// their columns and the chevron. The whole line takes the click.
class RowButton final : public PanelButton {
public:
  RowButton(RobinPanel::Row row, QWidget* parent) : PanelButton(parent), look(std::move(row)) {
    setAccessibleName(look.symbol);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override {
    // The height is the divider, the gap, the symbol line, 3 pixels and the date line, the same
    // stack that paintEvent draws. The width of 200 is just a hint, as the size policy lets the
    // row expand.
    const int text = QFontMetrics(sized(15, QFont::Bold)).height() + 3 + QFontMetrics(sized(caption)).height();
    return QSize(200, 1 + gap + text);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor line = paper();
    line.setAlphaF(0.12f);
    // Painted before the opacity is lowered, so the divider keeps its strength while the row is
    // pressed.
    p.fillRect(QRectF(0, 0, width(), 1), line);
    if (isDown()) p.setOpacity(0.7);
    const QRectF body(0, 1 + gap, width(), height() - 1 - gap);
    // Columns from the trailing edge: chevron 16, "Now" 59, "Min 24h" 53, a 6-point inset, "1h" 54.
    double right = body.right();
    // Cuts a column off the right and moves the edge left. In a row 300 wide the chevron takes
    // 284–300, now 222–281, low 166–219 and hour 103–157, which leaves 0–100 for the symbol and
    // date.
    auto column = [&](double w) {
      right -= w;
      return QRectF(right, body.top(), w, body.height());
    };
    const QRectF chevron = column(16);
    right -= 3;
    const QRectF now = column(59);
    right -= 3;
    const QRectF low = column(53);
    right -= 3 + 6;
    const QRectF hour = column(54);
    right -= 3;
    // In a very narrow row the columns can use more than the width; the call box is then empty
    // rather than negative.
    const QRectF call(body.left(), body.top(), std::max(0.0, right - body.left()), body.height());
    const QRectF chevronBox =
        visual(QRectF(chevron.center().x() - caption / 2, chevron.center().y() - caption / 2, caption, caption));
    Symbols::draw(p, look.expanded ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"), chevronBox, caption,
                  fade());
    for (const auto& [box, d] : {std::pair{hour, look.hour}, std::pair{low, look.low}, std::pair{now, look.now}}) {
      p.setPen(robinColor(d.tint));
      drawFitted(p, visual(box), d.text, sized(13, QFont::DemiBold), 0.65, Qt::AlignRight | Qt::AlignVCenter);
    }
    const QFont symbolFont = sized(15, QFont::Bold);
    // Space for the mark, 11 plus a gap of 4, is taken from the symbol's width beforehand, so that
    // a long symbol does not push the mark into the figures.
    const double warning = look.flagged ? caption + 4 : 0;
    const QRectF top(call.left(), call.top(), call.width(), QFontMetricsF(symbolFont).height());
    p.setPen(paper());
    const double drawn =
        drawFitted(p, visual(QRectF(top.left(), top.top(), std::max(0.0, top.width() - warning), top.height())),
                   look.symbol, symbolFont, 0.7, Qt::AlignLeft | Qt::AlignVCenter);
    if (look.flagged) {
      // Placed by the width that drawFitted returned, so the mark follows a short symbol closely
      // instead of standing at the column's end.
      const QRectF mark(call.left() + drawn + 4, top.center().y() - caption / 2, caption, caption);
      Symbols::draw(p, QStringLiteral("exclamationmark.triangle.fill"), visual(mark), caption,
                    robinColor(Tint::orange));
    }
    p.setPen(fade());
    // The date gets what is left below the symbol line, after the 3 pixels that sizeHint allows
    // for.
    drawFitted(p, visual(QRectF(call.left(), top.bottom() + 3, call.width(), call.bottom() - top.bottom() - 3)),
               look.date, sized(caption), 0.7, Qt::AlignLeft | Qt::AlignTop);
  }

private:
  static constexpr int gap = 10;
  RobinPanel::Row look;
};

}  // namespace

QColor robinColor(Tint tint) {
  switch (tint) {
    case Tint::white:
      return paper();
    case Tint::mint:
      return mint();
    case Tint::pink:
      return pink();
    case Tint::orange:
      return orange();
    case Tint::fade:
      return fade();
    case Tint::ember:
      return ember();
  }
  return paper();
}

RobinChip::RobinChip(RobinPanel::Chip chip, QWidget* parent) : PanelButton(parent), look(std::move(chip)) {
  setFont(sized(12));
  setCheckable(true);
  // Being checkable lets the button carry the selected state. That state is set before toggled is
  // connected, so setting it up does not run the handler.
  setChecked(look.selected);
  setEnabled(look.enabled);
  setAccessibleName(look.accessible);
  // A disabled chip has nothing to select, so it gets a plain arrow and stays out of the tab
  // order.
  if (!look.enabled) {
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
  }
  // The model decides the selection; a click only asks for it.
  connect(this, &QAbstractButton::toggled, this, [this] {
    // Without the blocker, setChecked would emit toggled and run this handler again. clicked still
    // follows and reaches RobinPanel::chipClicked, which changes the model's filter.
    const QSignalBlocker quiet(this);
    setChecked(look.selected);
  });
}

QSize RobinChip::sizeHint() const {
  const QFontMetrics metrics(font());
  QFont bold = font();
  bold.setWeight(QFont::DemiBold);
  // The 18 is the 9 on each side that paintEvent insets, and the 4 separates title and value. The
  // value is measured in the heavier weight it is drawn in.
  const int width = metrics.horizontalAdvance(look.title) + 4 + QFontMetrics(bold).horizontalAdvance(look.value) + 18;
  return QSize(width, metrics.height() + 12);
}

void RobinChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor color = robinColor(look.tint);
  const QRectF box(rect());
  if (look.selected) {
    QColor fill = color;
    fill.setAlphaF(0.19f);
    p.fillPath(capsule(box), fill);
    QColor edge = color;
    edge.setAlphaF(0.6f);
    p.setPen(QPen(edge, 1));
    // The half-pixel inset keeps the one-pixel line inside the widget, where its outer half would
    // otherwise be cut off.
    p.drawPath(capsule(box.adjusted(0.5, 0.5, -0.5, -0.5)));
  } else {
    p.fillPath(capsule(box), tile());
  }
  paintFocusRing(p, capsule(box.adjusted(1, 1, -1, -1)));
  p.setPen(color);
  QRectF inner = box.adjusted(9, 0, -9, 0);
  p.setFont(font());
  const QString title = QFontMetrics(font()).elidedText(look.title, Qt::ElideRight, int(inner.width()));
  p.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, title);
  QFont bold = font();
  bold.setWeight(QFont::DemiBold);
  p.setFont(bold);
  p.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, look.value);
}

RobinPanelView::RobinPanelView(Model& m, ScannerModel& s, QWidget* parent, std::function<QWidget*()> readerActions)
    : Rebuilt(s, parent), m(m), s(s), readerActions(std::move(readerActions)) {
  // build reads s and readerActions, so this must come after the initializers.
  refresh();
}

// One snapshot from RobinPanel::panel decides which parts appear. The progress bar and the footer
// exclude each other, since both follow the model's busy state: the reader actions come back when
// loading ends.
QWidget* RobinPanelView::build() {
  const RobinPanel::Panel look = RobinPanel::panel(s);
  auto [box, column] = stack(this, 13);

  auto* title = ScannerWidgets::row(nullptr, 8);
  title->addWidget(text(look.title, pixels(headline, QFont::DemiBold), paper(), false, box));
  QLabel* chain = text(look.chain, pixels(14), fade(), false, box);
  chain->setMinimumWidth(0);
  title->addWidget(chain);
  title->addStretch(1);
  auto* info = new PlainButton(box);
  info->symbol(QStringLiteral("info.circle"), 14);
  setPlainToolTip(info, look.infoHelp);
  info->setAccessibleName(look.infoHelp);
  connect(info, &QAbstractButton::clicked, this, [this] { RobinPanel::toggleExplanation(s); });
  title->addWidget(info);
  auto* reload = new PlainButton(box);
  reload->symbol(QStringLiteral("arrow.clockwise"), 14);
  setPlainToolTip(reload, look.refreshHelp);
  reload->setAccessibleName(look.refreshHelp);
  reload->setEnabled(look.refreshEnabled);
  if (!look.refreshEnabled) reload->tint(fade());
  connect(reload, &QAbstractButton::clicked, this, [this] { RobinPanel::refresh(s); });
  title->addWidget(reload);
  column->addLayout(title);

  if (look.progress) {
    auto* progress = new QProgressBar(box);
    // A range of 0 to 0 makes the bar show activity without a percentage.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedHeight(4);
    column->addWidget(progress);
  }
  if (look.notTracked) column->addWidget(text(*look.notTracked, pixels(13), fade(), true, box));
  if (look.issue) column->addWidget(text(*look.issue, pixels(caption), robinColor(Tint::orange), true, box));
  if (look.record) {
    column->addWidget(headerCard(*s.robinRecord.get()));
    if (look.noCalls) column->addWidget(text(*look.noCalls, pixels(14), fade(), true, box));
    if (look.list) column->addWidget(callList());
  }
  if (look.footer) {
    column->addWidget(divider(box));
    if (look.fxTwitter) {
      auto* fx = new PlainButton(box);
      fx->label(*look.fxTwitter, sized(14)).tint(ember());
      fx->alignLeading = true;
      connect(fx, &QAbstractButton::clicked, this, [this] { RobinPanel::fxTwitter(s); });
      column->addWidget(fx, 0, Qt::AlignLeft);
    }
    // The callback may be unset or return no widget; either leaves the footer without that row.
    if (look.readerActions && readerActions)
      if (QWidget* actions = readerActions()) column->addWidget(actions);
  }
  return box;
}

QWidget* RobinPanelView::headerCard(const RobinRecord& record) {
  const RobinPanel::Header h = RobinPanel::header(record, s.robinExplanation.get(), userLocale());
  auto* card = new CurveBox(tile(), this);  // a card on `tile` in the theme's curve
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(13, 13, 13, 13);
  column->setSpacing(10);
  if (!h.figures.isEmpty()) {
    auto* figures = ScannerWidgets::row(nullptr, 8);
    for (const RobinPanel::Figure& f : h.figures) {
      auto* cell = new QVBoxLayout;
      cell->setSpacing(4);
      cell->addWidget(text(f.title, pixels(caption), fade(), false, card));
      cell->addWidget(text(f.value, pixels(21, QFont::DemiBold), robinColor(f.tint), false, card));
      figures->addLayout(cell, 1);
    }
    column->addLayout(figures);
  }
  if (h.bar) column->addWidget(new ShareBar(*h.bar, card));
  auto* subtitle = ScannerWidgets::row(nullptr, 6);
  subtitle->addWidget(text(h.subtitle, pixels(caption), fade(), false, card));
  if (h.mentions) subtitle->addWidget(text(*h.mentions, pixels(caption), fade(), false, card));
  subtitle->addStretch(1);
  if (h.date) subtitle->addWidget(text(*h.date, pixels(caption), fade(), false, card));
  column->addLayout(subtitle);
  if (!h.explanation.isEmpty()) {
    column->addWidget(divider(card));
    for (const QString& line : h.explanation) column->addWidget(text(line, pixels(caption), paper(), true, card));
  }
  return card;
}

// Expects a record in the model: headings are read by index, and the list made without a record
// has none. build calls this only when look.list is set.
QWidget* RobinPanelView::callList() {
  const RobinPanel::List l = RobinPanel::list(s, userLocale());
  auto [box, column] = stack(this, 10);

  auto* title = ScannerWidgets::row(nullptr, 8);
  title->addWidget(text(l.title, pixels(headline, QFont::DemiBold), paper(), false, box));
  title->addStretch(1);
  title->addWidget(text(l.priced, pixels(caption), fade(), false, box));
  column->addLayout(title);

  auto addChip = [&](QHBoxLayout* line, const RobinPanel::Chip& c) {
    auto* chip = new RobinChip(c, box);
    // c is captured by value, because the list it comes from ends with this function while the
    // chip lives on.
    connect(chip, &QAbstractButton::clicked, this, [this, c] { RobinPanel::chipClicked(s, c); });
    line->addWidget(chip);
  };
  auto* outcomes = ScannerWidgets::row(nullptr, 5);
  for (qsizetype i = 0; i < l.outcomes.size(); ++i) {
    // Index 3 is the crash chip, so the flat count lands between losses and crash; this rests on
    // the order set in RobinPanel::list.
    if (i == 3 && l.flat) outcomes->addWidget(text(*l.flat, pixels(caption), fade(), false, box));
    addChip(outcomes, l.outcomes[i]);
  }
  outcomes->addStretch(1);
  column->addLayout(outcomes);

  auto* risks = ScannerWidgets::row(nullptr, 5);
  const QColor orange = robinColor(Tint::orange);
  risks->addWidget(ScannerWidgets::symbol(QStringLiteral("exclamationmark.triangle"), caption, orange, box));
  risks->addWidget(text(l.riskTitle, pixels(caption), orange, false, box));
  for (const RobinPanel::Chip& c : l.risks) addChip(risks, c);
  risks->addStretch(1);
  column->addLayout(risks);

  if (l.noPrice) column->addWidget(text(*l.noPrice, pixels(caption), fade(), false, box));

  auto* headings = ScannerWidgets::row(nullptr, 3);
  headings->addWidget(text(l.headings[0], pixels(caption), fade(), false, box), 1);
  // The same widths as the hour, low and now columns in RowButton, with the extra 6 after the
  // first; change both together or the headings drift from the figures.
  const int widths[] = {54, 53, 59};
  for (int i = 0; i < 3; ++i) {
    QLabel* h = text(l.headings[i + 1], pixels(caption), fade(), false, box);
    h->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->setFixedWidth(widths[i]);
    headings->addWidget(h);
    if (i == 0) headings->addSpacing(6);
  }
  // Room for the chevron column, which has no heading.
  headings->addSpacing(16);
  column->addLayout(headings);

  // Each row draws the divider above it.
  for (const RobinPanel::Row& r : l.rows) column->addWidget(callRow(r));
  return box;
}

// A closed row is the bare button. An open one is a box that holds the button, the price and
// liquidity lines, the address and the actions.
QWidget* RobinPanelView::callRow(const RobinPanel::Row& r) {
  auto* button = new RowButton(r, this);
  // Copied for the handler, since r belongs to a list that callList drops on return.
  const QString id = r.id;
  connect(button, &QAbstractButton::clicked, this, [this, id] { RobinPanel::rowClicked(s, id); });
  if (!r.details) return button;

  auto [box, column] = stack(this, 9);
  button->setParent(box);
  column->addWidget(button);
  if (r.details) {
    const RobinPanel::Details& d = *r.details;
    auto* price = ScannerWidgets::row(nullptr, 4);
    price->addWidget(text(d.price, pixels(caption), paper(), false, box));
    price->addStretch(1);
    price->addWidget(text(d.liquidity, pixels(caption), paper(), false, box));
    column->addLayout(price);

    auto* liquidity = ScannerWidgets::row(nullptr, 4);
    liquidity->addWidget(text(d.dayTitle, pixels(caption), fade(), false, box));
    liquidity->addWidget(deltaLabel(d.pulled, box));
    liquidity->addStretch(1);
    // The first day's figure is shown even without a value, as a dash; the change against the
    // first pricing appears only when it is known.
    if (d.lpChange) {
      liquidity->addWidget(text(d.lpTitle, pixels(caption), fade(), false, box));
      liquidity->addWidget(deltaLabel(*d.lpChange, box));
    }
    column->addLayout(liquidity);

    QLabel* address = text(d.address, pixels(11), paper(), false, box);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(11);
    address->setFont(mono);
    // An address reads left to right even when the rest of the panel is mirrored.
    address->setLayoutDirection(Qt::LeftToRight);
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(address);

    auto* action = ScannerWidgets::row(nullptr, 4);
    QLabel* post = text(d.post, pixels(caption), fade(), false, box);
    post->setTextInteractionFlags(Qt::TextSelectableByMouse);
    action->addWidget(post);
    action->addStretch(1);
    auto* dex = new PlainButton(box);
    dex->label(d.action, sized(headline, QFont::DemiBold)).tint(robinColor(Tint::mint));
    // Copied, as d refers to the row's details, which are gone by the time of a click.
    const QString token = d.address;
    connect(dex, &QAbstractButton::clicked, this, [this, token] {
      m.app.lookupToken(token);
      m.app.openPage(Page::dex);
    });
    action->addWidget(dex);
    column->addLayout(action);
  }
  return box;
}
