#pragma once
// What the KOL view's sources share: the filter capsules, the summary card and the call rows it
// is laid out from, and the label helpers they use.

#include "scanner/KOLView.h"
#include "scanner/PaintedRow.h"
#include "scanner/ScannerView.h"
#include "ui/Controls.h"
#include "ui/FitLabel.h"
#include "ui/PanelButton.h"
#include "ui/Theme.h"

#include <QColor>
#include <QLabel>
#include <QList>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QPaintEvent;
class QProgressBar;
class QVBoxLayout;
namespace ScannerWidgets {
class RowButton;
}

namespace KOLParts {

using KOLView::Tint;

inline QColor color(Tint t, const ScannerView::Look& look) {
  switch (t) {
    case Tint::paper:
    case Tint::white:
      return paper();
    case Tint::fade:
      return look.fade;
    case Tint::ember:
      return look.ember;
    case Tint::mint:
      return mint();
    case Tint::pink:
      return pink();
    case Tint::orange:
      return orange();
  }
  return paper();
}

// Sets a label's text and colour only where they changed: an unchanged label is not laid out again.
inline void put(QLabel* label, const QString& value, const QColor& c) {
  if (label->text() != value) {
    label->setText(value);
    label->setAccessibleName(value);
  }
  QPalette p = label->palette();
  if (p.color(QPalette::WindowText) != c) {
    p.setColor(QPalette::WindowText, c);
    label->setPalette(p);
  }
}

// A one-line text that shrinks to `shrink` before it is cut; inside a button it keeps its colour.
inline FitLabel* fitted(const QFont& font, double shrink, const QColor& c, QWidget* parent) {
  auto* label = new FitLabel(font, shrink, c, parent);
  label->setForegroundRole(QPalette::WindowText);
  return label;
}

class StatTile;

// A capsule of the filter row: blue while its tag is the filter, `tile` otherwise.
class Capsule final : public PanelButton {
public:
  Capsule(const QString& title, qint64 tag, QWidget* parent);
  void display(bool on);
  bool isActive() const { return active; }
  const qint64 tag;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  bool active = false;
};

// The summary card: a column on `tile` in the curve, the outcome strip painted under its header.
class SummaryCard final : public QWidget {
public:
  SummaryCard(ScannerModel& s, const ScannerView::Look& look, QWidget* parent);

  void display(const KOLView::Summary& m);

  // Where the strip is painted: the 5 px between the header and the tiles.
  QRectF stripRect() const;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  const ScannerView::Look& look;
  std::optional<KOLView::Summary> shown;
  QHBoxLayout* header;
  QLabel* title;
  FitLabel* winRate;
  QProgressBar* spinner;
  PlainButton* reload;
  QHBoxLayout* stats;
  QList<StatTile*> tiles;
  PlainButton* crashes;
  ScannerWidgets::RowButton* flag;
  QLabel* riskTitle;
  QLabel* riskCount;
  QLabel* ads;
  QLabel* deleted;
  QLabel* explanation;
};

class CallHeader;

// One call, drawn by two widgets whatever it shows: the card with the summary line while collapsed,
// and its header, a button that draws its own texts. The open part is made of real widgets, made
// when the call opens and again only when what it shows changes.
class CallRowWidget final : public QWidget, public PaintedRow::Parts {
public:
  CallRowWidget(Model& m, ScannerModel& s, const ScannerView::Look& look, QWidget* parent);

  void display(const KOLView::CallRow& r);

  // Collapsed, a row is as tall at any width; only its open part's height follows the width.
  bool hasHeightForWidth() const override { return openShown(); }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  QList<PaintedRow::Part> parts() const override;
  QAccessible::Role rowRole() const override { return QAccessible::Client; }

protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

private:
  friend class CallHeader;
  // A text or symbol of the row, placed at the row's width now.
  struct Item {
    QRect rect;  // in the row, left to right
    QString text;
    QFont font;
    QColor colour;
    QPixmap symbol;
    double shrink = 0;  // a fitted line
    int align = Qt::AlignLeft | Qt::AlignVCenter;
    bool header = false;
  };
  const QList<Item>& items() const;
  // Draws the header's items or the others; `origin` is where the painter's widget stands in the row.
  void paintItems(QPainter& p, bool header, QPoint origin) const;
  QList<PaintedRow::Part> partsOf(bool header, QPoint origin) const;
  QRect headerRect() const;
  int headerHeight() const;
  int detailsTop() const;
  void place();
  QWidget* open(const KOLView::CallDetails& d);
  bool openShown() const { return details && !details->isHidden(); }

  Model& m;
  ScannerModel& s;
  const ScannerView::Look& look;
  std::optional<KOLView::CallRow> shown;
  QPixmap chevron, warning, trash;
  mutable QList<Item> placed;
  mutable int placedWidth = -1;
  int least = 0;  // the width the header's texts need
  CallHeader* header;
  QWidget* details = nullptr;
};

}  // namespace KOLParts
