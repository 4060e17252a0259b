#pragma once
// The KOL view on the scanner page: the scanned account's graded calls summed up (win rate,
// outcome strip, stat tiles, risk), the filter row and one call row per listed call, made lazily
// and keyed by the call's AssetKey. It is built once and follows the scanner by itself.

#include "scanner/AssetKey.h"
#include "scanner/ScannerView.h"

#include <QWidget>

class KOLViewWidget final : public QWidget {
  Q_OBJECT
public:
  KOLViewWidget(ScannerView& page, const ScannerView::Look& look, QWidget* parent = nullptr);
  ~KOLViewWidget() override;

  // The call row of `key`, with the rows above it made first; none when no listed call has it.
  QWidget* callRow(const AssetKey& key);

private:
  ScannerView& page;
  ScannerView::Look look;
};
