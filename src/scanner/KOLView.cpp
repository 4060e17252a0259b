#include "scanner/KOLView.h"

#include "platform/DateText.h"
#include "platform/Numbers.h"
#include "platform/Translation.h"
#include "scanner/CallSummary.h"
#include "scanner/KOLPrices.h"
#include "scanner/ScannerModel.h"
#include "scanner/ScannerPage.h"

#include <QSet>

#include <algorithm>

namespace KOLView {

namespace {

const QString dot = QStringLiteral(" · ");

QString plain(qint64 n) {
  return QString::number(n);
}

QString path(const CallQuote& q) {
  return KOLPrices::dollars(q.then) + QStringLiteral(" → ") + KOLPrices::dollars(q.now);
}

}  // namespace

Stat stat(const ScannerModel& s, const QString& title, qint64 count, Tint tint, qint64 tag) {
  return {title, plain(count), tint, tag, s.filter.get() == tag};
}

void filter(ScannerModel& s, qint64 tag) {
  s.filter = s.filter.get() == tag ? 0 : tag;
  s.expandedToken = std::nullopt;
}

void filterButton(ScannerModel& s, qint64 tag) {
  s.filter = tag;
}

Change change(std::optional<double> percent, int decimals) {
  if (!percent) return {QStringLiteral("—"), Tint::fade};
  return {signedPercent(*percent, decimals), *percent > 0 ? Tint::mint : *percent < 0 ? Tint::pink : Tint::fade};
}

CallRow callRow(const ScannerModel& s, const Promotion& call, Date now, const QString& locale) {
  CallRow r(call.key);
  r.expanded = s.expandedToken.get() == call.key;
  const std::optional<CallQuote>& q = call.quote;
  r.ticker = u'$' + (q && q->symbol ? *q->symbol : call.symbol);
  r.chain = call.key.chain().toUpper();
  r.price = KOLPrices::dollars(q ? std::optional<double>(q->now) : std::nullopt);
  r.date = ScannerPage::date(call.first(now), locale);
  const std::optional<bool> thin = call.thinCrash();
  r.warning = thin.value_or(false);
  r.ad = call.ad();
  if (!call.deleted.isEmpty()) r.deleted = plain(call.deleted.size());
  if (!call.hasOriginal()) {
    const bool repost =
        std::any_of(call.sources.cbegin(), call.sources.cend(), [](const XResult::Post& p) { return p.repost(); });
    r.noOriginal = repost ? QStringLiteral("↻ RT") : ::tr(QStringLiteral("No data"));
  }
  r.change = change(call.percent());
  if (!r.expanded) {
    if (q) {
      r.summary = path(*q);
      r.lp = QStringLiteral("LP ") + KOLPrices::liquidity(q->liquidity, locale);
    }
    return r;
  }

  CallDetails d;
  if (q) {
    d.prices = path(*q);
    const QString end =
        q->candleEnd ? dateText(*q->candleEnd, DateStyle::abbreviatedTime, locale) : QStringLiteral("—");
    d.times = end + QStringLiteral(" → ") + dateText(q->observed, DateStyle::abbreviatedTime, locale);
    d.liquidity = ::tr(QStringLiteral("Liquidity")) + dot + KOLPrices::liquidity(q->liquidity, locale);
    if (const std::optional<double> lp = q->lpChange())
      d.session = Change{::tr(QStringLiteral("This session")) + u' ' + signedPercent(*lp, 1),
                         *lp <= -90 ? Tint::orange : Tint::fade};
    if (thin.value_or(false))
      d.risk = ::tr(QStringLiteral("Risk flag")) + dot +
               (q->liquidity.value_or(500) < 500 ? QStringLiteral("LP < $500") : QStringLiteral("LP ↓ ≥90%"));
  }
  d.address = call.key.address();
  d.dex = call.key.chain() == QStringLiteral("robinhood");
  QList<XResult::Post> posts = call.sources.values();
  // Ties by ID, so that the order stays put from one change to the next.
  std::sort(posts.begin(), posts.end(), [](const XResult::Post& a, const XResult::Post& b) {
    const double x = a.postedAt.value_or(0), y = b.postedAt.value_or(0);
    return x != y ? x > y : a.id < b.id;
  });
  for (const XResult::Post& p : posts) d.sources << PostEvidence::of(p, call.deleted.contains(p.id), locale);
  if (!call.unmatched.isEmpty())
    d.unmatched = ::tr(QStringLiteral("No archive data")) + dot + plain(call.unmatched.size());
  r.details = std::move(d);
  return r;
}

void tapCall(ScannerModel& s, const AssetKey& key, bool wasExpanded) {
  if (wasExpanded)
    s.expandedToken = std::nullopt;
  else
    s.expandedToken = key;
}

void openDEX(Model& m, const QString& address) {
  ScannerPage::openToken(m, address);
}

View kolView(const ScannerModel& s, const QString& locale) {
  View v;
  const QList<Promotion>& calls = s.calls.get();
  const CallSummary c(calls);
  const QHash<XReport, XResult>& reports = s.reports.get();

  Summary& m = v.summary;
  m.title = QStringLiteral("KOL · ") + plain(c.total);
  if (const std::optional<double> rate = c.winRate())
    m.winRate = ::tr(QStringLiteral("Gains")) + QStringLiteral("  ") + formatPercent(*rate, 0, false, locale) + dot +
                plain(c.up) + u'/' + plain(c.priced());
  m.spinner = s.pricing.get();
  m.refreshEnabled = !s.pricing.get() && !s.busy();
  m.up = c.up;
  m.down = c.down;
  m.flat = c.flat;
  m.unknown = c.unknown;
  m.total = c.total;
  m.stats = {stat(s, ::tr(QStringLiteral("Gains")), c.up, Tint::mint, 4),
             stat(s, ::tr(QStringLiteral("Losses")), c.down, Tint::pink, 5),
             stat(s, QStringLiteral("0%"), c.flat, Tint::white, 6),
             stat(s, ::tr(QStringLiteral("No data")), c.unknown, Tint::fade, 7)};
  m.crashes = QStringLiteral("≤ −90%  ") + (c.priced() == 0 ? QStringLiteral("—") : plain(c.crashes));
  m.crashesEnabled = c.priced() > 0;
  m.riskTitle = ::tr(QStringLiteral("Risk flag"));
  m.riskTitleTint = s.filter.get() == 8 ? Tint::ember : Tint::fade;
  m.riskCount = c.assessed > 0 ? plain(c.flagged) + QStringLiteral(" / ") + plain(c.assessed) : QStringLiteral("—");
  m.riskCountTint = c.flagged > 0 ? Tint::orange : Tint::paper;
  m.ads = plain(c.ads);
  QString deleted = QStringLiteral("—");
  if (reports.contains(XReport::deleted)) {
    QSet<QString> ids;
    for (const Promotion& call : calls) ids.unite(call.deleted);
    deleted = plain(ids.size());
  } else if (const std::optional<XObservation> record = s.tracked(); record && !record->deleted.isEmpty()) {
    // The local record is this computer's own finding.
    deleted = plain(record->deleted.size()) + QStringLiteral(" · Local");
  }
  m.deleted = ::tr(QStringLiteral("Deleted posts")) + dot + deleted;
  m.explanation = QStringLiteral("≤ −90%  +  (LP < $500  /  LP ↓ ≥90% · ") + ::tr(QStringLiteral("This session")) +
                  QStringLiteral("). ") + ::tr(QStringLiteral("Drawdown is not proof of a rug."));

  v.note = ::tr(QStringLiteral("First original post · latest USD"));
  if (!reports.contains(XReport::addresses) && !reports.contains(XReport::deleted))
    v.noAddresses = ::tr(QStringLiteral("Post addresses")) + dot + ::tr(QStringLiteral("No archive data"));
  if (!s.showingSample.get() && s.ready() && !reports.contains(XReport::addresses))
    v.checkAddresses = ::tr(QStringLiteral("Check")) + dot + ::tr(QStringLiteral("Post addresses"));
  if (c.excluded >= 1)
    v.excluded = ::tr(QStringLiteral("Excluded")) + dot + plain(c.excluded) + QStringLiteral(" · RT / ") +
                 ::tr(QStringLiteral("No data"));
  const QSet<QString> unpriced = s.unpricedTags();
  v.noCalls = calls.isEmpty() && unpriced.isEmpty();
  if (!unpriced.isEmpty() && s.filter.get() == 0) {
    // Ascending by character code.
    QStringList tags(unpriced.cbegin(), unpriced.cend());
    std::sort(tags.begin(), tags.end());
    v.unpriced = tags.mid(0, 24);
  }
  if (!calls.isEmpty()) {
    const qint64 f = s.filter.get();
    v.filters = {{QStringLiteral("KOL"), 0, f == 0},
                 {QStringLiteral("#ad"), 1, f == 1},
                 {QStringLiteral("−90%"), 2, f == 2},
                 {::tr(QStringLiteral("Deleted posts")), 3, f == 3}};
    for (const Promotion& call : calls)
      if (call.matches(f)) v.listed << call.key;
    v.noMatches = v.listed.isEmpty();
  }

  qint64 missing = 0;
  QSet<QString> symbols;
  for (const XResult::Mention& mention : s.mentions()) {
    if (AssetKey::make(mention.chain, mention.address())) continue;
    ++missing;
    if (mention.symbol) symbols.insert(mention.symbol->toUpper());
  }
  if (missing > 0) {
    v.noDataCount = ::tr(QStringLiteral("No data")) + dot + plain(missing);
    QStringList sorted(symbols.cbegin(), symbols.cend());
    std::sort(sorted.begin(), sorted.end());
    for (QString& symbol : sorted) symbol.prepend(u'$');
    v.noDataSymbols = sorted.join(QStringLiteral("  "));
  }
  if (const auto tokens = reports.constFind(XReport::tokens);
      tokens != reports.constEnd() && tokens->nextPage && *tokens->nextPage >= 2 && *tokens->nextPage <= 1000) {
    v.nextPageNumber = *tokens->nextPage;
    v.nextPage = fill(::tr(QStringLiteral("ZirArad · %@ →")), {plain(v.nextPageNumber)});
    v.nextEnabled = s.ready();
  }
  v.sources = QStringLiteral("DEX Screener · GeckoTerminal · 1m");
  return v;
}

}  // namespace KOLView
