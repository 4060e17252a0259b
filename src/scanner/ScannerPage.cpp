/*
 * Turns the state of the scanner, and for some cards of the whole model, into plain values that
 * say what the page shows, and carries out what its controls ask for. The reading functions take
 * const references and build a fresh value at each call, so they can run in any order. The acting
 * functions write model fields or call the app, and the next reading picks up the outcome. Input
 * already parsed to a DEXInput goes through acceptScannerItem, which chooses between the scanner's
 * review and the DEX page; typed text passes submitEntry first.
 */
#include "scanner/ScannerPage.h"

#include "model/DEXValue.h"
#include "model/Model.h"
#include "model/ProfileEdge.h"
#include "model/PublicX.h"
#include "model/TopMentions.h"
#include "model/WebHosts.h"
#include "platform/DateText.h"
#include "platform/Numbers.h"
#include "platform/Translation.h"
#include "scanner/KOLPrices.h"
#include "scanner/ScannerModel.h"

#include <QSet>

#include <algorithm>

namespace ScannerPage {

namespace {

// search and submitEntry share this one trim, so the submit button is enabled for just the texts
// that submitEntry does not drop.
QString trimmed(const QString& text) {
  return text.trimmed();
}

// Every slot of the report view, in order; an empty slot takes no room.
QList<Member> reportView(const ScannerModel& s) {
  const bool demo = s.showingSample.get();
  const bool kol = s.selected.get() == XReport::tokens;
  const bool noCalls = s.calls->isEmpty();
  QList<Member> out;
  // The handle line stands only while the field says something other than "@" and the handle, case
  // aside. With the handle "Uniswap", the field "@uniswap" hides the line and "uniswap" shows it.
  if (demo)
    out << Member::demoBanner;
  else if (s.input->toLower() != u'@' + s.handle->toLower())
    out << Member::handleLine;
  // A tokens report with calls puts its panel high up, right after the first line. The later test
  // starts with !second, so the panel is never listed twice.
  const bool second = kol && !noCalls;
  if (second) out << Member::selectedPanel;
  // The sample skips this block and the one below, which leaves exactly demoBanner and
  // selectedPanel in the list.
  if (!demo) {
    if (kol && s.topEnabled.get()) out << Member::topCard;
    if (!s.automaticReports.get()) out << Member::readerActions;
    if (s.freeX.get() && !s.automaticReports.get() && !s.feedSource.get()) out << Member::publicPanel;
    if (kol && noCalls) out << Member::projectStrip;
  }
  // Names and deleted posts get their panel in any state. Tokens and addresses need a reason, such
  // as an archive, public reading, a running call or a stored report; without one the panel is
  // left out.
  if (!second && (s.hasArchive() || demo || s.freeX.get() || s.busy() || s.reports->contains(s.selected.get()) ||
                  s.selected.get() == XReport::names || s.selected.get() == XReport::deleted ||
                  s.visiblePending.get() || s.visiblePostCount->has_value()))
    out << Member::selectedPanel;
  if (!demo) {
    out << Member::divider;
    // The opposite of the test that placed the strip higher up, so a live report lists
    // projectStrip exactly once: above the divider for tokens without calls, below it otherwise.
    if (!(kol && noCalls)) out << Member::projectStrip;
    out << Member::localAddresses;
    if (!s.hasArchive()) out << Member::sampleButton;
  }
  return out;
}

}  // namespace

QString date(std::optional<double> seconds, const QString& locale) {
  // Both bounds are written as negated comparisons on purpose. A NaN fails every comparison, so
  // the negation catches it, while a plain "<= 0" would let it through to dateText.
  if (!seconds || !(*seconds > 0) || !(*seconds < 32503680000.0)) return QStringLiteral("—");
  // Up to the year 3000, past what a Date holds.
  return dateText(*seconds, DateStyle::abbreviated, locale);
}

// The first matching state decides the mode: open settings win over profile review, and review
// wins over the empty start page. A handle alone therefore does not give the report mode.
Frame frame(const ScannerModel& s) {
  Frame f;
  f.search = !s.setup.get();
  f.tabs = f.search && !s.handle->isEmpty();
  // Tested apart from the chain below so that it comes first in both the start and the report
  // mode. It is listed even without a chosen symbol; ScannerPanels::mentionsContent then returns
  // nothing.
  if (!s.setup.get() && !s.robinActive.get()) f.content << Member::topMentions;
  if (s.setup.get()) {
    f.mode = Mode::settings;
    f.content << Member::scannerControls << Member::credentials << Member::readerSetup;
  } else if (s.robinActive.get()) {
    f.mode = Mode::review;
    f.content << Member::savedHistoryPanel;
    if (s.selected.get() == XReport::tokens) {
      if (s.robinEnabled.get()) f.content << Member::robinPanel;
      // The preview can stand under robinPanel as well as replace it: with robinEnabled on, an
      // untracked profile or a recorded issue shows both.
      if (!s.robinEnabled.get() || s.robinNotTracked.get() || s.robinIssue->has_value())
        f.content << Member::savedPostsPreview;
    }
  } else if (s.handle->isEmpty()) {
    f.mode = Mode::start;
    f.content << Member::scannerStart;
  } else {
    f.mode = Mode::report;
    f.content << reportView(s);
  }
  return f;
}

Watched watched(const ScannerModel& s) {
  // Filled by position, so the order here must follow the fields of Watched.
  return {s.selected.get(), s.handle.get(), s.mentionSymbol.get(), s.setup.get(), s.expandedToken.get()};
}

// The two results are independent. A change that selects another report and expands a token at
// once sets both top and row, and this function does not rank them.
Scroll scroll(const Watched& before, const Watched& after) {
  Scroll out;
  out.top = before.selected != after.selected || before.handle != after.handle || before.setup != after.setup ||
            (after.mentionSymbol && before.mentionSymbol != after.mentionSymbol);
  if (after.expandedToken && before.expandedToken != after.expandedToken) out.row = after.expandedToken;
  return out;
}

// A recorded issue counts as an answer here, so coming back to the page after a failure does not
// start the load again.
bool loadsOnAppear(const ScannerModel& s) {
  return !s.robinActive.get() && s.topEnabled.get() && !s.topStats->has_value() && !s.topIssue->has_value() &&
         !s.topTask;
}

Header header(const ScannerModel& s) {
  if (s.setup.get()) return {::tr(QStringLiteral("Scanner settings")), true};
  return {QStringLiteral("X Scanner"), false};
}

Search search(const ScannerModel& s) {
  // The two flags differ for blank text: three spaces can be cleared but not submitted.
  return {!s.input->isEmpty(), !trimmed(s.input.get()).isEmpty()};
}

void submitEntry(Model& m) {
  ScannerModel& s = *m.scanner;
  const QString text = trimmed(s.input.get());
  if (text.isEmpty()) return;
  const std::optional<DEXInput> input = DEXInput::selection(text);
  // Only tokens and address lists are handed on as parsed input. Profiles, posts and unreadable
  // text reach submitReview as typed, so a typed post link goes to the review even where
  // acceptScannerItem would send the same post to the DEX page.
  if (input && (std::holds_alternative<DEXInput::Token>(input->value) ||
                std::holds_alternative<DEXInput::Addresses>(input->value))) {
    acceptScannerItem(m, input);
    return;
  }
  s.submitReview(text);
}

QList<Tab> tabs(const ScannerModel& s) {
  QList<Tab> out;
  for (const XReport r : {XReport::tokens, XReport::names, XReport::deleted, XReport::addresses}) {
    Tab t{r, icon(r), {}, {}, s.selected.get() == r};
    const std::optional<qint64> n = s.count(r);
    // A pending report shows "…" even over a known count, while edge loading leaves a known count
    // standing. With neither, an unknown count is "–", which keeps it apart from a real 0.
    if (s.pending->contains(r) || (s.edgeLoading.get() && !n))
      t.count = QStringLiteral("…");
    else
      t.count = n ? QString::number(*n) : QStringLiteral("–");
    if (r == XReport::tokens)
      t.title = QStringLiteral("KOL");
    else if (r == XReport::deleted && s.robinActive.get())
      t.title = ::tr(QStringLiteral("Post IDs"));
    else
      t.title = title(r);
    out << t;
  }
  return out;
}

void tapTab(ScannerModel& s, XReport report) {
  s.selected = report;
  s.setup = false;
  if (s.robinActive.get()) s.edgeExpanded = std::nullopt;
}

DropBox dropBox(bool active) {
  return {active ? QStringLiteral("arrow.down.circle.fill") : QStringLiteral("arrow.down.to.line"),
          ::tr(active ? QStringLiteral("Release to open") : QStringLiteral("Drop an X profile link here")),
          ::tr(QStringLiteral("Drop a contract to open its chart."))};
}

std::optional<BrowserAccess> browserAccess(const Model& m) {
  // This test has to stay ahead of the name lookup, which dereferences blockedBrowser.
  if (!ProfileEdge::blockedBrowser || !m.edges.get() || !m.followX.get()) return std::nullopt;
  const ScannerModel& s = *m.scanner;
  const QString name = ProfileEdge::name(*ProfileEdge::blockedBrowser);
  BrowserAccess card;
  card.title = ::tr(QStringLiteral("Detect the profile at the right edge"));
  card.text =
      fill(::tr(QStringLiteral("Allow Veltrax to read the active tab URL in %@ using Linux accessibility.")), {name});
  card.button = s.needsBrowserSettings.get() ? ::tr(QStringLiteral("Turn on accessibility"))
                                             : fill(::tr(QStringLiteral("Connect %@")), {name});
  card.spinner = s.connectingBrowser.get();
  card.enabled = !s.connectingBrowser.get();
  return card;
}

void pressBrowserAccess(Model& m) {
  // Matches the disabled button of browserAccess: while a connection is being made, a press starts
  // no second one. The settings test comes next, in line with the button's wording.
  if (m.scanner->connectingBrowser.get()) return;
  if (m.scanner->needsBrowserSettings.get()) {
    m.app.requestAccessibility();
    return;
  }
  if (ProfileEdge::blockedBrowser) m.app.connectScanner(*ProfileEdge::blockedBrowser);
}

Start start(const Model& m) {
  const ScannerModel& s = *m.scanner;
  Start out;
  if (const std::optional<DEXInput> parsed = DEXInput::parse(s.input.get()))
    if (const auto* post = std::get_if<DEXInput::Post>(&parsed->value)) {
      PostBlock block{*post, std::nullopt};
      // The same condition under which acceptScannerItem sends a post to the review, so the check
      // is offered only in that mode.
      if (s.freeX.get() && !s.automaticReports.get())
        block.check = ::tr(QStringLiteral("Check")) + QStringLiteral(" KOL · @") + post->handle;
      out.post = block;
    }
  if (!s.status->isEmpty()) out.status = s.status.get();
  out.browserAccess = s.automationDenied.get() && browserAccess(m).has_value();
  // With a post ID in the field, tracked and projects keep their false defaults, whatever the
  // model holds.
  out.startBlock = !PublicX::statusID(s.input.get());
  if (out.startBlock) {
    out.tracked = s.publicPending.get() || s.publicIssue->has_value() || !s.observations->isEmpty();
    out.projects = s.moreExamples.get();
  }
  return out;
}

const QStringList& projectHandles() {
  // Built at the first call and kept, so the returned reference stays valid for callers.
  static const QStringList handles{QStringLiteral("RobinhoodApp"), QStringLiteral("Uniswap"), QStringLiteral("aave")};
  return handles;
}

void openPost(Model& m, const DEXInput::Post& post) {
  m.app.acceptDEX(DEXInput{post}, false);
  m.app.openPage(Page::dex);
}

bool rightEdge(const Model& m) {
  return m.followX.get() && m.edges.get();
}

void setRightEdge(Model& m, bool on) {
  // Only switching on touches the edges. After switching off, rightEdge reads false through
  // followX alone, even with the edges still on.
  if (on) m.edges = true;
  m.followX = on;
  if (!on) m.scanner->automationDenied = false;
}

QString rightEdgeTitle() {
  return ::tr(QStringLiteral("X profile at right edge"));
}
QString visibleTitle() {
  return ::tr(QStringLiteral("Visible posts")) + QStringLiteral(" · RH → DEX");
}
QString freeXTitle() {
  return QStringLiteral("FxTwitter · ") + ::tr(QStringLiteral("Post IDs")) + QStringLiteral(" + ") +
         ::tr(QStringLiteral("Profile"));
}

// Dividers go in with the group they belong to, so none stands last. With the right edge off and
// automatic reports on, the rows are rightEdge, divider, hover.
Controls controls(const Model& m, bool windowChosen) {
  const ScannerModel& s = *m.scanner;
  Controls c;
  c.rightEdge = rightEdge(m);
  c.rows << Control::rightEdge;
  if (c.rightEdge) {
    c.rows << Control::browsers;
    // With the settings open or a handle set, frame never gives the start mode, whose browser
    // access card covers a refusal itself.
    if (s.automationDenied.get() && (s.setup.get() || !s.handle->isEmpty())) c.rows << Control::automationLink;
    if (!s.automaticReports.get()) {
      c.rows << Control::divider << Control::visible;
      if (s.visibleEnabled.get() && (!m.hoverDEX.get() || windowChosen)) c.rows << Control::accessHelp;
    }
  }
  c.rows << Control::divider;
  if (!s.automaticReports.get()) c.rows << Control::freeX << Control::divider;
  c.rows << Control::hover;
  return c;
}

qint64 price(const ScannerModel& s, XReport report) {
  return s.rates->rates.value(report, 0);
}

Credentials credentials(const ScannerModel& s, const QString& locale) {
  Credentials c;
  const bool empty = s.key->isEmpty();
  c.clear = !empty;
  // Three cases: no key offers the login, a valid key the check, and a key that is present but not
  // valid offers neither, though it can still be cleared.
  c.action = empty ? KeyAction::login : s.validKey() ? KeyAction::check : KeyAction::none;
  c.checkTitle = ::tr(QStringLiteral("Check")) + QStringLiteral(" · ZirArad · ") + ::tr(QStringLiteral("Credits"));
  c.verified = s.keyVerified.get();
  c.checkEnabled = !s.fetchingRates.get() && !s.busy();
  const QString batch = groupedInteger(s.rates->batch(), locale);
  c.header = ::tr(QStringLiteral("Credits")) + QStringLiteral(" · ≈ ") + batch;
  c.updated = dateText(s.rates->updated, DateStyle::numeric, locale);
  c.progress = s.fetchingRates.get();
  c.rateError = s.rateError.get();
  for (const XReport r : ScannerModel::summaryTypes) c.rows.append({title(r), groupedInteger(price(s, r), locale)});
  if (const std::optional<qint64>& used = s.confirmedCost.get())
    c.used = ::tr(QStringLiteral("Used")) + QStringLiteral(" · ") + groupedInteger(*used, locale);
  c.automaticEnabled = s.validKey() && !s.fetchingRates.get() && !s.reading->has_value();
  c.reportRow = !s.handle->isEmpty() && !s.showingSample.get();
  c.profileTitle =
      ::tr(QStringLiteral("Profile")) + QStringLiteral(" · ≈ ") + groupedInteger(price(s, XReport::account), locale);
  c.batchTitle = ::tr(QStringLiteral("Check")) + QStringLiteral(" · 4 · ≈ ") + batch;
  c.reportsEnabled = s.ready();
  return c;
}

void fetchProfile(ScannerModel& s) {
  s.fetch(XReport::account, 1);
  s.setup = false;
}

void fetchAll(ScannerModel& s) {
  s.fetchBatch();
  s.setup = false;
}

ProjectStrip projectStrip(const ScannerModel& s, const QString& locale) {
  ProjectStrip out;
  const QList<XProject>& projects = s.projects.get();
  if (projects.isEmpty()) {
    // The status text itself marks a running lookup and must be exactly "…". Any other status with
    // no projects returns the empty strip.
    if (s.status.get() == QStringLiteral("…"))
      out.checking = QStringLiteral("DefiLlama · ") + ::tr(QStringLiteral("Checking…"));
    return out;
  }
  out.box = true;
  out.header = ::tr(QStringLiteral("Projects")) + QStringLiteral(" · ") + QString::number(projects.size());
  // The header counts all projects but only the first three get a row: 8 projects give "Projects ·
  // 8" and three rows.
  for (qsizetype i = 0; i < projects.size() && i < 3; ++i) {
    const XProject& p = projects[i];
    ProjectRow row{p.name.value_or(QStringLiteral("—")), {}, false};
    // A missing, zero or negative TVL falls back to the category, or to empty text without one.
    if (p.tvl && *p.tvl > 0) {
      row.detail = QStringLiteral("TVL · $") + compactNumber(*p.tvl, 2, locale);
      row.tvl = true;
    } else {
      row.detail = p.category.value_or(QString());
    }
    out.rows << row;
  }
  // Gathered from all projects, not just the three shown. The sets drop duplicates but have no
  // fixed order, so sorting must come before the cut to 6 tickers and 3 contracts; otherwise the
  // ones kept could change between runs.
  QSet<QString> tickers, contracts;
  for (const XProject& p : projects) {
    if (const auto t = p.ticker()) tickers.insert(*t);
    if (const auto c = p.contract()) contracts.insert(*c);
  }
  out.tickers = tickers.values();
  out.tickers.sort();
  out.tickers = out.tickers.mid(0, 6);
  out.contracts = contracts.values();
  out.contracts.sort();
  out.contracts = out.contracts.mid(0, 3);
  return out;
}

TickerGrid tickerButtons(const ScannerModel& s, const QStringList& tickers) {
  TickerGrid grid;
  const bool kol = s.topEnabled.get() && !s.showingSample.get();
  // The width follows the switch alone, so the sample keeps 146 with the switch on, although its
  // buttons get no KOL part.
  grid.minimumWidth = s.topEnabled.get() ? 146 : 112;
  QSet<QString> seen;
  for (const QString& t : tickers) {
    // Duplicates are matched on the exact text, case included; the first one keeps its place.
    if (!dexValue(t) || seen.contains(t)) continue;
    seen.insert(t);
    TickerButton b{t, std::nullopt};
    if (kol && TopMentions::symbolOf(t))
      b.kolHelp = QStringLiteral("DorEREd · ") + ::tr(QStringLiteral("First mention")) + QStringLiteral(" · ") + t;
    grid.items << b;
  }
  return grid;
}

int gridColumns(int width, int least, int spacing) {
  // n columns need n * least + (n - 1) * spacing, hence one spacing added to the width. With least
  // 146 and spacing 8, a width of 300 gives 308 / 154 = 2 and 299 gives 1. The inner max keeps the
  // divisor above zero.
  return std::max(1, (width + spacing) / std::max(1, least + spacing));
}

void openToken(Model& m, const QString& text) {
  m.app.lookupToken(text);
  m.app.openPage(Page::dex);
}

bool addressOpens(const QString& address) {
  const std::optional<QString> value = dexValue(address);
  // Length and prefix are tested on the text dexValue returns, not on the one passed in; 42 is
  // "0x" plus 40 characters.
  return value && value->size() == 42 && value->startsWith(QStringLiteral("0x"));
}

LocalCheck localCheck(const ScannerModel& s) {
  LocalCheck c;
  c.searchEnabled = !s.localInput->isEmpty();
  const std::optional<QStringList>& local = s.local.get();
  // No list means nothing was analysed yet; an empty list means the analysis ran and found no
  // address.
  if (!local) return c;
  c.analysed = true;
  c.count = ::tr(QStringLiteral("Post addresses")) + QStringLiteral(" · ") + QString::number(local->size());
  c.tags = s.localTags->mid(0, 24);
  // Needs both lists empty: a text with tags but no address shows its tags, without this message
  // and without the price check.
  if (local->isEmpty() && s.localTags->isEmpty())
    c.empty = ::tr(s.localUnread.get() ? QStringLiteral("Unavailable") : QStringLiteral("No matches"));
  if (!local->isEmpty()) {
    c.check = QStringLiteral("Robinhood · USD · ") +
              ::tr(s.localLoading.get() ? QStringLiteral("Checking…") : QStringLiteral("Check"));
    c.checkEnabled = !s.localLoading.get();
  }
  for (const QString& address : *local) {
    AddressRow row{address, std::nullopt, addressOpens(address)};
    // An address that makes no key, or has no stored price, still gets its row, so the rows match
    // the number in count.
    if (const auto k = AssetKey::make(QStringLiteral("robinhood"), address)) {
      const auto it = s.localPrices->constFind(*k);
      if (it != s.localPrices->cend()) row.price = KOLPrices::dollars(it->now) + QStringLiteral(" · DEX Screener");
    }
    c.addresses << row;
  }
  return c;
}

}  // namespace ScannerPage

void acceptScannerItem(Model& m, const std::optional<DEXInput>& input) {
  ScannerModel& s = *m.scanner;
  // The message lands in status, which start shows as its status line.
  if (!input) {
    s.status = ::tr(QStringLiteral("Drop a public X link, @handle or full contract."));
    return;
  }
  if (const auto* profile = std::get_if<DEXInput::Profile>(&input->value)) {
    s.submitReview(u'@' + profile->handle);
    return;
  }
  if (const auto* post = std::get_if<DEXInput::Post>(&input->value))
    if (s.freeX.get() && !s.automaticReports.get()) {
      // The link is rebuilt from handle and ID, so the review gets one form whatever link was
      // dropped. In any other mode a post falls through to the DEX page below.
      s.submitReview(WebHosts::current().postLink(post->handle, post->id));
      return;
    }
  m.app.acceptDEX(input, false);
  m.app.openPage(Page::dex);
}
