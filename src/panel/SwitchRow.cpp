/*
 * Turns one list entry and the shared model state into a row's appearance, and turns pointer input
 * on that row back into model changes. look() is a pure reading of the model; show() stores its
 * result, and painting and placement work from that stored copy rather than from the model. Mouse
 * events of the row's parts pass through eventFilter(), which feeds the swipe helpers; these write
 * dragID and slide, and the offset becomes visible when a new Look is passed to show(). Rows are
 * reused for different items, so handlers read the current entry or copy what they need.
 */
#include "panel/SwitchRow.h"

#include "model/Model.h"
#include "panel/Deck.h"
#include "panel/Switcher.h"
#include "platform/Translation.h"
#include "ui/Controls.h"
#include "ui/PanelButton.h"
#include "ui/Symbols.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>
#include <cmath>

namespace switchrow {

// Colours repeat every eight rows, so 9 gives slot 1. The second modulo lifts negative remainders
// into range: -1 gives -1, then 7.
qint64 badgeColor(qint64 i) {
  return tabLetters[((i % 8) + 8) % 8];
}

QString badgeLetter(const QString& title) {
  if (title.isEmpty()) return {};
  // The first character as the reader sees it, so that an emoji or an accented letter stays whole.
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, title);
  // The finder reports -1 when there is no further boundary; the fallback then takes one code
  // unit.
  const qsizetype end = finder.toNextBoundary();
  return title.left(end > 0 ? end : 1).toUpper();
}

Look look(const Model& m, const Item& item, qint64 i, qint64 count) {
  Look out;
  const bool app = item.app();
  // Keyboard and pointer highlights exclude each other: usingKeys decides whether the cursor's
  // position or the hovered id counts, so the two never light different rows at once.
  out.highlighted = m.usingKeys.get() ? m.cursor.get() == i : m.hovered.get() == item.id;
  out.pinned = m.pins->contains(item.path);
  // Also on a window's or tab's row, where the pin stays hidden: screen readers list it still.
  out.pinLabel = ::tr(out.pinned ? QStringLiteral("Unpin") : QStringLiteral("Pin"));
  out.count = app ? count : 0;
  out.dragging = m.dragID.get() == item.id;
  if (app) {
    // An unpinned app shows its pin only while highlighted. A pinned app shows it all the time if
    // it has no windows or tabs, and not at all if it has some, which leaves the space to the
    // expand button.
    out.showPin = (out.highlighted || out.pinned) && (out.count == 0 || !out.pinned);
    out.pinSymbol = out.pinned ? QStringLiteral("pin.fill") : QStringLiteral("pin");
    out.pinColor = out.pinned ? (out.highlighted ? pinHighlighted : pinPinned) : pinLoose;
    out.showExpand = out.count >= 1;
    out.showCount = out.showExpand && out.highlighted;
    out.menu = true;
  }
  // Only the row named by dragID takes the shared slide, so a single row moves at a time. The
  // symbol behind it fades in with distance: a slide of 20 gives 0.5, and 40 or more gives 1.
  if (out.dragging) {
    out.offset = m.slide.get();
    out.backSymbol = out.pinned ? QStringLiteral("pin.slash") : QStringLiteral("pin.fill");
    out.backTrailing = out.pinned;
    out.backOpacity = std::min(1.0, std::abs(m.slide.get()) / 40.0);
  }
  out.indented = m.expanded->has_value();
  out.arrowOpacity = out.indented && i == 0 ? 1 : 0;
  if (item.tab) {
    out.badge = true;
    out.badgeLetter = badgeLetter(item.title);
    out.badgeColor = badgeColor(i);
  }
  out.titleSize = app ? 15 : 13.5;
  // Switcher computes row tops from the same 36 and 37 before any row exists, so a change here
  // must be made there too, or rows overlap or drift apart.
  out.height = app ? 36 : 37;
  return out;
}

bool swipeRecognised(QPointF t) {
  return std::hypot(t.x(), t.y()) >= 12;
}

