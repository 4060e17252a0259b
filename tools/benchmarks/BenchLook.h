#pragma once
// The scanner page's look as the app gives it, for the benchmarks that build the page.
#include "scanner/ScannerView.h"
#include "ui/SoftButton.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

inline ScannerView::Look benchLook() {
  return ScannerView::Look{
      ember(),
      fade(),
      tile(),
      &Symbols::pixmap,
      [](const QString& title, bool primary) -> QAbstractButton* { return new SoftButton(title, primary); },
      {},
      {},
      {},
      {}};
}
