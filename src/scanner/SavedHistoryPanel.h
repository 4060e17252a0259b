#pragma once
// What the saved-history pieces of the scanner page show and what their controls do, as plain
// values and functions: the panel with its state rows, summary card, overview and request rows;
// the detail of the selected report; one token row; and the saved posts preview. The address
// groups are the scanner page's own. SavedHistoryView lays these out; the tests call them
// directly.
//
// Outside data (names, handles, symbols, post texts, addresses) stays as received; the views show
// every text plain.

#include "model/XReport.h"
#include "model/XResult.h"
#include "scanner/PostAddress.h"
#include "scanner/PostEvidence.h"
#include "scanner/SavedXHistory.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ScannerModel;

namespace SavedHistoryPanel {

// A row that has the archive fetch one missing report.
struct Request {
  XReport kind;
  QString title;  // "Post IDs" for the posts report, else the kind's title
  QString help;   // "ZirArad · " and the kind's title
  QString cost;   // "≤ 3,615 credits"
  bool operator==(const Request&) const = default;
};
Request requestMissing(XReport kind, const QString& locale);

struct Footer {
  QString posts;  // "Post IDs · N"
  bool postsEnabled;
  std::optional<QString> addresses;  // "CA · N", only with the posts report
  QString deleted;                   // the number of deleted posts, or "No archive data"
  bool operator==(const Footer&) const = default;
};

// The overview of the token-mentions tab.
struct Overview {
  std::optional<QString> name;
  std::optional<QString> handles;       // up to six "@name", two spaces apart
  std::optional<QString> mentions;      // "Token mentions · N"
  bool expanded;                        // the token rows show, else `tickers`
  QString tickers;                      // up to six "$SYMBOL", two spaces apart
  std::optional<QString> symbolsTitle;  // "Tickers in posts · N", only without mentions
  QStringList symbols;
  Footer footer;
};

struct Panel {
  std::optional<QString> fetching;  // "ZirArad · " and the title of the report requested
  std::optional<QString> failure;   // "ZirArad · " and the reader's text
  QString retry;                    // "Read saved data"
  bool retryEnabled;
  std::optional<QString> checking;  // "ZirArad · Checking…"
  // The card, only with a history shown.
  bool card;
  std::optional<QString> time;  // the check time of the selected kind, or the latest
  QString credits;              // "Credits · 12,000" or "Credit usage unknown"
  bool creditsKnown;
  std::optional<QString> nothingSaved;  // "No saved reports yet."
  std::optional<Overview> overview;
  bool detail;
  QList<Request> requests;
};
Panel panel(const ScannerModel& s, const QString& locale);

// The list of the selected report.
struct Detail {
  XReport kind;
  std::optional<QString> empty;  // "No archive data"
  // Past handles.
  QString lastSeen;  // "Last seen"
  struct Name {
    QString handle, date;
    bool operator==(const Name&) const = default;
  };
  QList<Name> names;
  // Deleted posts, or the posts of the posts report while `posts` is chosen.
  QList<PostEvidence> cards;
  // The posts report's picker and, while addresses are chosen, their section.
  std::optional<QString> postsSegment, addressesSegment;
  bool posts;
  bool addresses = false;  // the address groups of the history's hits
};
Detail savedDetail(const SavedXHistory& history, XReport selected, bool edgePosts, const QString& locale);

struct Token {
  QString symbol;  // "$" and the upper-cased symbol, or "$—"
  QString date;
  std::optional<QString> dex;        // the address "DEX →" opens, only on Robinhood Chain
  std::optional<QString> address;    // as received
  std::optional<PostEvidence> post;  // the saved post it came from
};
// `posts`, when given, is `postsByID(history)`: a long list of rows finds each post at once.
Token savedToken(const XResult::Mention& mention, const SavedXHistory& history, const QString& locale,
                 const QHash<QString, qsizetype>* posts = nullptr);
// The place of each post id's first post in `history.posts`.
QHash<QString, qsizetype> postsByID(const SavedXHistory& history);

struct Preview {
  QString title;  // "ZirArad · Post IDs · N"
  struct Card {
    QString id, date, text;
    bool operator==(const Card&) const = default;
  };
  QList<Card> posts;  // the first two
};
std::optional<Preview> savedPostsPreview(const ScannerModel& s, const QString& locale);

// What the controls do.
void retry(ScannerModel& s);
void request(ScannerModel& s, XReport kind);
void toggleMentions(ScannerModel& s);
void expandMentions(ScannerModel& s);
// Selects a tab; for the posts report, with its posts (true) or its addresses.
void show(ScannerModel& s, XReport kind, bool posts = true);
void choosePosts(ScannerModel& s, bool posts);

}  // namespace SavedHistoryPanel
