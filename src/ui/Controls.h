#pragma once
// Small painted controls the panel's views share: a borderless button of symbols and text, and
// the notice line that keeps to two lines.

#include "ui/Theme.h"

class QLabel;
class QPainter;

// A label of plain text (never read as rich text) in a font and a colour.
QLabel* plainLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);
// One in the widget's own font and colour at a pixel size, wrapping unless asked not to.
QLabel* plainLabel(const QString& text, int pixels, QWidget* parent, bool wrap = true);

#include "ui/PanelButton.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QIcon>
#include <QWidget>

#include <functional>

// A borderless button: an optional leading symbol (or the button's icon), an optional text and an optional trailing
// symbol in one colour, centred in its frame. With `circle` it sits on a `chip` disc.
class PlainButton : public PanelButton {
  Q_OBJECT
public:
  explicit PlainButton(QWidget* parent = nullptr);

  QString leading;
  double leadingSize = 14;
  double rotation = 0;  // of the leading symbol, in degrees
  QString trailing;
  double trailingSize = 11;
  double spacing = 6;
  QColor color = paper();
  bool circle = false;
  bool alignLeading = false;
  // Room around the content, inside the button: the focus ring keeps off the text and clicks
  // just beside it still land. The layout gives it back where the content must not move. Its
  // left is the leading side: mirrored in a right-to-left interface.
  QMargins pad;

  // Sets the look and updates the size hint; returns itself for chaining.
  PlainButton& symbol(const QString& name, double size);
  PlainButton& label(const QString& text, const QFont& font);
  PlainButton& tint(const QColor& c);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

protected:
  void paintEvent(QPaintEvent*) override;
};

// A switch drawn as a track with a knob: the style's check box is lost on the panel's dark ground.
// It stays a check box for the keyboard and the accessibility tree. `set` hears every change the
// user makes, also a screen reader's toggle action, which sends no `clicked`; `display` draws the
// model's value without calling it.
class Toggle final : public QCheckBox {
public:
  Toggle(QColor on, QColor off, QWidget* parent = nullptr);
  std::function<void(bool)> set;
  void display(bool on);

  QSize sizeHint() const override { return QSize(34, 20); }
  QSize minimumSizeHint() const override { return sizeHint(); }

protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
  void paintEvent(QPaintEvent*) override;

private:
  QColor on, off;
};

// A tooltip that shows outside text as it is: Qt would read text that looks like markup as rich text.
// Screen readers get the same text as the description, without the markup that keeps it plain.
void setPlainToolTip(QWidget* widget, const QString& text);

// A style sheet draws no focus of its own: this rule gives a style-sheeted push button the panel's
// ring while the keyboard's focus is on it. The button's own rule reserves the border's width.
QString focusRingRule();

// An app's or file's icon in `box`; without one (no icon theme, a path that is gone), a dark
// tile with the name's first letter.
void paintAppIcon(QPainter& p, const QRectF& box, const QIcon& icon, const QString& title);

// A card: a box filled with one colour, `tile` mostly, in the panel's rounded shape `curve`.
class CurveBox final : public QWidget {
public:
  explicit CurveBox(QColor fill, QWidget* parent = nullptr) : QWidget(parent), fill(std::move(fill)) {}

protected:
  void paintEvent(QPaintEvent*) override;

private:
  QColor fill;
};

// A text of at most `lines` lines, the last one cut with an ellipsis. Plain text only.
class ClampedText final : public QWidget {
  Q_OBJECT
public:
  explicit ClampedText(int lines, QWidget* parent = nullptr);
  void setText(const QString& text);
  QString text() const { return content; }
  // The lines as drawn at `width`.
  QStringList lines(int width) const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  int maximumLines;
  QString content;
};