std::optional<double> swipeOffset(bool app, bool pinned, QPointF t) {
  // The comparison is strict, so an exact diagonal does not move the row. For an unpinned app (90,
  // 10) gives 72 and (-30, 5) gives 0; for a pinned one the range is mirrored to -72 through 0.
  if (!app || !(std::abs(t.x()) > std::abs(t.y()))) return std::nullopt;
  return pinned ? std::clamp(t.x(), -72.0, 0.0) : std::clamp(t.x(), 0.0, 72.0);
}

void swipeMoved(Model& m, const Item& item, QPointF translation) {
  const std::optional<double> offset = swipeOffset(item.app(), m.pins->contains(item.path), translation);
  // A drag that turns mostly vertical leaves the last offset standing instead of resetting it.
  if (!offset) return;
  m.dragID = item.id;
  m.slide = *offset;
}

void swipeEnded(Model& m, const Item& item) {
  // Toggling is enough, with no look at the direction, because swipeOffset() lets a row move only
  // the way that changes its state. The id check keeps a slide belonging to another row from
  // toggling this one. Exactly 43 does not toggle.
  if (m.dragID.get() == item.id && std::abs(m.slide.get()) > 43) m.togglePin(item.path);
  m.dragID = std::nullopt;
  m.slide = 0;
}

}  // namespace switchrow

namespace {

// The row's moving part: the highlight and, in an expanded list, the turn arrow.
class RowFace final : public QWidget {
public:
  RowFace(SwitchRow* row) : QWidget(row), row(row) {}

protected:
  void paintEvent(QPaintEvent*) override {
    const switchrow::Look& look = row->look();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (look.highlighted) {
      p.setPen(Qt::NoPen);
      p.setBrush(chip());
      p.drawRoundedRect(QRectF(rect()), 10, 10);
    }
    if (look.indented && look.arrowOpacity > 0) {
      p.setOpacity(look.arrowOpacity);
      const QRectF arrow(8, 0, 48, height());
      Symbols::draw(p, QStringLiteral("arrow.turn.down.right"),
                    QStyle::visualRect(layoutDirection(), rect(), arrow.toRect()), 14, fade());
    }
  }

private:
  SwitchRow* row;
};

// The row's main button: icon or letter badge, title and, for all but apps, the detail line.
class RowButton final : public PanelButton {
public:
  // The parent is the face, not the row, so the button travels with a swipe. The face must
  // therefore exist before this constructor runs.
  RowButton(SwitchRow* row) : PanelButton(row->face), row(row) { setFocusPolicy(Qt::NoFocus); }

protected:
  void paintEvent(QPaintEvent*) override {
    const Item& item = row->item();
    const switchrow::Look& look = row->look();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Mirrors a box for right-to-left layouts: in a button 200 wide, the icon box from 0 to 24
    // becomes 176 to 200.
    auto flip = [&](const QRectF& r) { return rtl ? QRectF(width() - r.right(), r.y(), r.width(), r.height()) : r; };
    const QRectF iconBox = flip(QRectF(0, (height() - 24) / 2.0, 24, 24));
    if (look.badge) {
      p.setPen(Qt::NoPen);
      p.setBrush(paper());
      p.drawRoundedRect(iconBox, 6, 6);
      p.setPen(hexColor(look.badgeColor));
      p.setFont(uiFont(14, QFont::Bold));
      p.drawText(iconBox, Qt::AlignCenter, look.badgeLetter);
    } else {
      paintAppIcon(p, iconBox, item.icon(), item.title);
    }
    const double left = 24 + 7;
    const double textWidth = std::max(0.0, width() - left - 1);
    const QFont titleFont = uiFont(look.titleSize);
    const QFontMetricsF titleMetrics(titleFont);
    const bool twoLines = !item.app();
    const QFont detailFont = uiFont(10.5);
    const QFontMetricsF detailMetrics(detailFont);
    const double block = titleMetrics.height() + (twoLines ? 1 + detailMetrics.height() : 0);
    // Title and detail are centred as one block, with one point between them; an app's title is
    // centred alone.
    double y = (height() - block) / 2;
    p.setFont(titleFont);
    p.setPen(paper());
    const Qt::Alignment align = Qt::AlignLeading | Qt::AlignVCenter;
    p.drawText(flip(QRectF(left, y, textWidth, titleMetrics.height())), int(align) | Qt::TextSingleLine,
               titleMetrics.elidedText(item.title, Qt::ElideRight, textWidth));
    if (twoLines) {
      y += titleMetrics.height() + 1;
      p.setFont(detailFont);
      p.setPen(rowDetail());
      p.drawText(flip(QRectF(left, y, textWidth, detailMetrics.height())), int(align) | Qt::TextSingleLine,
                 detailMetrics.elidedText(item.detail, Qt::ElideRight, textWidth));
    }
  }

private:
  SwitchRow* row;
};

}  // namespace

