#include "scanner/ScannerWidgets.h"

#include "platform/Observable.h"
#include "ui/Controls.h"
#include "ui/FocusMark.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A wrapping label that asks for the height of its lines at its width: the page scrolls instead of
// squeezing the lines over one another once it is taller than the panel.
class WrappedLabel final : public QLabel {
public:
  using QLabel::QLabel;
  QSize minimumSizeHint() const override {
    const QSize base = QLabel::minimumSizeHint();
    return width() > 0 ? QSize(base.width(), std::max(base.height(), heightForWidth(width()))) : base;
  }

protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) updateGeometry();
  }
};

}  // namespace

namespace ScannerWidgets {

QFont pixels(double size, QFont::Weight weight) {
  return uiFont(size, weight);
}

QFont caption() {
  return pixels(11);
}

QLabel* text(const QString& value, const QFont& font, const QColor& color, bool wrap, QWidget* parent) {
  QLabel* label = wrap ? new WrappedLabel(value, parent) : new QLabel(value, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(wrap);
  // Inside a button a label would take the button's text role and colour.
  label->setForegroundRole(QPalette::WindowText);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  // A word longer than the row (an address, a link) must not widen the page: it is cut instead.
  if (wrap) label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return label;
}

QLabel* picture(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QLabel* symbol(const QString& name, double size, const QColor& tint, QWidget* parent) {
  QLabel* label = picture(parent);
  label->setPixmap(Symbols::pixmap(name, size, tint, parent->devicePixelRatioF()));
  label->setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
  return label;
}

// An outside title never becomes a mnemonic.
QPushButton* flat(const QString& title, const QFont& font, const QColor& color, QWidget* parent) {
  auto* button = new QPushButton(QString(title).replace(u'&', QStringLiteral("&&")), parent);
  button->setFlat(true);
  button->setFont(font);
  button->setCursor(Qt::PointingHandCursor);
  // The transparent border holds the place of the keyboard's focus ring; a click takes no focus,
  // as on the panel's painted buttons.
  button->setFocusPolicy(Qt::TabFocus);
  button->setStyleSheet(QStringLiteral("QPushButton { border: 2px solid transparent; border-radius: 4px; padding: 0;"
                                       " text-align: left; color: %1; }"
                                       "QPushButton:disabled { color: %2; }")
                            .arg(css(color), css(textDisabled())) +
                        focusRingRule());
  button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  return button;
}

QProgressBar* indeterminate(QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  bar->setRange(0, 0);
  bar->setTextVisible(false);
  bar->setMaximumHeight(4);
  return bar;
}

QWidget* divider(QWidget* parent) {
  auto* line = new QWidget(parent);
  line->setFixedHeight(1);
  line->setAutoFillBackground(true);
  QPalette p = line->palette();
  QColor c = paper();
  c.setAlphaF(0.12f);
  p.setColor(QPalette::Window, c);
  line->setPalette(p);
  return line;
}

QVBoxLayout* column(QWidget* box, int spacing) {
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  return layout;
}

QHBoxLayout* row(QWidget* box, int spacing) {
  auto* layout = box ? new QHBoxLayout(box) : new QHBoxLayout;
  layout->setContentsMargins(0, 0, 0, 0);
  if (spacing >= 0) layout->setSpacing(spacing);
  return layout;
}

std::pair<QWidget*, QVBoxLayout*> stack(QWidget* parent, int spacing) {
  auto* box = new QWidget(parent);
  return {box, column(box, spacing)};
}

RowButton::RowButton(QBoxLayout* row, bool card, QWidget* parent) : PanelButton(parent), card(card) {
  setLayout(row);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void RowButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintTile(p, card);
}

LazyColumn::LazyColumn(qsizetype count, int spacing, std::function<QWidget*(qsizetype, QWidget*)> make, QWidget* parent)
    : QWidget(parent), count(count), make(std::move(make)), column(new QVBoxLayout(this)) {
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(spacing);
  more();
}

bool LazyColumn::more() {
  // The first rows are what the first frame waits for: about a panel's height of them; the rest
  // follow as they are painted.
  const qsizetype end = std::min(count, made + (made ? batch : first));
  for (; made < end; ++made) column->addWidget(make(made, this));
  return made < count;
}

void LazyColumn::paintEvent(QPaintEvent* e) {
  // The painted part reaching the last rows made means they are in view.
  if (made >= count || scheduled || e->rect().bottom() < height() - 400) return;
  scheduled = true;
  QTimer::singleShot(0, this, [this] {
    scheduled = false;
    more();
  });
}

Rebuilt::Rebuilt(ObservableObject& source, QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // A published write signals before it stores: the rows are built once it has landed.
  connect(&source, &ObservableObject::objectWillChange, this, [this] {
    if (scheduled) return;
    scheduled = true;
    QTimer::singleShot(0, this, [this] {
      scheduled = false;
      refresh();
    });
  });
}

void Rebuilt::refresh() {
  const std::optional<FocusMark> focus = content ? FocusMark::take(*content) : std::nullopt;
  QWidget* next = build();
  if (content) {
    layout()->replaceWidget(content, next);
    // Hidden at once: until its deletion runs, the old rows would still paint under the new ones.
    content->hide();
    content->deleteLater();
  } else {
    layout()->addWidget(next);
  }
  content = next;
  if (focus) focus->restore(*next);
}

}  // namespace ScannerWidgets
