#pragma once
// What the KOL view shows and what its controls do, as plain values over the scanner: the summary
// card of the scanned account's graded calls (win rate, stat tiles, risk, footer), the lines under
// it, the filter row, the calls listed under the filter, and each call's row, collapsed or open.
// KOLViewWidget lays these out and forwards taps; the tests call them.
//
// Changes are written by signedPercent (an ASCII hyphen in every locale) and coloured by their
// value; counts are plain digits; the win rate is the locale's percentage.

#include "model/Model.h"
#include "platform/Clock.h"
#include "scanner/AssetKey.h"
#include "scanner/PostEvidence.h"
#include "scanner/Promotion.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class ScannerModel;

namespace KOLView {

// The colours a decision names; the widget maps them to the theme.
enum class Tint { paper, fade, ember, mint, pink, orange, white };

// A tile of the stat row: the count in its colour over the title, underlined while its tag is the
// filter. A press goes through `filter`.
struct Stat {
  QString title, count;
  Tint tint = Tint::paper;
  qint64 tag = 0;
  bool active = false;
  bool operator==(const Stat&) const = default;
};
Stat stat(const ScannerModel& s, const QString& title, qint64 count, Tint tint, qint64 tag);
// The tiles' and the risk buttons' switch: the tag, or back to 0 when it is the filter already;
// the open call closes either way.
void filter(ScannerModel& s, qint64 tag);
// A capsule of the filter row: sets the tag outright and leaves the open call.
void filterButton(ScannerModel& s, qint64 tag);

// A change in percent: "—" in `fade` for none, else signed with `decimals`, mint above 0, pink
// below, `fade` at 0.
struct Change {
  QString text;
  Tint tint = Tint::fade;
  bool operator==(const Change&) const = default;
};
Change change(std::optional<double> percent, int decimals = 2);

// One call's row. The header always; the summary line while collapsed with a quote; the rest
// while open.
struct CallDetails {
  std::optional<QString> prices;     // "$1.00 → $2.00" (with a quote)
  std::optional<QString> times;      // candle end → observed, abbreviated date and time
  std::optional<QString> liquidity;  // "Liquidity · $1.2K"
  std::optional<Change> session;     // "This session -91.5%": orange at -90 or less, else `fade`
  std::optional<QString> risk;       // "Risk flag · LP < $500" or "… · LP ↓ ≥90%"
  QString address;
  bool dex = false;                  // "DEX · Robinhood →" for a call on Robinhood Chain
  QList<PostEvidence> sources;       // newest first, undated last
  std::optional<QString> unmatched;  // "No archive data · 3"
  bool operator==(const CallDetails&) const = default;
};
struct CallRow {
  explicit CallRow(AssetKey k) : key(std::move(k)) {}
  AssetKey key;
  bool expanded = false;
  QString ticker;  // "$" and the quote's symbol, or the call's
  QString chain;   // upper-cased
  QString price;
  QString date;
  bool warning = false;  // the risk flag is set
  bool ad = false;
  std::optional<QString> deleted;     // the count of deleted posts, by the trash mark
  std::optional<QString> noOriginal;  // "↻ RT" or "No data"
  Change change;
  std::optional<QString> summary;  // collapsed: "then → now"
  std::optional<QString> lp;       // collapsed: "LP " and the liquidity
  std::optional<CallDetails> details;
  bool operator==(const CallRow&) const = default;
};
CallRow callRow(const ScannerModel& s, const Promotion& call, Date now, const QString& locale);
// The header's tap: opens the call, or closes it when it was open as drawn.
void tapCall(ScannerModel& s, const AssetKey& key, bool wasExpanded);
// "DEX · Robinhood →": the DEX page looks the address up, then shows.
void openDEX(Model& m, const QString& address);

// The whole view, top to bottom.
struct FilterButton {
  QString title;
  qint64 tag = 0;
  bool active = false;  // a blue capsule
  bool operator==(const FilterButton&) const = default;
};
struct Summary {
  QString title;                   // "KOL · " and the calls with an original post
  std::optional<QString> winRate;  // "Gains  50% · 1/2"
  bool spinner = false;
  bool refreshEnabled = false;
  qint64 up = 0, down = 0, flat = 0, unknown = 0, total = 0;  // the outcome strip
  QList<Stat> stats;
  QString crashes;  // "≤ −90%  " and the count, or "—" with nothing priced
  bool crashesEnabled = false;
  QString riskTitle;
  Tint riskTitleTint = Tint::fade;
  QString riskCount;
  Tint riskCountTint = Tint::paper;
  QString ads;
  QString deleted;  // "Deleted posts · " and the count
  QString explanation;
  bool operator==(const Summary&) const = default;
};
struct View {
  Summary summary;
  QString note;
  std::optional<QString> noAddresses;  // "Post addresses · No archive data"
  std::optional<QString> checkAddresses;
  std::optional<QString> excluded;
  bool noCalls = false;
  QStringList unpriced;  // the ticker buttons, at most 24
  QList<FilterButton> filters;
  bool noMatches = false;
  QList<AssetKey> listed;  // the calls under the filter, in order
  std::optional<QString> noDataCount;
  std::optional<QString> noDataSymbols;
  std::optional<QString> nextPage;
  qint64 nextPageNumber = 0;
  bool nextEnabled = false;
  QString sources;
  bool operator==(const View&) const = default;
};
View kolView(const ScannerModel& s, const QString& locale);

}  // namespace KOLView
