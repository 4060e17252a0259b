#pragma once
// What the X Scanner page shows and what its controls do, as plain values and functions over the
// scanner and the model: the page's mode and the order of its members, the scroll rules, the
// header, search row and tabs, the routing of typed and dropped input, the drop box, the start
// page, the settings rows, the archive key and credits, the project strip and ticker buttons, and
// the pasted-text check. ScannerView lays these out and forwards input; the tests call them.
//
// Outside data (handles, statuses, projects, addresses, error texts) stays as received: the page
// shows every text plain. Counts are plain digits; credit figures group by the user's locale.

#include "model/DEXInput.h"
#include "model/XReport.h"
#include "scanner/AssetKey.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Model;
class ScannerModel;

namespace ScannerPage {

// The one date text of the scanner: an abbreviated date without time in `locale`, or "—" for
// none, 0 or less, not a number, and from the year 3000 on.
QString date(std::optional<double> seconds, const QString& locale);

// The content's members, in the order they stand under the top anchor.
enum class Member {
  topMentions,
  scannerControls,
  credentials,
  readerSetup,
  savedHistoryPanel,
  robinPanel,
  savedPostsPreview,
  scannerStart,
  demoBanner,
  handleLine,
  selectedPanel,
  topCard,
  readerActions,
  publicPanel,
  projectStrip,
  divider,
  localAddresses,
  sampleButton,
};
enum class Mode { settings, review, start, report };
struct Frame {
  bool search = false;  // the search row
  bool tabs = false;
  Mode mode = Mode::start;
  QList<Member> content;
  bool operator==(const Frame&) const = default;
};
Frame frame(const ScannerModel& s);

// The values the scroll rules watch, and what a change of them scrolls: the top anchor, or the
// call row of a token (on the next turn of the loop). Nothing scrolls for an unchanged value, or
// for a symbol or token set to none.
struct Watched {
  XReport selected = XReport::tokens;
  QString handle;
  std::optional<QString> mentionSymbol;
  bool setup = false;
  std::optional<AssetKey> expandedToken;
  bool operator==(const Watched&) const = default;
};
Watched watched(const ScannerModel& s);
struct Scroll {
  bool top = false;
  std::optional<AssetKey> row;
  bool operator==(const Scroll&) const = default;
};
Scroll scroll(const Watched& before, const Watched& after);
// Coming on screen with DorEREd on and nothing loaded, asked or failed, outside profile review.
bool loadsOnAppear(const ScannerModel& s);

// The header: "X Scanner", or "Scanner settings" with "Done" in place of "DEX" and the settings
// button.
struct Header {
  QString title;
  bool settings = false;  // the settings are open: "Done"
  bool operator==(const Header&) const = default;
};
Header header(const ScannerModel& s);

// The search row: the clear button while the text is not empty as stored, the submit button
// enabled (and in `ember`) while the trimmed text is not empty.
struct Search {
  bool clear = false;
  bool submit = false;
  bool operator==(const Search&) const = default;
};
Search search(const ScannerModel& s);
// The search row's submit: a token or an address list to the DEX page, anything else, trimmed, to
// the scanner's review.
void submitEntry(Model& m);

// The report tabs, KOL first; a tap selects the report and closes the settings (and in profile
// review any open saved-history section).
struct Tab {
  XReport report;
  QString symbol, count, title;
  bool selected = false;
  bool operator==(const Tab&) const = default;
};
QList<Tab> tabs(const ScannerModel& s);
void tapTab(ScannerModel& s, XReport report);

// The drop box's look, idle or while an acceptable drag is over it.
struct DropBox {
  QString symbol, title, note;
  bool operator==(const DropBox&) const = default;
};
DropBox dropBox(bool active);

// The browser access card: while a blocked browser is known and the edges and the right-edge
// follow are on. Its button asks that browser again, or, once refused for good, turns on
// accessibility.
struct BrowserAccess {
  QString title, text, button;
  bool spinner = false;
  bool enabled = false;
  bool operator==(const BrowserAccess&) const = default;
};
std::optional<BrowserAccess> browserAccess(const Model& m);
void pressBrowserAccess(Model& m);

// The start page, top to bottom: the post block for a single post link in the field, else the
// drop box; the status line; the browser access card; and without a post ID in the field the
// recorded handles, the example row, the project list and the pasted-text check.
struct PostBlock {
  DEXInput::Post post;
  std::optional<QString> check;  // "Check", " KOL · @" and the handle, in public-only mode
  bool operator==(const PostBlock&) const = default;
};
struct Start {
  std::optional<PostBlock> post;  // else the drop box
  std::optional<QString> status;
  bool browserAccess = false;
  bool startBlock = false;
  bool tracked = false;
  bool projects = false;  // the list is open: "chevron.up"
  bool operator==(const Start&) const = default;
};
Start start(const Model& m);
// The handles the project list offers, in order.
const QStringList& projectHandles();
// "Open in DEX" of the post block: the DEX page handed the post, then shown.
void openPost(Model& m, const DEXInput::Post& post);

// The settings card's rows, top to bottom.
enum class Control { rightEdge, browsers, automationLink, divider, visible, accessHelp, freeX, hover };
struct Controls {
  QList<Control> rows;
  bool rightEdge = false;
  bool operator==(const Controls&) const = default;
};
// `windowChosen`: a window is chosen for screen reading.
Controls controls(const Model& m, bool windowChosen);
// The right-edge switch: on while the edges and the follow both are; turning it on turns the
// edges on too, turning it off leaves them and clears the browser warning.
bool rightEdge(const Model& m);
void setRightEdge(Model& m, bool on);
QString rightEdgeTitle();
QString visibleTitle();
QString freeXTitle();
// A settings row's title is semibold exactly when it has a symbol.
inline bool semibold(const std::optional<QString>& icon) {
  return icon.has_value();
}

// The archive key and credits.
enum class KeyAction { login, check, none };
struct Credentials {
  bool clear = false;
  KeyAction action = KeyAction::login;
  QString checkTitle;     // "Check · ZirArad · Credits"
  bool verified = false;  // mint, "checkmark.circle.fill"; else `ember`, "key"
  bool checkEnabled = false;
  QString header;   // "Credits · ≈ " and the batch
  QString updated;  // the list's numeric date
  bool progress = false;
  std::optional<QString> rateError;
  QList<std::pair<QString, QString>> rows;  // title, price
  std::optional<QString> used;              // "Used · " and the confirmed credits
  bool automaticEnabled = false;
  bool reportRow = false;
  QString profileTitle, batchTitle;
  bool reportsEnabled = false;
  bool operator==(const Credentials&) const = default;
};
Credentials credentials(const ScannerModel& s, const QString& locale);
// The credits of one report in the list in force, 0 without a price.
qint64 price(const ScannerModel& s, XReport report);
// The two report buttons: the call, then the settings closed.
void fetchProfile(ScannerModel& s);
void fetchAll(ScannerModel& s);

// The project strip: the checking line while the lookup runs, else the box when projects were
// found, else nothing.
struct ProjectRow {
  QString name, detail;
  bool tvl = false;  // the detail is "TVL · $" and the compact TVL, in fixed-width digits
  bool operator==(const ProjectRow&) const = default;
};
struct ProjectStrip {
  std::optional<QString> checking;
  bool box = false;
  QString header;  // "Projects · " and the count
  QList<ProjectRow> rows;
  QStringList tickers, contracts;
  bool operator==(const ProjectStrip&) const = default;
};
ProjectStrip projectStrip(const ScannerModel& s, const QString& locale);

// A grid of ticker buttons: the texts dexValue takes, in the given order, each with "DEX" and,
// while DorEREd is on outside the demo for a symbol it may be asked about, "KOL".
struct TickerButton {
  QString ticker;
  std::optional<QString> kolHelp;  // "DorEREd · First mention · " and the ticker: the KOL button
  bool operator==(const TickerButton&) const = default;
};
struct TickerGrid {
  int minimumWidth = 112;
  QList<TickerButton> items;
  bool operator==(const TickerGrid&) const = default;
};
TickerGrid tickerButtons(const ScannerModel& s, const QStringList& tickers);
// How many columns at least `least` wide, `spacing` apart, fit in `width`; one when none does.
int gridColumns(int width, int least, int spacing);
// A "DEX" press: the DEX page looks the text up, then shows.
void openToken(Model& m, const QString& text);

// The pasted-text check.
struct AddressRow {
  QString address;
  std::optional<QString> price;  // "$1.50 · DEX Screener"
  bool dex = false;
  bool operator==(const AddressRow&) const = default;
};
struct LocalCheck {
  bool searchEnabled = false;
  bool analysed = false;  // "Clear" in place of the note
  std::optional<QString> count;
  QStringList tags;
  std::optional<QString> empty;  // "No matches", or "Unavailable" for a text too long to read
  std::optional<QString> check;  // "Robinhood · USD · " and "Check" or "Checking…"
  bool checkEnabled = false;
  QList<AddressRow> addresses;
  bool operator==(const LocalCheck&) const = default;
};
LocalCheck localCheck(const ScannerModel& s);
// An address card's DEX button: for "0x" and 40 hexadecimal digits.
bool addressOpens(const QString& address);

}  // namespace ScannerPage

// The one door for input aimed at the scanner: nothing read sets the drop message; a profile, and
// a post in public-only mode, go to the scanner's review; a token, an address list or any other
// post goes to the DEX page, which then shows.
void acceptScannerItem(Model& m, const std::optional<DEXInput>& input);