SwitchRow::SwitchRow(Deck& d, QWidget* parent) : QWidget(parent), deck(d) {
  face = new RowFace(this);
  main = new RowButton(this);
  pin = new PlainButton(face);
  pin->setFixedSize(30, 32);
  pin->rotation = 38;
  expand = new PlainButton(face);
  expand->trailing = QStringLiteral("chevron.right");
  expand->trailingSize = 11;
  expand->spacing = 5;
  expand->setFont(uiFont(12, QFont::Bold));
  expand->setAccessibleName(::tr(QStringLiteral("Expand")));
  // The parts cover the row and receive the mouse events themselves, so the row watches all four
  // to notice a swipe wherever it begins.
  for (QWidget* part : {face, main, static_cast<QWidget*>(pin), static_cast<QWidget*>(expand)})
    part->installEventFilter(this);

  // The handlers read entry at the time of the click, not when connected, so a reused row acts on
  // the item it shows now.
  connect(static_cast<QAbstractButton*>(main), &QAbstractButton::clicked, this,
          [this] { switcher::choose(deck.m, entry, [this](const std::function<void()>& c) { deck.animate(c); }); });
  connect(pin, &QAbstractButton::clicked, this, [this] { deck.m.togglePin(entry.path); });
  connect(expand, &QAbstractButton::clicked, this, [this] {
    Model& m = deck.m;
    // Copied so that the change handed to animate() depends only on the model and this path, not
    // on a row that show() may have given another item.
    const QString path = entry.path;
    deck.animate([&m, path] {
      m.expanded = path;
      m.query = QString();
    });
  });
}

void SwitchRow::show(const Item& item, qint64 index, const switchrow::Look& look, qint64 icons) {
  // The icon generation takes part because new icons can call for a repaint even though item and
  // look compare equal.
  const bool same = item == entry && index == position && look == current && icons == iconsDrawn;
  if (same) return;
  // Compared before current is overwritten. Only fields that affect geometry count; a changed
  // highlight or colour needs just a repaint. The count matters because its digits change the
  // width of the expand button.
  const bool relayout = look.height != current.height || look.indented != current.indented ||
                        look.showPin != current.showPin || look.showExpand != current.showExpand ||
                        look.showCount != current.showCount || look.count != current.count ||
                        look.offset != current.offset;
  entry = item;
  position = index;
  current = look;
  iconsDrawn = icons;
  // Outside text goes to the name, never to the button's text, where "&" would make a shortcut.
  main->setAccessibleName(item.app() ? item.title : item.title + QStringLiteral(", ") + item.detail);
  pin->setVisible(look.showPin);
  pin->leading = look.pinSymbol;
  pin->leadingSize = 14;
  pin->color = hexColor(look.pinColor);
  pin->setAccessibleName(look.pinLabel);
  expand->setVisible(look.showExpand);
  expand->setText(look.showCount ? QString::number(look.count) : QString());
  // Must come after current is set: a height change can lead to resizeEvent(), and placeParts()
  // reads current.
  if (height() != look.height) setFixedHeight(look.height);
  // The expand button already has its new text here, so its size hint is up to date.
  if (relayout) placeParts();
  face->update();
  main->update();
  pin->update();
  expand->update();
  update();
}

void SwitchRow::resizeEvent(QResizeEvent*) {
  placeParts();
}

