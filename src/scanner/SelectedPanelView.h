#pragma once
// The panel of the chosen report, built once: the heading, the progress and count lines, the
// issue and the batch button change in place; the content block is made again only when what it
// shows changes, keeping the reader's place, and the KOL view, which follows the scanner by
// itself, is made once and kept.

#include "scanner/AssetKey.h"
#include "scanner/ScannerView.h"
#include "scanner/SelectedPanel.h"

#include <QPointer>
#include <QWidget>

class KOLViewWidget;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
namespace ScannerWidgets {
class Slot;
}

class SelectedPanelView final : public QWidget {
  Q_OBJECT
public:
  SelectedPanelView(ScannerView& page, const ScannerView::Look& look, QWidget* parent = nullptr);
  // Shows the panel as decided now.
  void present(const SelectedPanel::Panel& panel);
  // The row of an expanded call in the KOL view, made first if needed; none without one.
  QWidget* callRow(const AssetKey& key);

private:
  QWidget* block(const SelectedPanel::Panel& panel);
  QWidget* results(const SelectedPanel::Results& r, QWidget* parent);
  QWidget* postsView(const SelectedPanel::PostsView& v, QWidget* parent);
  QPushButton* button(const QString& title, QWidget* parent);

  ScannerView& page;
  ScannerModel& s;
  ScannerView::Look look;
  QLabel* title;
  QLabel* time;
  QPushButton* check;
  QProgressBar* bar;
  QLabel* busy;
  QLabel* visiblePending;
  QLabel* visibleCount;
  QLabel* postIDs;
  QLabel* issue;
  QVBoxLayout* kolBox;
  KOLViewWidget* kol = nullptr;
  ScannerWidgets::Slot* content;
  QPushButton* batch;
};
