#pragma once
// What the scanner page's sources share: the view's widgets, which each section builds and
// updates, and the small helpers more than one section uses.

#include "model/XReader.h"
#include "scanner/ScannerPage.h"
#include "scanner/ScannerView.h"
#include "scanner/ScannerWidgets.h"
#include "ui/Theme.h"

#include <QLineEdit>
#include <QList>

#include <map>
#include <optional>
#include <utility>
#include <vector>

class FitLabel;
class PlainButton;
class QLabel;
class QPushButton;
class ScannerDropBox;
class SelectedPanelView;
class Toggle;

namespace ScannerViewParts {

class TabButton;

inline QLineEdit* plainField(const QString& placeholder, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setFrame(false);
  field->setStyleSheet(
      QStringLiteral("QLineEdit { background: transparent; border: none; color: %1; }").arg(css(paper())));
  field->setPlaceholderText(placeholder);
  field->setAccessibleName(placeholder);
  return field;
}

// A field shows the model's text only when it differs, so typing keeps cursor, selection and undo.
inline void sync(QLineEdit* field, const QString& text) {
  if (field->text() != text) field->setText(text);
}

}  // namespace ScannerViewParts

struct ScannerView::Parts {
  using Slot = ScannerWidgets::Slot;
  // Above the scroll area.
  QWidget* header = nullptr;
  FitLabel* title = nullptr;
  QPushButton* done = nullptr;
  QPushButton* dex = nullptr;
  PlainButton* settings = nullptr;
  QWidget* search = nullptr;
  QLineEdit* field = nullptr;
  PlainButton* clear = nullptr;
  PlainButton* submit = nullptr;
  QWidget* tabs = nullptr;
  QList<ScannerViewParts::TabButton*> tabButtons;
  // The content's members.
  std::map<ScannerPage::Member, QWidget*> members;
  Slot* mentions = nullptr;
  Slot* topCard = nullptr;
  Slot* readerActions = nullptr;
  Slot* publicPanel = nullptr;
  SelectedPanelView* selectedPanel = nullptr;
  Slot* projectStrip = nullptr;
  // The start page.
  Slot* postBlock = nullptr;
  ScannerDropBox* drop = nullptr;
  QLabel* status = nullptr;
  Slot* browserAccess = nullptr;
  Slot* tracked = nullptr;
  QWidget* exampleRow = nullptr;
  PlainButton* projectsButton = nullptr;
  QWidget* projectList = nullptr;
  // The report view.
  QWidget* banner = nullptr;
  QLabel* handleLine = nullptr;
  QWidget* divider = nullptr;
  QWidget* sample = nullptr;
  // Settings.
  QWidget* controls = nullptr;
  std::map<ScannerPage::Control, QWidget*> controlRows;
  QWidget* visibleDivider = nullptr;
  QWidget* freeXDivider = nullptr;
  Toggle* rightEdge = nullptr;
  Toggle* visible = nullptr;
  Toggle* freeX = nullptr;
  QWidget* credentials = nullptr;
  QLineEdit* key = nullptr;
  QPushButton* keyClear = nullptr;
  QPushButton* login = nullptr;
  PlainButton* check = nullptr;
  Slot* credits = nullptr;
  Toggle* automatic = nullptr;
  QWidget* reportRow = nullptr;
  QPushButton* profile = nullptr;
  QAbstractButton* batch = nullptr;
  QWidget* readerSetup = nullptr;
  Toggle* robin = nullptr;
  Toggle* top = nullptr;
  QLabel* topTitle = nullptr;
  struct Reader {
    XReader reader;
    QLineEdit* field;
    QPushButton* clear;
  };
  QList<Reader> readers;
  // The pasted-text check.
  QWidget* local = nullptr;
  QLineEdit* localField = nullptr;
  QPushButton* localSearch = nullptr;
  QLabel* localNote = nullptr;
  QPushButton* localClear = nullptr;
  Slot* localResults = nullptr;

  QList<QWidget*> placed;
  std::optional<ScannerPage::Watched> watched;
  bool dropActive = false;
  bool reportDrawn = false;
  // The reader's place in each report panel let go, until they are made again.
  std::vector<std::pair<ScannerPage::Member, ScannerWidgets::ReadingPlace>> released;
};
