#pragma once
// The saved-history widgets of the scanner page: the panel (state rows, summary card with its
// overview, the selected report's list and the request rows) and the saved posts preview. They
// lay out what SavedHistoryPanel decides and forward clicks to it; outside texts are shown plain.

#include "scanner/ScannerWidgets.h"

#include <functional>

class Model;
class ScannerModel;

// A widget rebuilt from the scanner's state after each change.
class SavedHistoryView final : public ScannerWidgets::Rebuilt {
  Q_OBJECT
public:
  enum class Piece { panel, preview };
  // `addressCard` makes the card of one address; a plain line without it.
  SavedHistoryView(Piece piece, Model& m, ScannerModel& s, QWidget* parent = nullptr,
                   std::function<QWidget*(const QString&)> addressCard = {});

protected:
  QWidget* build() override { return piece == Piece::panel ? panel() : preview(); }

private:
  QWidget* panel();
  QWidget* preview();

  Piece piece;
  Model& m;
  ScannerModel& s;
  std::function<QWidget*(const QString&)> card;
};
