#pragma once
// Small widgets the scanner's panels are laid out with: plain labels, stacks, cards, buttons that
// hold a row of their own, a small spinner and a column that makes its rows as they scroll in.
// Every text is shown plain.

#include "panel/PanelButton.h"

#include <QLabel>
#include <QWidget>

#include <functional>
#include <utility>

class ObservableObject;
class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;

namespace ScannerWidgets {

// A plain label; it keeps its window text colour inside a button.
QLabel* text(const QString& t, double size, const QColor& color, QWidget* parent, bool wrap = false,
             QFont::Weight weight = QFont::Normal);
QLabel* symbol(const QString& name, double size, const QColor& tint, QWidget* parent);
QWidget* divider(QWidget* parent);
std::pair<QWidget*, QVBoxLayout*> stack(QWidget* parent, int spacing);
QHBoxLayout* hbox(int spacing);

// A card on `tile` in the theme's curve.
class Card final : public QWidget {
public:
  using QWidget::QWidget;

protected:
  void paintEvent(QPaintEvent*) override;
};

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

// A small turning arc while shown.
class Spinner final : public QWidget {
public:
  explicit Spinner(QWidget* parent);

protected:
  void paintEvent(QPaintEvent*) override;
  void timerEvent(QTimerEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;

private:
  int timer = 0;
  int angle = 0;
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

  static constexpr qsizetype batch = 12;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  qsizetype count;
  qsizetype made = 0;
  bool scheduled = false;
  std::function<QWidget*(qsizetype, QWidget*)> make;
  QVBoxLayout* column;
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
