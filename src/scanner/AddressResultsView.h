#pragma once
// The address groups of a list of post addresses: the header, "No matches", and one group per
// address made as it scrolls in, keyed by the address's id. It follows the scanner's open group
// by itself: opening or closing one changes those two groups in place, and new groups keep the
// rows made so far and the reader's place. Given the face of the address cards, a closed group is
// one widget that draws its card and summary line itself until the pointer or the keyboard's
// focus comes to it; an open group, and one in use, holds its real widgets.

#include "scanner/PostAddress.h"
#include "scanner/SelectedPanel.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;
class ScannerModel;

// How the card that `card` makes for an address looks, so that a closed group can draw it: its
// fill, and the DEX link it shows where `opens` holds for the address, which `open` follows.
struct AddressCardFace {
  QColor fill;
  QString link;
  std::function<bool(const QString& address)> opens;
  std::function<void(const QString& address)> open;
};

class AddressResultsView final : public QWidget {
  Q_OBJECT
public:
  // `groups` gives the list now; `card` makes an address's card.
  AddressResultsView(ScannerModel& s, std::function<QList<PostAddress>()> groups, bool deleted,
                     std::function<QWidget*(const QString& address)> card, QWidget* parent = nullptr,
                     std::optional<AddressCardFace> face = std::nullopt);
  // Brings the groups up to the scanner now.
  void refresh();
  // The group of `id`, when made.
  QWidget* group(const QString& id) const { return made.value(id); }

  // Gives a drawn group its real widgets.
  void makeReal(QWidget* group);

private:
  QWidget* makeGroup(const SelectedPanel::AddressGroup& g, QWidget* parent);
  void showPosts(QWidget* group, const SelectedPanel::AddressGroup& g);

  ScannerModel& s;
  std::function<QList<PostAddress>()> groups;
  bool deleted;
  std::function<QWidget*(const QString&)> card;
  std::optional<AddressCardFace> face;
  QLabel* header;
  QLabel* empty;
  QVBoxLayout* layout;
  QPointer<QWidget> list;
  QList<PostAddress> shown;
  std::optional<QString> open;
  QHash<QString, QWidget*> made;
  bool scheduled = false;
};
