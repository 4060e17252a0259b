/*
 * Paints the panel's small controls and measures them by the same rules they are drawn by. A
 * PlainButton's setters change its look, its size hint adds up the parts, and its painting takes
 * the content width back from that hint, so the two must change together. ClampedText breaks its
 * text in one method that serves both its height and its painting. Toggle passes changes on
 * through a callback, which the model's own updates bypass. The free functions build plain-text
 * labels and tooltips and draw app icons.
 */
#include "ui/Controls.h"

#include "ui/Symbols.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QTextLayout>

#include <cmath>

PlainButton::PlainButton(QWidget* parent) : PanelButton(parent) {
  setFont(uiFont(14));
}

PlainButton& PlainButton::symbol(const QString& name, double size) {
  leading = name;
  leadingSize = size;
  updateGeometry();
  update();
  return *this;
}

PlainButton& PlainButton::label(const QString& t, const QFont& f) {
  setText(t);
  setFont(f);
  updateGeometry();
  return *this;
}

// The size hint does not depend on the colour, so a repaint is enough here, without a new layout.
PlainButton& PlainButton::tint(const QColor& c) {
  color = c;
  update();
  return *this;
}

QSize PlainButton::sizeHint() const {
  double width = 0, height = 0;
  int parts = 0;
  auto add = [&](double w, double h) {
    // Spacing goes before each part but the first: a 14 wide symbol, 50 wide text and an 11 wide
    // trailing symbol with spacing 6 make 14 + 6 + 50 + 6 + 11 = 87, before the pad.
    width += w + (parts++ ? spacing : 0);
    height = std::max(height, h);
  };
  if (!leading.isEmpty() || !icon().isNull()) add(leadingSize, leadingSize);
  if (!text().isEmpty()) add(fontMetrics().horizontalAdvance(text()), fontMetrics().height());
  if (!trailing.isEmpty()) add(trailingSize, trailingSize);
  return QSize(int(std::ceil(width)), int(std::ceil(height))).grownBy(pad);
}

void PlainButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect());
  if (circle) {
    const double d = std::min(box.width(), box.height());
    const QRectF disc(box.center().x() - d / 2, box.center().y() - d / 2, d, d);
    p.setPen(Qt::NoPen);
    p.setBrush(chip());
    p.drawEllipse(disc);
    p.setPen(QPen(withAlpha(paper(), 0.2), 1));
    p.setBrush(Qt::NoBrush);
    // Half a unit inwards, so that the 1 wide outline stays within the disc.
    p.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
  }
  // Set after the disc is drawn, so a press dims the content and leaves the disc as it is.
  if (isDown()) p.setOpacity(0.6);

  // The content is laid out in the box inside the pad; the ring keeps to the whole button.
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // QMargins knows only left and right, so the pad's leading side is swapped over by hand.
  const QMargins sides = rtl ? QMargins(pad.right(), pad.top(), pad.left(), pad.bottom()) : pad;
  const QRectF inner = QRectF(rect().marginsRemoved(sides));
  const QSize content = sizeHint().shrunkBy(pad);
  double x = alignLeading ? 0 : (inner.width() - content.width()) / 2;
  if (alignLeading && rtl) x = inner.width() - content.width();
  const double middle = inner.center().y();
  // In a right-to-left layout the parts run from the right.
  auto place = [&](double w) {
    // `x` counts from the side the parts start at. With an inner width of 100, a 14 wide part at x
    // = 20 lands 20 from the left, or at 100 - 20 - 14 = 66 in a right-to-left layout.
    const double at = inner.left() + (rtl ? inner.width() - x - w : x);
    x += w + spacing;
    return at;
  };
  if (!leading.isEmpty() || !icon().isNull()) {
    const double at = place(leadingSize);
    const QRectF box(at, middle - leadingSize / 2, leadingSize, leadingSize);
    // A named symbol wins over the button's icon when both are set; the size hint counts them as
    // one part.
    if (leading.isEmpty())
      icon().paint(&p, box.toRect());
    else
      Symbols::draw(p, leading, box, leadingSize, color, rotation);
  }
  if (!text().isEmpty()) {
    const double w = fontMetrics().horizontalAdvance(text());
    const double at = place(w);
    p.setPen(color);
    p.setFont(font());
    p.drawText(QRectF(at, inner.top(), w + 1, inner.height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               text());
  }
  if (!trailing.isEmpty()) {
    const double at = place(trailingSize);
    Symbols::draw(p, trailing, QRectF(at, middle - trailingSize / 2, trailingSize, trailingSize), trailingSize, color);
  }
  if (keyboardFocus()) {
    // Undoes the dimming of a pressed button, so the ring keeps its full strength.
    p.setOpacity(1);
    QPainterPath ring;
    ring.addRoundedRect(ringBox(), 6, 6);
    paintFocusRing(p, ring);
  }
}

QLabel* plainLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setFont(font);
  // Changes one role in a copy of the label's palette, so the other colours stay as they were.
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, color);
  label->setPalette(p);
  return label;
}

QLabel* plainLabel(const QString& text, int pixels, QWidget* parent, bool wrap) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(wrap);
  QFont font = label->font();
  font.setPixelSize(pixels);
  label->setFont(font);
  return label;
}