void SwitchRow::placeParts() {
  const int w = width(), h = height();
  // Only the face shifts, taking the buttons along. The row itself stays put and paints the symbol
  // behind.
  face->setGeometry(int(std::lround(current.offset)), 0, w, h);
  const QRect all(0, 0, w, h);
  int leading = 8 + (current.indented ? 48 : 0);
  int trailing = w - 16;
  auto place = [&](QWidget* part, int partWidth, int partHeight) {
    trailing -= partWidth;
    part->setGeometry(
        QStyle::visualRect(layoutDirection(), all, QRect(trailing, (h - partHeight) / 2, partWidth, partHeight)));
  };
  // Parts are placed from the trailing edge inwards, so expand comes before pin and the main
  // button takes what remains. At width 300 with only a pin, trailing starts at 284, the pin spans
  // 254 to 284 and the main button 8 to 254. Hidden parts use no space.
  if (current.showExpand) place(expand, expand->sizeHint().width(), 34);
  if (current.showPin) place(pin, 30, 32);
  main->setGeometry(QStyle::visualRect(layoutDirection(), all, QRect(leading, 0, std::max(0, trailing - leading), h)));
}

void SwitchRow::paintEvent(QPaintEvent*) {
  if (current.backSymbol.isEmpty()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(current.backOpacity);
  const double size = 14;
  const double x = current.backTrailing ? width() - 8 - size : 8;
  const QRect box = QRectF(x, (height() - size) / 2, size, size).toRect();
  Symbols::draw(p, current.backSymbol, QStyle::visualRect(layoutDirection(), rect(), box), size, paper());
}

void SwitchRow::enterEvent(QEnterEvent*) {
  Model& m = deck.m;
  // The id is empty until the first show(), when there is no item to hover.
  if (m.test || entry.id.isEmpty()) return;
  m.hovered = entry.id;
  m.usingKeys = false;
}

void SwitchRow::leaveEvent(QEvent*) {
  Model& m = deck.m;
  if (m.test || entry.id.isEmpty()) return;
  // Clears the hover only if it is still this row's, so that another row's newer hover survives.
  if (m.hovered.get() == entry.id) m.hovered = std::nullopt;
}

QMenu* SwitchRow::menu() {
  if (!current.menu) return nullptr;
  auto* menu = new QMenu(this);
  // The actions hold their own copy, so they apply to the item the menu was opened for even if the
  // row is reused meanwhile. The menu is a child of the row; contextMenuEvent() also deletes it on
  // closing.
  const Item item = entry;
  Model& m = deck.m;
  menu->addAction(::tr(QStringLiteral("Open app")), this, [&m, item] { m.select(item); });
  menu->addAction(current.pinned ? ::tr(QStringLiteral("Unpin")) : ::tr(QStringLiteral("Pin")), this,
                  [&m, item] { m.togglePin(item.path); });
  return menu;
}

void SwitchRow::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* m = menu();
  if (!m) return;
  m->setAttribute(Qt::WA_DeleteOnClose);
  m->popup(event->globalPos());
}

bool SwitchRow::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() == Qt::LeftButton) {
        // Global coordinates are needed because the face moves with the drag; positions local to a
        // part would shift under the pointer.
        pressedAt = e->globalPosition();
        swiping = false;
      }
      break;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (!pressedAt || !(e->buttons() & Qt::LeftButton)) break;
      const QPointF translation = e->globalPosition() - *pressedAt;
      // Once recognised, a swipe stays one until release, even if the pointer returns to within 12
      // points of the start.
      if (!swiping && switchrow::swipeRecognised(translation)) swiping = true;
      if (swiping) switchrow::swipeMoved(deck.m, entry, translation);
      break;
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() != Qt::LeftButton || !pressedAt) break;
      pressedAt.reset();
      // The filter runs before the button handles the release. With the button no longer down,
      // that release emits no clicked signal. The event itself is still passed on.
      if (std::exchange(swiping, false)) {
        // A swipe is no click.
        if (auto* button = qobject_cast<QAbstractButton*>(watched)) button->setDown(false);
        switchrow::swipeEnded(deck.m, entry);
      }
      break;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}
