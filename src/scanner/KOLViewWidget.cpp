#include "scanner/KOLViewWidget.h"

KOLViewWidget::KOLViewWidget(ScannerView& p, const ScannerView::Look& l, QWidget* parent)
    : QWidget(parent), page(p), look(l) {}

KOLViewWidget::~KOLViewWidget() = default;

QWidget* KOLViewWidget::callRow(const AssetKey&) {
  return nullptr;
}