Toggle::Toggle(QColor on, QColor off, QWidget* parent) : QCheckBox(parent), on(std::move(on)), off(std::move(off)) {
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // `toggled` also fires when code calls setChecked, which is why `display` has to silence it.
  // `set` may be left empty.
  connect(this, &QCheckBox::toggled, this, [this](bool checked) {
    if (set) set(checked);
  });
}

void Toggle::display(bool checked) {
  // Blocks the signals only until the method returns; the check state still changes and the switch
  // is still redrawn.
  const QSignalBlocker quiet(this);
  setChecked(checked);
}

void Toggle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
  const double radius = track.height() / 2;
  p.setPen(hasFocus() ? QPen(paper(), 1) : Qt::NoPen);
  p.setBrush(isChecked() ? on : off);
  p.drawRoundedRect(track, radius, radius);
  // At the hinted 34 by 20 the track is 32 by 18 and the knob 14 wide, 2 inside the track: its
  // left edge is at 3 when off and at 33 - 2 - 14 = 17 when on.
  const double knob = track.height() - 4;
  const double x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
  p.setPen(Qt::NoPen);
  p.setBrush(isEnabled() ? paper() : knobDisabled());
  p.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}

void setPlainToolTip(QWidget* widget, const QString& text) {
  // The <qt> tag makes Qt read the string as rich text, which turns the escaped characters back
  // into the ones in `text`. Escaping without the tag could show the entities themselves.
  widget->setToolTip(QStringLiteral("<qt>") + text.toHtmlEscaped() + QStringLiteral("</qt>"));
  widget->setAccessibleDescription(text);
}

QString focusRingRule() {
  // The leading space lets the rule be appended straight after another one.
  return QStringLiteral(" QPushButton:focus { border: 2px solid %1; }").arg(css(ember()));
}

void paintAppIcon(QPainter& p, const QRectF& box, const QIcon& icon, const QString& title) {
  if (!icon.isNull()) {
    icon.paint(&p, box.toRect());
    return;
  }
  // The pen, brush and font set for the tile must not leak into what the caller draws next.
  p.save();
  QLinearGradient fill(box.topLeft(), box.bottomLeft());
  fill.setColorAt(0, iconTop());
  fill.setColorAt(1, iconBottom());
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  // The corners and the letter scale with the box: one of 32 by 32 gets a radius of 8 and a letter
  // of size 18, rounded from 17.6. An empty title leaves the tile blank.
  const double r = box.width() / 4;
  p.drawRoundedRect(box, r, r);
  p.setPen(iconLetter());
  p.setFont(uiFont(std::round(box.height() * 0.55), QFont::DemiBold));
  p.drawText(box, Qt::AlignCenter, title.left(1).toUpper());
  p.restore();
}

void CurveBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintCard(p, QRectF(rect()), fill);
}

namespace {

// The text is painted, so a screen reader is told it is a label, named by its whole text.
QAccessibleInterface* clampedTextAccess(const QString& className, QObject* object) {
  // Qt offers the factory objects of other classes too; a null result leaves those to Qt's other
  // factories.
  if (className != QLatin1String("ClampedText") || !object || !object->isWidgetType()) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StaticText);
}

}  // namespace

ClampedText::ClampedText(int lines, QWidget* parent) : QWidget(parent), maximumLines(lines) {
  // A static's initializer runs once, so the factory is installed with the first ClampedText and
  // not again for later ones.
  static const bool accessible = (QAccessible::installFactory(clampedTextAccess), true);
  (void)accessible;
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Without this flag a layout would not ask for the height at a given width, and wrapped lines
  // would get the wrong room.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void ClampedText::setText(const QString& text) {
  if (text == content) return;
  content = text;
  // The name is the whole text, also when the painted lines cut it.
  setAccessibleName(text);
  updateGeometry();
  update();
}

// Wraps at words, or inside a word too long for a line. With a limit of 2, the first line is taken
// as laid out and the second gets everything from its start onwards, elided only if that is wider
// than `width`. Empty text or a width of 0 gives no lines, and so a height of 0.
QStringList ClampedText::lines(int width) const {
  QStringList out;
  if (content.isEmpty() || width <= 0) return out;
  QTextLayout layout(content, font());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    if (out.size() + 1 == maximumLines) {
      // The last allowed line takes the rest of the text, cut to fit.
      const QString rest = content.mid(line.textStart()).simplified();
      out << fontMetrics().elidedText(rest, Qt::ElideRight, width);
      break;
    }
    out << content.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return out;
}

int ClampedText::heightForWidth(int width) const {
  return int(lines(width).size()) * fontMetrics().lineSpacing();
}

QSize ClampedText::sizeHint() const {
  // Before the widget has a width, the height is worked out for 200.
  const int w = width() > 0 ? width() : 200;
  return QSize(w, heightForWidth(w));
}

void ClampedText::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font());
  p.setPen(palette().color(QPalette::WindowText));
  const int step = fontMetrics().lineSpacing();
  int y = 0;
  for (const QString& line : lines(width())) {
    // AlignLeading follows the layout direction, so lines start at the right in a right-to-left
    // interface.
    p.drawText(QRect(0, y, width(), step), int(Qt::AlignVCenter | Qt::AlignLeading) | Qt::TextSingleLine, line);
    y += step;
  }
}
