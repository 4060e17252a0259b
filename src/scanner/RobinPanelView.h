#pragma once
// The ZodivA widgets of the scanner page: the panel with its summary card, and the call list with
// its chips and rows. They lay out what RobinPanel decides
// and forward clicks to it; outside texts are shown plain.

#include "scanner/RobinPanel.h"
#include "scanner/ScannerWidgets.h"
#include "ui/PanelButton.h"

#include <QWidget>

#include <functional>

class Model;
class QLabel;
class ScannerModel;

// The colour of a tint.
QColor robinColor(RobinPanel::Tint tint);

// One filter chip: title and value on a capsule, outlined while selected. A disabled chip takes
// no click and no pointer.
class RobinChip final : public PanelButton {
  Q_OBJECT
public:
  explicit RobinChip(RobinPanel::Chip chip, QWidget* parent = nullptr);
  const RobinPanel::Chip& chip() const { return look; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

protected:
  void paintEvent(QPaintEvent*) override;

private:
  RobinPanel::Chip look;
};

// The panel. It rebuilds itself after each change of the scanner's state. `readerActions` builds
// the page's reader actions for the panel's foot; without it the foot has none.
class RobinPanelView final : public ScannerWidgets::Rebuilt {
  Q_OBJECT
public:
  RobinPanelView(Model& m, ScannerModel& s, QWidget* parent = nullptr, std::function<QWidget*()> readerActions = {});

protected:
  QWidget* build() override;

private:
  QWidget* headerCard(const RobinRecord& record);
  QWidget* callList();
  QWidget* callRow(const RobinPanel::Row& row);

  Model& m;
  ScannerModel& s;
  std::function<QWidget*()> readerActions;
};
