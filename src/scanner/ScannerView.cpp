#include "scanner/ScannerView.h"

#include "panel/Controls.h"
#include "panel/ScrollPage.h"
#include "platform/Translation.h"
#include "scanner/RobinPanelView.h"
#include "scanner/SavedHistoryView.h"
#include "scanner/ScannerModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

ScannerView::Placement ScannerView::placement(const ScannerModel& s) {
  if (s.setup.get()) return {true, false, false, false};
  const bool open = s.robinActive.get(), tokens = open && s.selected.get() == XReport::tokens;
  // The preview stands in for the ZodivA list where that list has nothing to show.
  return {false, tokens && s.robinEnabled.get(), open,
          tokens && (!s.robinEnabled.get() || s.robinNotTracked.get() || s.robinIssue.get())};
}

ScannerView::ScannerView(Model& m, ScannerModel& s, QWidget* parent) : PageView(parent), m(m), s(s) {
  QVBoxLayout* column = scrollPage(this, 13);
  auto* title = new QHBoxLayout;
  title->setContentsMargins(0, 0, 0, 0);
  title->addWidget(plainLabel(QStringLiteral("X Scanner"), uiFont(20, QFont::Bold), paper(), this), 1);
  auto* settings = new PlainButton(this);
  settings->symbol(QStringLiteral("gearshape"), 15);
  const QString settingsName = ::tr(QStringLiteral("Settings"));
  settings->setToolTip(plainToolTip(settingsName));
  settings->setAccessibleName(settingsName);
  connect(settings, &QAbstractButton::clicked, this, [this] { this->s.setup = !this->s.setup.get(); });
  title->addWidget(settings);
  column->addLayout(title);
  control = new RobinControlView(s, this);
  column->addWidget(control);
  saved = new SavedHistoryView(SavedHistoryView::Piece::panel, m, s, this);
  column->addWidget(saved);
  panel = new RobinPanelView(m, s, this);
  column->addWidget(panel);
  preview = new SavedHistoryView(SavedHistoryView::Piece::preview, m, s, this);
  column->addWidget(preview);
  column->addStretch(1);
  // A published write signals before it stores.
  connect(&s, &ObservableObject::objectWillChange, this, [this] { QTimer::singleShot(0, this, [this] { render(); }); });
  render();
}

void ScannerView::render() {
  const Placement p = placement(s);
  control->setVisible(p.control);
  panel->setVisible(p.panel);
  saved->setVisible(p.saved);
  preview->setVisible(p.preview);
}
