#pragma once
// The KOL view on the scanner page: the scanned account's graded calls summed up (win rate,
// outcome strip, stat tiles, risk), the filter row and one call row per listed call, made lazily
// and keyed by the call's AssetKey. It is built once and follows the scanner by itself: a change
// updates the rows in place, so the rows made and the reader's place in the list stay.

#include "scanner/AssetKey.h"
#include "scanner/KOLView.h"
#include "scanner/ScannerView.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QPushButton;
class QVBoxLayout;
namespace ScannerWidgets {
class LazyColumn;
}
namespace KOLParts {
class SummaryCard;
class CallRowWidget;
class Capsule;
}  // namespace KOLParts

class KOLViewWidget final : public QWidget {
  Q_OBJECT
public:
  KOLViewWidget(ScannerView& page, const ScannerView::Look& look, QWidget* parent = nullptr);
  ~KOLViewWidget() override;

  // The call row of `key`, with the rows above it made first; none when no listed call has it.
  QWidget* callRow(const AssetKey& key);

  // Brings the view up to the scanner now; runs on the next turn of the loop after a change.
  void refresh();
  // The rows made so far, for tests and the benchmark.
  qsizetype rowsMade() const;
  // Makes the next batch of rows; false when every listed row is made.
  bool moreRows();

private:
  void scheduleRefresh();
  void relist(const QList<AssetKey>& listed);
  KOLParts::CallRowWidget* makeRow(const AssetKey& key, QWidget* parent);

  ScannerView& page;
  ScannerView::Look look;
  bool scheduled = false;
  std::optional<KOLView::View> shown;

  KOLParts::SummaryCard* summary;
  QLabel* note;
  QLabel* noAddresses;
  QPushButton* checkAddresses;
  QLabel* excluded;
  QLabel* noCalls;
  QWidget* tickerBox;
  QWidget* tickers = nullptr;
  QWidget* filterRow;
  QList<KOLParts::Capsule*> capsules;
  QLabel* noMatches;
  QWidget* listBox;
  ScannerWidgets::LazyColumn* list = nullptr;
  QList<AssetKey> listed;
  QHash<AssetKey, qsizetype> index;  // into the scanner's calls
  QHash<AssetKey, KOLParts::CallRowWidget*> rows;
  QHash<AssetKey, KOLParts::CallRowWidget*> spare;  // the rows of a list being remade
  QLabel* noDataCount;
  QLabel* noDataSymbols;
  QPushButton* nextPage;
  QLabel* sources;
};
