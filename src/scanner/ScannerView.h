#pragma once
// The scanner page, so far the placement of the ZodivA pieces: with the settings open, the ZodivA
// switch row; with a profile open in the ZodivA view, the ZodivA panel on the token-mentions tab
// while grading is on. The search, tabs, results and saved-history panels come with the scanner
// panels.

#include "panel/PageView.h"

class Model;
class QVBoxLayout;
class RobinControlView;
class RobinPanelView;
class SavedHistoryView;
class ScannerModel;

class ScannerView final : public PageView {
  Q_OBJECT
public:
  // Which of the pieces the page shows.
  struct Placement {
    bool control;  // the switch row of the settings
    bool panel;    // the ZodivA panel
    bool saved;    // the saved history panel, before the ZodivA panel
    bool preview;  // the saved posts preview, after it
    bool operator==(const Placement&) const = default;
  };
  static Placement placement(const ScannerModel& s);

  ScannerView(Model& m, ScannerModel& s, QWidget* parent = nullptr);
  void render() override;

private:
  Model& m;
  ScannerModel& s;
  RobinControlView* control;
  RobinPanelView* panel;
  SavedHistoryView* saved;
  SavedHistoryView* preview;
};
