#pragma once
// What the ZodivA panel shows and what its controls do, as plain values and functions: the switch
// row of the reader settings, the panel's rows by the model's state, the summary card of a record,
// and the call list with its outcome and risk chips, rows and details. RobinPanelView lays these
// out; the tests call them directly.
//
// Outside data (symbols, addresses, post IDs) stays as received; the views show every text plain.

#include "scanner/RobinFilter.h"
#include "scanner/RobinOutcomes.h"
#include "scanner/RobinRecord.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ScannerModel;

namespace RobinPanel {

// Colours by meaning: the system's mint, pink, orange and white beside the theme's own.
enum class Tint { white, mint, pink, orange, fade, ember };

// A signed percentage: "%+.1f%%" ("+0.0%" for 0), "—" for none; mint above 0, pink below, fade
// for 0 or none.
struct Delta {
  QString text;
  Tint tint;
  bool operator==(const Delta&) const = default;
};
Delta delta(std::optional<double> value);

// The switch row of the reader settings.
struct Control {
  QString title;  // "ZodivA · KOL · Robinhood Chain", not translated
  QString hint;
  bool on;
};
Control control(bool robinEnabled);

// One figure of the summary card.
struct Figure {
  QString title, value;
  Tint tint;
  bool operator==(const Figure&) const = default;
};

// The summary card of a record.
struct Header {
  QList<Figure> figures;            // only for a measured record with calls
  std::optional<double> bar;        // the early calls' share of the width, same condition
  QString subtitle;                 // "Early calls  37.5%", or "Graded calls · No data"
  std::optional<QString> mentions;  // " · Token mentions · 42" after the no-data subtitle
  std::optional<QString> date;      // ZodivA's last measurement, abbreviated
  QStringList explanation;          // the definitions, only while they are open
};
Header header(const RobinRecord& record, bool explanation, const QString& locale);

// The panel's rows by the model's state.
struct Panel {
  QString title;        // "ZodivA"
  QString chain;        // "· Robinhood Chain"
  QString infoHelp;     // "Graded calls · Risk flag"
  QString refreshHelp;  // "Refresh"
  bool refreshEnabled;
  bool progress;
  std::optional<QString> notTracked;
  std::optional<QString> issue;    // "ZodivA · " and the model's text
  bool record;                     // the summary card follows, then either of:
  std::optional<QString> noCalls;  // "Recent calls · No data"
  bool list;                       // the call list
  bool footer;
  std::optional<QString> fxTwitter;  // "FxTwitter · Profile →"
  bool readerActions;
};
Panel panel(const ScannerModel& s);

// One filter chip.
struct Chip {
  RobinFilter filter;
  QString title, value;
  Tint tint;
  bool enabled;
  bool selected;
  QString accessible;  // the accessibility name
  bool operator==(const Chip&) const = default;
};

// The details under an open row.
struct Details {
  QString price;                  // "$0.0025 → $2.50"
  QString liquidity;              // "LP $1.23K"
  QString dayTitle;               // "LP · 24h"
  Delta pulled;                   // the share pulled in 24 h, negated; never "-0.0%"
  std::optional<Delta> lpChange;  // after "LP", only with a change
  QString lpTitle;                // "LP"
  QString address;
  QString post;    // "X · #" and the post ID
  QString action;  // "DEX →"
};

struct Row {
  QString id;
  QString symbol;
  QString date;
  bool flagged;
  Delta hour, low, now;
  bool expanded;
  std::optional<Details> details;
};

struct List {
  QString title;                // "Recent calls · N"
  QString priced;               // "DEX · P/N"
  QList<Chip> outcomes;         // all, gains, losses, crash
  std::optional<QString> flat;  // "= " and the flat calls, between the losses and the crash chip
  QString riskTitle;            // "Risk flag"
  QList<Chip> risks;            // dayRisk, risk
  std::optional<QString> noPrice;
  QStringList headings;  // "Robinhood", "1h", "Min 24h", "Now"
  QList<Row> rows;
};
List list(const RobinRecord& record, const QHash<AssetKey, CallQuote>& quotes, RobinFilter filter,
          const std::optional<QString>& expanded, bool busy, const QString& locale);
// The same from the model's state.
List list(const ScannerModel& s, const QString& locale);

// What the controls do.
void toggleExplanation(ScannerModel& s);
void refresh(ScannerModel& s);
void fxTwitter(ScannerModel& s);
// A disabled chip does nothing; an enabled one selects its filter, or `all` when it is selected,
// and closes the open row.
void chipClicked(ScannerModel& s, const Chip& chip);
void rowClicked(ScannerModel& s, const QString& id);

}  // namespace RobinPanel
