#pragma once
// The small widgets every scanner view is laid out from: fonts in pixels, plain-text labels and
// borderless text buttons, so that no outside text is ever read as markup or a mnemonic; symbols,
// dividers, buttons that hold a row of their own and a column that makes its rows
// as they scroll in.

#include "ui/PanelButton.h"

struct PostEvidence;

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

class ObservableObject;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace ScannerWidgets {

QFont pixels(double size, QFont::Weight weight = QFont::Normal);
QFont caption();
// A plain label; it keeps its window text colour inside a button.
QLabel* text(const QString& value, const QFont& font, const QColor& color, bool wrap, QWidget* parent);
// A post's or a bio's text: plain, selectable with mouse and keyboard, never cut, and wrapped
// within the width at words or, for a run without spaces (an address, a link), anywhere.
QWidget* body(const QString& value, const QFont& font, const QColor& color, QWidget* parent);
// One post's card: the marker line (the ID cut to one line) and the body.
QWidget* evidence(const PostEvidence& post, QWidget* parent);
// A label for a symbol; plain text like every other label.
QLabel* picture(QWidget* parent);
// A label showing the panel symbol `name`.
QLabel* symbol(const QString& name, double size, const QColor& tint, QWidget* parent);
QPushButton* flat(const QString& title, const QFont& font, const QColor& color, QWidget* parent);
QWidget* divider(QWidget* parent);
// A thin progress bar without a value.
QProgressBar* indeterminate(QWidget* parent);
// A column on `box`, or a row (on `box` when given), without margins; a negative spacing keeps
// the style's.
QVBoxLayout* column(QWidget* box, int spacing);
QHBoxLayout* row(QWidget* box = nullptr, int spacing = -1);
// A new box on `parent` with a column on it.
std::pair<QWidget*, QVBoxLayout*> stack(QWidget* parent, int spacing);

// A button whose whole row takes the click: it lays out its own children, optionally on a card.
class RowButton final : public PanelButton {
  Q_OBJECT
public:
  explicit RowButton(QBoxLayout* row, bool card, QWidget* parent);

protected:
  void paintEvent(QPaintEvent*) override;

private:
  bool card;
};

// Cells in as many columns as fit its width, each at least `least` wide, `spacing` apart across
// and down, sharing the row; a row is as tall as its tallest cell, and the grid's height follows
// its width.
class ColumnGrid final : public QWidget {
public:
  ColumnGrid(int least, int spacing, QWidget* parent = nullptr);
  void add(QWidget* cell);
  // At the grid's width now.
  int columns() const;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  QList<int> rowHeights(int width) const;
  void place();
  int least;
  int spacing;
  QList<QWidget*> cells;
};

// A column of `count` rows made by `make`: the first batch at once, the next ones as the column's
// end comes into view.
class LazyColumn final : public QWidget {
  Q_OBJECT
public:
  LazyColumn(qsizetype count, int spacing, std::function<QWidget*(qsizetype, QWidget*)> make, QWidget* parent);
  qsizetype built() const { return made; }
  // Makes the next batch; false when every row is made.
  bool more();
  // Makes rows until `rows` (or every row) are made.
  void makeAtLeast(qsizetype rows);

  static constexpr qsizetype first = 6, batch = 12;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  qsizetype count;
  qsizetype made = 0;
  bool scheduled = false;
  std::function<QWidget*(qsizetype, QWidget*)> make;
  QVBoxLayout* column;
};

// Where the reader is in what a widget shows: the rows each lazy column under it has made, and
// the offset of the scroll area around it. A widget made anew in its place makes as many rows and
// scrolls back once they are laid out, so new data never throws the reader back to the top.
// Delivers the layout requests still queued, which climb one level per delivery, until none is
// left, lays out the layouts from `from` up to the area's page, then `area` itself, so that the
// heights and places read next are the settled ones.
void settleLayout(QScrollArea* area, QWidget* from = nullptr);

class ReadingPlace {
public:
  static ReadingPlace take(const QWidget& old);
  void restore(QWidget& fresh) const;

private:
  QList<qsizetype> rows;
  QPointer<QScrollArea> area;
  int offset = 0;
};

// A holder whose one child is built from a decision and built again only when the decision
// changes: a panel made of buttons and labels keeps its widgets while nothing it shows changed,
// and a remade one keeps the reader's place.
class Slot final : public QWidget {
public:
  explicit Slot(QWidget* parent = nullptr);
  template <class K>
  void fill(const K& key, const std::function<QWidget*()>& build) {
    if (held && *static_cast<const K*>(held.get()) == key) return;
    held = std::make_shared<const K>(key);
    replace(build);
  }
  bool empty() const { return !child; }
  QWidget* current() const { return child; }

private:
  void replace(const std::function<QWidget*()>& build);
  QVBoxLayout* layout;
  std::shared_ptr<const void> held;
  QPointer<QWidget> child;
};

// A widget whose rows are built anew from a state object after each of its changes. The subclass
// calls `refresh` once it is constructed.
class Rebuilt : public QWidget {
  Q_OBJECT
public:
  Rebuilt(ObservableObject& source, QWidget* parent);
  // Builds the rows from the state now.
  void refresh();

protected:
  virtual QWidget* build() = 0;

private:
  QWidget* content = nullptr;
  bool scheduled = false;
};

}  // namespace ScannerWidgets
