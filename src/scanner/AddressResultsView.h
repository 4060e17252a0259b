#pragma once
// The address groups of a list of post addresses: the header, "No matches", and one group per
// address made as it scrolls in, keyed by the address's id. It follows the scanner's open group
// by itself: opening or closing one changes those two groups in place, and new groups keep the
// rows made so far and the reader's place.

#include "scanner/PostAddress.h"
#include "scanner/SelectedPanel.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;
class ScannerModel;

class AddressResultsView final : public QWidget {
  Q_OBJECT
public:
  // `groups` gives the list now; `card` makes an address's card.
  AddressResultsView(ScannerModel& s, std::function<QList<PostAddress>()> groups, bool deleted,
                     std::function<QWidget*(const QString& address)> card, QWidget* parent = nullptr);
  // Brings the groups up to the scanner now.
  void refresh();
  // The group of `id`, when made.
  QWidget* group(const QString& id) const { return made.value(id); }

private:
  QWidget* makeGroup(const SelectedPanel::AddressGroup& g, QWidget* parent);
  void showPosts(QWidget* group, const SelectedPanel::AddressGroup& g);

  ScannerModel& s;
  std::function<QList<PostAddress>()> groups;
  bool deleted;
  std::function<QWidget*(const QString&)> card;
  QLabel* header;
  QLabel* empty;
  QVBoxLayout* layout;
  QPointer<QWidget> list;
  QList<PostAddress> shown;
  std::optional<QString> open;
  QHash<QString, QWidget*> made;
  bool scheduled = false;
};
