#pragma once
// What the providers' panels on the scanner page show, as plain values and functions over the
// scanner: the DorEREd card and first mentioners, the reader key form and reader actions, the
// public X panel, the saved accounts and the public forms of the past-handles and deleted tabs,
// and where the ZodivA and saved-history panels stand. ScannerView lays them out; the tests call
// them. Outside texts stay as received.

#include "model/XReader.h"
#include "scanner/ScannerModel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <tuple>
#include <variant>

namespace ScannerPanels {

// The DorEREd switch's title: "DorEREd · @" and the handle, or "name" without one.
QString topControlTitle(const ScannerModel& s);
// The card stands on the tokens tab while the switch is on, an account is on show and no example
// is shown; in the ZodivA view only once DorEREd was asked there.
bool placesTopCard(const ScannerModel& s);
// The ZodivA panel stands on the tokens tab while a profile is open in the ZodivA view with
// grading on and the settings closed.
bool placesRobinPanel(const ScannerModel& s);
// The saved history stands before it while a profile is open in the ZodivA view and the settings
// are closed; the saved posts preview after it, in place of a ZodivA list with nothing to show.
bool placesSavedHistory(const ScannerModel& s);
bool placesSavedPreview(const ScannerModel& s);

struct Figure {
  QString label, value;
  bool operator==(const Figure&) const = default;
};
struct StatsCard {
  QString title;  // "@" and the handle as received
  QUrl profile;   // the account's DorEREd page
  std::optional<QString> measured;
  QList<Figure> figures;
  std::optional<QString> change;  // "7d " and the signed 7-day change
  bool falling = false;           // the change is below zero
  QUrl source;                    // DorEREd's home page
  bool operator==(const StatsCard&) const = default;
};
struct WaitingRow {
  QString text;
  bool retry = false;
  bool operator==(const WaitingRow&) const = default;
};
// Numbers follow `locale` (an ICU locale identifier).
std::variant<WaitingRow, StatsCard> topCardContent(const ScannerModel& s, const QString& locale);

struct MentionRow {
  QString title;  // "@" and the handle as received
  QString handle;
  std::optional<QString> date;
  QUrl page;
  bool operator==(const MentionRow&) const = default;
};
struct MentionsPanel {
  QString header;                // "$", the symbol and " · KOL"
  std::optional<QString> total;  // grouped
  std::optional<QString> empty;  // "No matches"
  QList<MentionRow> rows;
  std::optional<QString> message;  // the issue, or "Checking…" while asking
  QUrl source;
  bool operator==(const MentionsPanel&) const = default;
};
// None while the switch is off or no lookup is open.
std::optional<MentionsPanel> mentionsContent(const ScannerModel& s, const QString& locale);

// The reader key form: one block per reader, GetXAPI first.
struct KeyRow {
  XReader reader;
  QString name;  // the account link's title
  QUrl account;
  QString price;
  QString placeholder;  // the name and " API key"
  bool clear = false;   // the trimmed key is not empty
  bool operator==(const KeyRow&) const = default;
};
QList<KeyRow> readerSetupRows(const ScannerModel& s);

// The reader actions under the report tabs.
struct ReaderButton {
  XReader reader;
  QString name, status;
  bool active = false;  // its feed is on show: drawn in mint
  bool more = false;    // a click reads the next page
  bool enabled = false;
  bool operator==(const ReaderButton&) const = default;
};
struct RenamesButton {
  QString title, symbol, trailing;
  bool read = false;  // reads the about record; else opens the key form
  bool enabled = false;
  bool operator==(const RenamesButton&) const = default;
};
struct ReaderActions {
  bool keyPrompt = false;
  QList<ReaderButton> buttons;
  std::optional<QString> profileID;  // "ID " and the profile's ID, while a feed is on show
  bool saveSwitch = false;
  bool saving = false;
  std::optional<QString> renames;      // the renames line
  std::optional<QString> renamesDate;  // medium date of the last change
  std::optional<RenamesButton> renamesButton;
  std::optional<QString> issue;
  bool operator==(const ReaderActions&) const = default;
};
ReaderActions readerActionsContent(const ScannerModel& s, const QString& locale);
// The panel stands while automatic reports are off and no example is shown.
bool placesReaderActions(const ScannerModel& s);

// The public X panel.
struct RenamesRow {
  qint64 count = 0;
  std::optional<QString> date;  // medium date of the last change
  bool operator==(const RenamesRow&) const = default;
};
struct ProfileCard {
  QString title;  // the name, or "@" and the handle, as received
  QString id;     // "ID " and the user ID
  std::optional<QString> followers;
  std::optional<RenamesRow> renames;
  bool lower = false;  // source row, Refresh and the save switch: not for a protected account
  bool refreshEnabled = false;
  bool saving = false;
  std::optional<QString> savedCounts;
  bool operator==(const ProfileCard&) const = default;
};
struct ChangesCard {
  RenamesRow renames;
  bool refresh = false;
  bool operator==(const ChangesCard&) const = default;
};
struct PostCheck {
  QString title;
  QString postID;
  bool enabled = false;
  bool operator==(const PostCheck&) const = default;
};
struct IssueBlock {
  std::optional<QString> trackedCheck;
  bool trackedCheckEnabled = false;
  QString text;  // "FxTwitter · " and the issue
  bool retryEnabled = false;
  bool operator==(const IssueBlock&) const = default;
};
struct PublicPanel {
  std::optional<ProfileCard> profile;
  std::optional<ChangesCard> changes;
  std::optional<PostCheck> postCheck;
  bool progress = false;
  std::optional<IssueBlock> issue;
  bool operator==(const PublicPanel&) const = default;
};
PublicPanel publicPanelContent(const ScannerModel& s, const QString& locale);
// What the panel's Refresh and Retry ask for: user ID, post ID, timeline.
std::tuple<std::optional<QString>, std::optional<QString>, bool> refreshArguments(const ScannerModel& s);
std::tuple<std::optional<QString>, std::optional<QString>, bool> retryArguments(const ScannerModel& s);

// The start page's saved accounts, and the public forms of the past-handles and deleted tabs.
struct TrackedRow {
  QString userID;
  QString title;  // "@" and the newest handle, as received
  bool enabled = false;
  bool operator==(const TrackedRow&) const = default;
};
struct TrackedList {
  bool progress = false;
  std::optional<QString> issue;
  std::optional<QString> header;
  QList<TrackedRow> rows;  // by user ID compared as text
  bool operator==(const TrackedList&) const = default;
};
TrackedList trackedListContent(const ScannerModel& s);
struct PastHandle {
  QString title;  // "@" and the handle
  QString date;
  bool operator==(const PastHandle&) const = default;
};
struct PublicNames {
  std::optional<QString> summary;
  std::optional<QString> summaryDate;  // long date
  std::optional<QString> hint;
  std::optional<QString> header;
  QList<PastHandle> rows;
  std::optional<QString> empty;
  bool operator==(const PublicNames&) const = default;
};
PublicNames publicNamesContent(const ScannerModel& s, const QString& locale);
struct PublicDeleted {
  std::optional<QString> check;
  bool checkEnabled = false;
  bool progress = false;
  std::optional<QString> summary;
  QStringList deleted;  // "#" and the post ID
  std::optional<QString> empty;
  std::optional<QString> note;  // the hint, or the save switch's title
  QString notice;
  bool operator==(const PublicDeleted&) const = default;
};
PublicDeleted publicDeletedContent(const ScannerModel& s);
bool placesPublicNames(const ScannerModel& s);
bool placesPublicDeleted(const ScannerModel& s);

}  // namespace ScannerPanels
