/*
 * Connects the search field and the filter chips to the model in both directions. Typing and chip
 * presses write to the model, and render() copies the model's answer back into the widgets without
 * sending it round again. A watch on the query applies the side effects of a changed search,
 * whoever changed it. The chips have no layout: layoutChips() sizes and places them whenever their
 * row is resized, shrinking the labels when space is short.
 */
#include "panel/Tabs.h"

#include "model/Model.h"
#include "panel/Deck.h"
#include "platform/Translation.h"
#include "ui/Controls.h"
#include "ui/PanelButton.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>
#include <numeric>

namespace tabs {

const QStringList& chips() {
  // These names serve as translation keys, as the section values stored in the model and, by
  // position, as the match for chipWidgets in render(). Renaming or reordering them affects all
  // three.
  static const QStringList names{QStringLiteral("All"), QStringLiteral("Recents"), QStringLiteral("Pinned"),
                                 QStringLiteral("Workspaces")};
  return names;
}

bool selected(const QString& chip, Page page, const QString& section) {
  if (chip == u"Workspaces") return page == Page::sets;
  // The page must match too: press() sets the section to "All" for Workspaces, and without this
  // check both chips would appear selected.
  return page == Page::jump && section == chip;
}

void press(Model& m, const QString& chip, const std::function<void(const std::function<void()>&)>& animate) {
  // The search, key mode and selected set are reset at once; only the switch of page and section
  // is animated.
  m.query = QString();
  m.usingKeys = false;
  m.selectedSet = std::nullopt;
  const bool sets = chip == u"Workspaces";
  animate([&m, sets, chip] {
    m.page = sets ? Page::sets : Page::jump;
    m.section = sets ? QStringLiteral("All") : chip;
  });
}

void queryChanged(Model& m, const QString& text) {
  // Text moves the highlight to the keyboard cursor, and clearing it gives the highlight back to
  // the pointer.
  m.usingKeys = !text.isEmpty();
  // A search begun on the sets page moves to the full list, unless a draft is open, in which case
  // the page stays.
  if (m.page.get() == Page::sets && !text.isEmpty() && !m.draft.get()) {
    m.page = Page::jump;
    m.section = QStringLiteral("All");
  }
}

double chipPadding(const QString& language) {
  return language.startsWith(u"en") ? 11 : 7;
}

double chipScale(const QList<double>& labelWidths, double padding, double width) {
  const double gaps = 3.0 * double(std::max<qsizetype>(0, labelWidths.size() - 1));
  const double text = std::accumulate(labelWidths.begin(), labelWidths.end(), 0.0);
  // Four labels totalling 200 with padding 11 in a width of 260 leave 260 - 9 - 88 = 163, so the
  // scale is 0.815. A width of 200 would give 0.515, which is raised to 0.73.
  const double room = width - gaps - 2 * padding * double(labelWidths.size());
  // Also keeps the division below from meeting a zero text width.
  if (text <= 0 || text <= room) return 1;
  return std::max(0.73, room / text);
}

}  // namespace tabs

namespace {

// The search field's capsule: `chip` with a thin light border drawn inside its edge.
class CapsuleBox final : public QWidget {
public:
  using QWidget::QWidget;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    p.fillPath(capsule(box), chip());
    p.setPen(QPen(withAlpha(paper(), 0.22), 1));
    // The pen is centred on its path, so insetting by half its width keeps the whole line inside
    // the widget.
    p.drawPath(capsule(box.adjusted(0.5, 0.5, -0.5, -0.5)));
  }
};

class ChipButton final : public PanelButton {
public:
  ChipButton(const QString& name, QWidget* parent) : PanelButton(parent) {
    setText(::tr(name));
    // Checkable so that a screen reader tells the selected chip; the model decides the state.
    setCheckable(true);
  }
  bool chosen = false;
  double padding = 11;
  double scale = 1;

  // Measured at full size regardless of scale, so layoutChips() can work out a new scale from it
  // without the previous one building up. sizeHint() applies the scale.
  double labelWidth() const { return QFontMetricsF(uiFont(11.5)).horizontalAdvance(text()); }
  QSize sizeHint() const override { return QSize(int(std::ceil(labelWidth() * scale + 2 * padding)), 30); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isDown()) p.setOpacity(0.8);
    const QRectF box = QRectF(rect());
    p.fillPath(capsule(box), chosen ? paper() : chip());
    paintFocusRing(p, capsule(box.adjusted(1, 1, -1, -1)));
    p.setPen(chosen ? ink() : paper());
    p.setFont(uiFont(11.5 * scale));
    const QRectF inner = box.adjusted(padding, 0, -padding, 0);
    p.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine,
               QFontMetrics(p.font()).elidedText(text(), Qt::ElideRight, int(std::ceil(inner.width()))));
  }
};

}  // namespace

