/*
 * Turns the model's state into plain values for display, and turns clicks back into changes of
 * that state. The panel, header and list functions read the model or a record and format text and
 * tints; they change nothing. list grades the record once through RobinOutcomes, and its chips,
 * counts and row flags come from that one result. The click functions write model fields or call
 * openRobin and scan, and their effect shows when the values are built again.
 */
#include "scanner/RobinPanel.h"

#include "platform/DateText.h"
#include "platform/Numbers.h"
#include "platform/Translation.h"
#include "scanner/KOLPrices.h"
#include "scanner/ScannerModel.h"

#include <algorithm>

namespace RobinPanel {

namespace {

QString count(qint64 n) {
  return QString::number(n);
}

Chip chip(RobinFilter filter, RobinFilter current, QString title, QString value, Tint tint, bool enabled,
          QString accessible = {}) {
  // A chip whose title is an arrow gets its accessible name from the caller; the others are named
  // by title and value, such as "All 10".
  if (accessible.isEmpty()) accessible = title + u' ' + value;
  return Chip{filter, std::move(title), std::move(value), tint, enabled, filter == current, std::move(accessible)};
}

}  // namespace

Delta delta(std::optional<double> value) {
  if (!value) return {QStringLiteral("—"), Tint::fade};
  return {signedPercent(*value, 1), *value > 0 ? Tint::mint : *value < 0 ? Tint::pink : Tint::fade};
}

Control control(bool robinEnabled) {
  return {QStringLiteral("ZodivA · KOL · Robinhood Chain"),
          ::tr(QStringLiteral("X profile at right edge")) + QStringLiteral("\n@ → ZodivA    0x… → DEX Screener"),
          robinEnabled};
}

// A record without measured calls gets no figures and no bar, just a no-data subtitle, with the
// mentions after it if their count is known.
Header header(const RobinRecord& record, bool explanation, const QString& locale) {
  Header out;
  const std::optional<RobinRecord::Measured>& m = record.measured;
  // More than zero calls is also what the two divisions by m->calls below depend on.
  const bool measuredCalls = m && m->calls > 0;
  // The record holds a fraction: 0.125 becomes 12.5, shown as +12.5%.
  const std::optional<double> median = m && m->med_1h ? std::optional(*m->med_1h * 100) : std::nullopt;
  const QString graded = ::tr(QStringLiteral("Graded calls"));
  const QString early = ::tr(QStringLiteral("Early calls"));
  const QString mentions = ::tr(QStringLiteral("Token mentions"));
  if (measuredCalls) {
    const Tint medianTint = !median ? Tint::white : *median < 0 ? Tint::pink : *median > 0 ? Tint::mint : Tint::white;
    out.figures = {
        {graded, count(m->calls), Tint::white},
        {early, count(m->early_calls), Tint::mint},
        {::tr(QStringLiteral("Median 1h")), median ? signedPercent(*median, 1) : QStringLiteral("—"), medianTint}};
    // With 3 early calls of 8 the bar gets 0.375 and the subtitle 37.5%.
    out.bar = double(m->early_calls) / double(m->calls);
    out.subtitle =
        early + QStringLiteral("  ") + formatFixed(double(m->early_calls) * 100.0 / double(m->calls), 1) + u'%';
  } else {
    out.subtitle = graded + QStringLiteral(" · ") + ::tr(QStringLiteral("No data"));
    if (record.mentions)
      out.mentions = QStringLiteral(" · ") + mentions + QStringLiteral(" · ") + count(*record.mentions);
  }
  // No date is shown if the text is absent or does not parse.
  if (const std::optional<QString>& when = m ? m->last_measured : std::nullopt)
    if (const std::optional<Date> date = RobinRecord::timestamp(when))
      out.date = dateText(*date, DateStyle::abbreviated, locale);
  if (explanation) {
    out.explanation = {early + QStringLiteral("  ·  −30m → 0 < +25%   ·   0 → 1h > +10%"),
                       ::tr(QStringLiteral("Risk flag")) + QStringLiteral("  ·  ≤ −90%  +  (LP < $500 / LP ↓ ≥90%)"),
                       ::tr(QStringLiteral("24h  ·  Min ≤ −90%  +  LP ↓ ≥90%")),
                       ::tr(QStringLiteral("Recent calls")) + QStringLiteral("  ·  ≤ 10  ·  ZodivA + DEX Screener")};
    if (m && record.mentions) out.explanation.append(mentions + QStringLiteral(" · ") + count(*record.mentions));
  }
  return out;
}

// An issue and a record can both be set, as when a refresh fails while openRobin shows the cached
// record.
Panel panel(const ScannerModel& s) {
  Panel out;
  const bool busy = s.robinBusy.get();
  out.title = ::tr(QStringLiteral("ZodivA"));
  out.chain = ::tr(QStringLiteral("· Robinhood Chain"));
  out.infoHelp = ::tr(QStringLiteral("Graded calls")) + QStringLiteral(" · ") + ::tr(QStringLiteral("Risk flag"));
  out.refreshHelp = ::tr(QStringLiteral("Refresh"));
  out.refreshEnabled = !busy;
  out.progress = busy;
  if (s.robinNotTracked.get())
    out.notTracked = ::tr(QStringLiteral("ZodivA has no tracked calls for this profile on Robinhood Chain."));
  if (const std::optional<QString>& issue = s.robinIssue.get()) out.issue = QStringLiteral("ZodivA · ") + *issue;
  const std::optional<RobinRecord>& record = s.robinRecord.get();
  out.record = record.has_value();
  out.list = record && !record->calls.isEmpty();
  if (record && record->calls.isEmpty())
    out.noCalls = ::tr(QStringLiteral("Recent calls")) + QStringLiteral(" · ") + ::tr(QStringLiteral("No data"));
  out.footer = !busy;
  if (out.footer && s.freeX.get() && !s.automaticReports.get())
    out.fxTwitter = QStringLiteral("FxTwitter · ") + ::tr(QStringLiteral("Profile")) + QStringLiteral(" →");
  const QList<XReader>& readers = XReader::allCases();
  // The footer test comes first, so no secret is read while the model is busy.
  out.readerActions =
      out.footer && std::any_of(readers.begin(), readers.end(), [&](XReader r) { return XReader::valid(s.secret(r)); });
  return out;
}

// Counts and chips cover the whole record, whatever the filter; the filter narrows the rows alone.
// Of 10 calls with 4 up, 2 down and 1 flat, 7 are priced, so the priced text shows 7/10 and
// noPrice counts 3 once loading ends.
List list(const RobinRecord& record, const QHash<AssetKey, CallQuote>& quotes, RobinFilter filter,
          const std::optional<QString>& expanded, bool busy, const QString& locale) {
  const RobinOutcomes o(record, quotes);
  const qint64 n = record.calls.size();
  const qint64 p = o.priced();
  const QString dash = QStringLiteral("—");
  auto part = [&](qint64 a, qint64 b) { return count(a) + u'/' + count(b); };
  List out;
  out.title = ::tr(QStringLiteral("Recent calls")) + QStringLiteral(" · ") + count(n);
  out.priced = fill(::tr(QStringLiteral("DEX · %@/%@")), {count(p), count(n)});
  // For gains and losses a dash means that nothing is priced, and a 0 that priced calls exist but
  // none went that way; both leave the chip disabled.
  out.outcomes = {
      chip(RobinFilter::all, filter, ::tr(QStringLiteral("All")), count(n), Tint::white, true),
      chip(RobinFilter::gains, filter, QStringLiteral("↑"), p > 0 ? count(o.up) : dash, Tint::mint, o.up > 0,
           ::tr(QStringLiteral("Gains")) + u' ' + count(o.up)),
      chip(RobinFilter::losses, filter, QStringLiteral("↓"), p > 0 ? count(o.down) : dash, Tint::pink, o.down > 0,
           ::tr(QStringLiteral("Losses")) + u' ' + count(o.down)),
      chip(RobinFilter::crash, filter, QStringLiteral("≤−90% · 24h"),
           o.lowCount >= 1 ? part(o.crashed.size(), o.lowCount) : dash, Tint::pink, !o.crashed.isEmpty()),
  };
  if (o.flat > 0) out.flat = fill(::tr(QStringLiteral("= %@")), {count(o.flat)});
  out.riskTitle = ::tr(QStringLiteral("Risk flag"));
  // These figures count tokens, while the filters select calls: three flagged calls of one token
  // read as 1 but open three rows.
  out.risks = {
      chip(RobinFilter::dayRisk, filter, QStringLiteral("24h"),
           o.dayAssessed.isEmpty() ? dash : part(o.dayRisks.size(), o.dayAssessed.size()), Tint::orange,
           !o.dayRisks.isEmpty()),
      chip(RobinFilter::risk, filter, ::tr(QStringLiteral("Now")),
           o.assessed.isEmpty() ? dash : part(o.risks.size(), o.assessed.size()), Tint::orange, !o.risks.isEmpty()),
  };
  // Held back while busy, since the prices may still be on their way.
  if (!busy && p < n)
    out.noPrice = QStringLiteral("DEX · ") + ::tr(QStringLiteral("No data")) + QStringLiteral(" · ") + count(n - p);
  out.headings = {::tr(QStringLiteral("Robinhood")), ::tr(QStringLiteral("1h")), ::tr(QStringLiteral("Min 24h")),
                  ::tr(QStringLiteral("Now"))};
  for (const RobinRecord::Call& call : record.calls) {
    if (!filter.includes(call, o)) continue;
    const auto found = quotes.constFind(call.key);
    const std::optional<CallQuote> quote = found == quotes.constEnd() ? std::nullopt : std::optional(*found);
    // The warning flag covers both kinds of risk, the first day's and the present one.
    Row row{call.id,
            call.symbol,
            dateText(call.posted, DateStyle::numeric, locale),
            o.riskIDs.contains(call.id) || o.dayRiskIDs.contains(call.id),
            delta(call.hour),
            delta(call.low),
            delta(call.change(quote)),
            expanded == call.id,
            std::nullopt};
    // A row has details only when open, which is also how RobinPanelView decides whether to put a
    // box around it. A pulled share of 95 is turned into −95, so delta shows it as a loss in pink.
    if (row.expanded) {
      const std::optional<double> lp = quote ? quote->lpChange() : std::nullopt;
      // A pulled share of 0 shows as a plain zero, never as a negative one.
      const std::optional<double> pulled =
          call.pulled ? std::optional(*call.pulled == 0 ? 0.0 : -*call.pulled) : std::nullopt;
      row.details =
          Details{KOLPrices::dollars(call.entry) + QStringLiteral(" → ") +
                      KOLPrices::dollars(quote ? std::optional(quote->now) : std::nullopt),
                  QStringLiteral("LP ") + KOLPrices::liquidity(quote ? quote->liquidity : std::nullopt, locale),
                  ::tr(QStringLiteral("LP · 24h")),
                  delta(pulled),
                  lp ? std::optional(delta(lp)) : std::nullopt,
                  ::tr(QStringLiteral("LP")),
                  call.key.address(),
                  QStringLiteral("X · #") + call.id,
                  ::tr(QStringLiteral("DEX →"))};
    }
    out.rows.append(std::move(row));
  }
  return out;
}

List list(const ScannerModel& s, const QString& locale) {
  // Without a record the list has no headings or chips. RobinPanelView::callList reads the
  // headings by index, so it may run only when there is a record; build sees to this through
  // Panel::list.
  if (!s.robinRecord.get()) return {};
  return list(*s.robinRecord.get(), s.robinQuotes.get(), s.robinFilter.get(), s.robinExpanded.get(), s.robinBusy.get(),
              locale);
}

void toggleExplanation(ScannerModel& s) {
  s.robinExplanation = !s.robinExplanation.get();
}

void refresh(ScannerModel& s) {
  s.openRobin(s.handle.get(), true);
}

void fxTwitter(ScannerModel& s) {
  s.scan(s.handle.get());
}

void chipClicked(ScannerModel& s, const Chip& chip) {
  if (!chip.enabled) return;
  // The chip holds its filter from when it was built, but the comparison is with the model's
  // present one.
  s.robinFilter = s.robinFilter.get() == chip.filter ? RobinFilter(RobinFilter::all) : chip.filter;
  s.robinExpanded = std::nullopt;
}

void rowClicked(ScannerModel& s, const QString& id) {
  // One ID is held, so opening a row closes the one open before.
  s.robinExpanded = s.robinExpanded.get() == id ? std::nullopt : std::optional(id);
}

}  // namespace RobinPanel
