#pragma once
// What the panel of the chosen report shows, as plain values over the scanner: its heading, the
// progress and count lines, the one content block (the archive result, the public forms, the
// token view from posts, the waiting and hint states, or a call to action) and the batch button;
// the archive result of each report kind; and the address groups, which the saved-history panel
// shows too. SelectedPanelView lays them out; the tests call them. Outside texts stay as
// received and are shown plain.

#include "model/XReport.h"
#include "model/XResult.h"
#include "scanner/PostAddress.h"
#include "scanner/PostEvidence.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ScannerModel;

namespace SelectedPanel {

// The address groups: "Post addresses · EVM · N", "No matches" when there are none, and one group
// per address, of which only the open one lists its posts.
struct AddressGroup {
  QString id;       // the address in lower case
  QString address;  // as written
  QString date;     // of the first post, or "—"
  QString count;    // "×" and the number of posts
  bool open = false;
  QList<PostEvidence> posts;  // only while open
  bool operator==(const AddressGroup&) const = default;
};
struct AddressResults {
  QString header;
  std::optional<QString> empty;
  QList<AddressGroup> groups;
  bool operator==(const AddressResults&) const = default;
};
AddressResults addressResults(const QList<PostAddress>& groups, bool deleted, const std::optional<QString>& expanded,
                              const QString& locale);
// The group's summary pressed: opens it, closing any other, or closes it.
void toggleAddress(ScannerModel& s, const QString& id);

// One archive report's findings.
struct NameRow {
  QString title;  // "@" and the handle, or "@—"
  QString date;
  bool operator==(const NameRow&) const = default;
};
struct DeletedCard {
  QString header;  // "↻  " for a flagged repost, the date, " · #" and the ID
  QString text;    // as posted, or "Unavailable"
  bool operator==(const DeletedCard&) const = default;
};
struct PageButton {
  QString title;  // "ZirArad · N →"
  qint64 page = 0;
  bool enabled = false;
  bool operator==(const PageButton&) const = default;
};
struct Profile {
  QString name;  // the display name, or "@" and the username
  std::optional<QString> bio;
  std::optional<QString> followers;  // grouped
  QString line;                      // "ID …" · the observation date
  bool operator==(const Profile&) const = default;
};
struct Results {
  XReport kind = XReport::names;
  std::optional<QString> empty;     // "No archive data"
  std::optional<QString> lastSeen;  // over the past handles
  QList<NameRow> names;
  bool deletedAddresses = false;  // the deleted posts' address groups and a divider come first
  QList<DeletedCard> deleted;
  bool addresses = false;  // the post address groups
  std::optional<PageButton> page;
  std::optional<Profile> profile;
  bool kol = false;  // the KOL view and nothing else
  bool operator==(const Results&) const = default;
};
Results results(const ScannerModel& s, const XResult& report, XReport kind, const QString& locale);

// The token view built from posts.
struct PostsView {
  enum class Top { kol, progress, tickers, noMatches };
  Top top = Top::noMatches;
  QStringList tickers;                // by character code, the first 24
  std::optional<QString> header;      // "Post IDs · N", with posts only
  std::optional<QString> hitsButton;  // "0x · N →", with hits only
  QList<XResult::Post> posts;         // newest first, no time counting as 0
  bool operator==(const PostsView&) const = default;
};

enum class Content {
  none,
  results,        // the archive result
  posts,          // the token view from posts
  publicNames,    // the public past handles
  publicDeleted,  // the public deleted posts
  checking,       // "Checking… · Post IDs"
  noData,         // the visible posts label and the post link hint
  kol,            // the KOL view, then `kolBatch`
  waiting,        // nothing while posts are read
  noMatches,
  keyCard,  // "ZirArad key required", opens the settings
  batch,    // the styled batch button
};

struct Panel {
  QString title;
  std::optional<QString> time;  // the last request's short time
  std::optional<QString> check;
  bool checkEnabled = false;
  std::optional<QString> busy;  // under a progress bar
  std::optional<QString> visiblePending;
  std::optional<QString> visibleCount;
  std::optional<QString> postIDs;
  std::optional<QString> issue;  // in orange

  Content content = Content::none;
  std::optional<Results> results;
  std::optional<PostsView> posts;
  std::optional<QString> text;      // checking, noMatches, the key card's title
  std::optional<QString> hint;      // with noData, under `text`
  std::optional<QString> kolBatch;  // under the KOL view, only while ready
  std::optional<QString> batchButton;
  bool batchEnabled = false;

  std::optional<QString> batch;  // the last row
  bool operator==(const Panel&) const = default;
};
// Credits and dates follow `locale`.
Panel panel(const ScannerModel& s, const QString& locale);

}  // namespace SelectedPanel