Tabs::Tabs(Deck& d, QWidget* parent) : QWidget(parent), deck(d) {
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 11);
  stack->setSpacing(16);

  capsuleBox = new CapsuleBox(this);
  capsuleBox->setFixedHeight(42);
  auto* row = new QHBoxLayout(capsuleBox);
  row->setContentsMargins(13, 0, 13, 0);
  search = new QLineEdit(capsuleBox);
  search->setFrame(false);
  search->setFont(uiFont(14));
  search->setPlaceholderText(::tr(QStringLiteral("Search")));
  search->setAccessibleName(::tr(QStringLiteral("Search")));
  search->setAttribute(Qt::WA_MacShowFocusRect, false);
  // A style sheet replaces the panel's palette with the application's dark-on-light one, so the
  // text colour is named here; the placeholder follows it at half strength.
  search->setStyleSheet(
      QStringLiteral("QLineEdit { background: transparent; border: none; color: %1; }").arg(css(paper())));
  clear = new PlainButton(capsuleBox);
  clear->symbol(QStringLiteral("xmark.circle.fill"), 14).tint(fade());
  clear->setAccessibleName(::tr(QStringLiteral("Clear")));
  row->addWidget(search, 1);
  row->addWidget(clear);
  stack->addWidget(capsuleBox);

  chipRow = new QWidget(this);
  chipRow->setFixedHeight(30);
  chipRow->installEventFilter(this);
  for (const QString& name : tabs::chips()) {
    auto* button = new ChipButton(name, chipRow);
    // layoutChips() computes the scale with this same padding; the two must agree or the chips
    // miss their intended widths.
    button->padding = tabs::chipPadding(appLanguage());
    // Toggled, not clicked: a screen reader's toggle action sends no click.
    connect(button, &QAbstractButton::toggled, this, [this, name] {
      tabs::press(deck.m, name, [this](const std::function<void()>& change) { deck.animate(change); });
    });
    chipWidgets << button;
  }
  stack->addWidget(chipRow);

  // textEdited reports only the user's edits, so the setText() in render() does not come back
  // here.
  connect(search, &QLineEdit::textEdited, this, [this](const QString& text) { deck.m.query = text; });
  connect(search, &QLineEdit::returnPressed, this, [this] { deck.m.enter(); });
  connect(clear, &QAbstractButton::clicked, this, [this] { deck.m.query = QString(); });

  // Every writer of the search text counts, not only typing; the first delivery is the current
  // value, which is no change.
  bool first = true;
  // The flag lives in the lambda's own mutable copy, so it is used up by the first delivery.
  // Outside the main pages a changed query has no side effects here.
  queryWatch = deck.m.query.sink([this, first](const QString& text) mutable {
    if (std::exchange(first, false)) return;
    if (deck::mainPage(deck.m.page.get())) tabs::queryChanged(deck.m, text);
  });
}

void Tabs::render() {
  const Model& m = deck.m;
  // Skipped when equal, because setText() moves the text cursor to the end and would disturb
  // typing in the middle.
  if (search->text() != m.query.get()) search->setText(m.query.get());
  clear->setVisible(!m.query->isEmpty());
  for (qsizetype i = 0; i < chipWidgets.size(); ++i) {
    auto* button = static_cast<ChipButton*>(chipWidgets[i]);
    const bool chosen = tabs::selected(tabs::chips()[i], m.page.get(), m.section.get());
    // A click toggles a checkable button by itself; the model's answer wins.
    if (button->chosen != chosen || button->isChecked() != chosen) {
      button->chosen = chosen;
      // Without the blocker, setChecked() would emit toggled and run press() again, clearing the
      // search as a result of mere rendering.
      const QSignalBlocker quiet(button);
      button->setChecked(chosen);
      button->update();
    }
  }
  const int bottom = m.page.get() == Page::sets ? 14 : 11;
  if (layout()->contentsMargins().bottom() != bottom) layout()->setContentsMargins(0, 0, 0, bottom);
}

bool Tabs::eventFilter(QObject* watched, QEvent* event) {
  // The row's height is fixed, so in practice this follows changes of width.
  if (watched == chipRow && event->type() == QEvent::Resize) layoutChips();
  return QWidget::eventFilter(watched, event);
}

void Tabs::layoutChips() {
  QList<double> widths;
  for (QWidget* w : chipWidgets) widths << static_cast<ChipButton*>(w)->labelWidth();
  const double padding = tabs::chipPadding(appLanguage());
  const double scale = tabs::chipScale(widths, padding, chipRow->width());
  double used = 0;
  QList<int> sizes;
  for (QWidget* w : chipWidgets) {
    auto* button = static_cast<ChipButton*>(w);
    button->scale = scale;
    // No chip may be wider than the row itself.
    const int width = std::min(button->sizeHint().width(), chipRow->width());
    sizes << width;
    used += width;
  }
  // The space left over spreads evenly between the chips, "All" and "Workspaces" at the ends.
  const qsizetype gaps = std::max<qsizetype>(1, chipWidgets.size() - 1);
  // In a row of 300, chips of 50, 60, 60 and 80 leave 50, so each gap is about 16.7 and the last
  // chip ends at 300. The gap never falls below the 3 that chipScale() reckons with.
  const double gap = std::max(3.0, (chipRow->width() - used) / double(gaps));
  double x = 0;
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  for (qsizetype i = 0; i < chipWidgets.size(); ++i) {
    const int w = sizes[i];
    // x stays fractional and is rounded only here, so rounding errors do not add up along the row.
    // From right to left, the first chip of that example starts at 250.
    const int at = int(std::lround(rtl ? chipRow->width() - x - w : x));
    chipWidgets[i]->setGeometry(at, 0, w, 30);
    x += w + gap;
  }
}
