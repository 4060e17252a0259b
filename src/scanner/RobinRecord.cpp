/*
 * Fetches one account's call record and turns the JSON reply into checked values. fetch() sends
 * what request() builds and hands the body to decode(), which reads the JSON into loosely typed
 * rows, tests the reply as a whole, and then passes the rows one by one to call(). That function
 * either yields a finished call or drops the row, sharing a set of post IDs between rows to drop
 * duplicates. change() and contracts() then work on the finished record without further input.
 */
#include "scanner/RobinRecord.h"

#include "model/DEXInput.h"
#include "model/DEXValue.h"
#include "model/ProfileEdge.h"
#include "model/PublicX.h"
#include "model/XHandle.h"
#include "model/XReader.h"
#include "platform/InternetDates.h"
#include "platform/JsonReader.h"
#include "platform/ServiceHosts.h"
#include "platform/Text.h"
#include "scanner/ScannerHosts.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// Counted on the rows as received, before any is dropped: 101 rows refuse the reply even if few of
// them would pass.
constexpr qsizetype kMaxRows = 100;

// One element of "recent_calls", every listed key type-checked before any row test runs.
struct Row {
  std::optional<QString> token, symbol, tweeted_at;
  struct Card {
    std::optional<QString> status, grade;
    std::optional<double> move_1h_pct, low_24h_pct, price_at_call_usd, pulled_pct_24h;
    struct Post {
      std::optional<QString> id, url;
    };
    std::optional<Post> post;
  };
  std::optional<Card> card;

  static Row read(const QJsonObject& o) {
    Row row{JsonReader::string(o, u"token"), JsonReader::string(o, u"symbol"), JsonReader::string(o, u"tweeted_at"),
            std::nullopt};
    if (const auto c = JsonReader::object(o, u"card")) {
      Card card{JsonReader::string(*c, u"status"),
                JsonReader::string(*c, u"grade"),
                JsonReader::real(*c, u"move_1h_pct"),
                JsonReader::real(*c, u"low_24h_pct"),
                JsonReader::real(*c, u"price_at_call_usd"),
                JsonReader::real(*c, u"pulled_pct_24h"),
                std::nullopt};
      if (const auto p = JsonReader::object(*c, u"post"))
        card.post = Card::Post{JsonReader::string(*p, u"id"), JsonReader::string(*p, u"url")};
      row.card = card;
    }
    return row;
  }
};

// Both bounds are included: for -100 to 1000, -100 stays and 1000.5 gives none. The finite test
// must stand beside the comparisons, because NaN compares false with both bounds and would pass
// them.
std::optional<double> within(std::optional<double> v, double low, double high) {
  if (!v || !std::isfinite(*v) || *v < low || *v > high) return std::nullopt;
  return v;
}

// The row's call, or none when one of its tests fails; `seen` holds the post IDs taken so far.
std::optional<RobinRecord::Call> call(const Row& row, const QString& handle, Date now, QSet<QString>& seen) {
  if (!row.card) return std::nullopt;
  const Row::Card& card = *row.card;
  if (!card.status || (*card.status != u"graded" && *card.status != u"ungradeable" && *card.status != u"pending"))
    return std::nullopt;
  // A card without a grade passes this test; a pending call may have none yet.
  const QString grade = card.grade.value_or(QString());
  if (grade == u"repeat" || grade == u"artifact" || grade == u"spam") return std::nullopt;
  if (!card.post || !card.post->id || !PublicX::validID(*card.post->id)) return std::nullopt;
  const QString& id = *card.post->id;
  // The token must already be in the form that tokenValue returns; one that it would alter is
  // dropped, not repaired.
  if (!row.token || DEXInput::tokenValue(*row.token) != *row.token) return std::nullopt;
  const std::optional<AssetKey> key = AssetKey::make(QStringLiteral("robinhood"), row.token);
  if (!key) return std::nullopt;
  // A post time equal to `now` is kept, a later one is dropped.
  const std::optional<Date> posted = RobinRecord::timestamp(row.tweeted_at);
  if (!posted || *posted > now || *posted <= distantPast) return std::nullopt;
  // The link may be missing, but when present it must name the same post ID and, letter case
  // aside, the same account.
  if (card.post->url) {
    const QString& url = *card.post->url;
    const std::optional<QString> author = ProfileEdge::manualHandle(url);
    if (PublicX::statusID(url) != id || !author || author->toLower() != handle.toLower()) return std::nullopt;
  }
  // Tested last, so that a row which failed earlier does not claim its ID: a later good row with
  // the same ID still counts. Among good rows the first in reply order wins.
  if (seen.contains(id)) return std::nullopt;
  seen.insert(id);

  RobinRecord::Call out{id, *key, QString(), *posted, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
  const std::optional<QString> ticker = row.symbol ? dexValue(u'$' + *row.symbol) : std::nullopt;
  if (ticker)
    out.symbol = u'$' + *ticker;
  else
    out.symbol = key->address().left(9) + u'…';
  // A zero or negative price leaves the entry empty but keeps the call. change() divides by this
  // value and relies on it being above zero.
  if (card.price_at_call_usd && std::isfinite(*card.price_at_call_usd) && *card.price_at_call_usd > 0)
    out.entry = card.price_at_call_usd;
  if (*card.status == u"graded") out.hour = within(card.move_1h_pct, -100, 1000);
  out.low = within(card.low_24h_pct, -100, INFINITY);
  out.pulled = within(card.pulled_pct_24h, 0, 100);
  return out;
}

}  // namespace

// With an entry of 0.5 and a price now of 0.75 the result is (0.75 / 0.5 - 1) * 100 = 50. The
// negated comparison also turns away a NaN price, and a tiny entry that makes the quotient
// overflow gives none.
std::optional<double> RobinRecord::Call::change(const std::optional<CallQuote>& quote) const {
  if (!entry || !quote || !(quote->now > 0)) return std::nullopt;
  const double value = (quote->now / *entry - 1) * 100;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

QList<AssetKey> RobinRecord::contracts() const {
  QList<AssetKey> out;
  QSet<AssetKey> seen;
  for (const Call& c : calls)
    if (!seen.contains(c.key)) {
      seen.insert(c.key);
      out.append(c.key);
    }
  return out;
}

// The handle goes into the path lower-cased but otherwise unchecked; fetch() tests its form before
// calling this.
HttpRequest RobinRecord::request(const QString& handle) {
  HttpRequest request;
  request.url = ServiceHosts::endpoint(ScannerHosts::current().zodivA, QStringLiteral("/caller/") + handle.toLower());
  request.acceptJSON = true;
  request.followRedirects = false;
  request.timeout = Seconds(7);
  return request;
}

// The handle is taken by value so that the coroutine owns it across the wait; transport and clock
// are references and must outlive the task. The clock is read after the load, so a post made while
// the request ran is not taken for one from the future.
QCoro::Task<RobinRecord> RobinRecord::fetch(QString handle, HttpClient& transport, Clock& clock, CancelToken token) {
  if (xHandle(handle, true) != handle) throw PublicX::Problem::invalid();
  HttpRequest built = request(handle);
  if (!built.url.isValid()) throw PublicX::Problem::invalid();
  const QByteArray body = co_await XReader::load(std::move(built), transport, token);
  co_return decode(body, handle, clock.now());
}

RobinRecord RobinRecord::decode(const QByteArray& body, const QString& handle, Date now) {
  const QJsonObject packet = JsonReader::object(JsonReader::parse(body));
  const QJsonObject data = JsonReader::requiredObject(packet, u"data");
  const QString named = JsonReader::requiredString(data, u"handle");
  std::optional<Measured> measured;
  // The summary may be missing, but once it is there both of its counts are required.
  if (const auto m = JsonReader::object(data, u"measured"))
    measured = Measured{JsonReader::requiredInteger(*m, u"calls"), JsonReader::requiredInteger(*m, u"early_calls"),
                        JsonReader::real(*m, u"med_1h"), JsonReader::string(*m, u"last_measured")};
  std::optional<qint64> mentions;
  if (const auto corpus = JsonReader::object(data, u"corpus"))
    mentions = JsonReader::integer(*corpus, u"mentions_tracked");
  // The rows are all read before the first test below, so a reply's shape is settled before its
  // content is judged.
  QList<Row> rows;
  if (const auto list = JsonReader::array(data, u"recent_calls"))
    for (const QJsonValue& v : *list) rows.append(Row::read(JsonReader::object(v)));

  if (xHandle(handle, true) != handle || named.toLower() != handle.toLower() || rows.size() > kMaxRows)
    throw PublicX::Problem::invalid();
  if (mentions && *mentions < 0) throw PublicX::Problem::invalid();
  if (measured) {
    // The median is a fraction, so -1 means -100 % and is the lowest accepted; a missing one
    // counts as 0 here and passes. The product is tested because a finite value can still overflow
    // as a percentage: 1e307 * 100 does.
    const double median = measured->med_1h.value_or(0);
    if (measured->calls < 0 || measured->early_calls < 0 || measured->early_calls > measured->calls ||
        !(median >= -1) || !std::isfinite(median * 100))
      throw PublicX::Problem::invalid();
  }

  RobinRecord record{measured, mentions, {}, now};
  QSet<QString> seen;
  // Rows go through in reply order, which decides the duplicate that stays, so sorting has to wait
  // until after this loop.
  for (const Row& row : rows)
    if (auto c = call(row, handle, now, seen)) record.calls.append(std::move(*c));
  // Stable, so calls posted at the same moment keep their reply order.
  std::stable_sort(record.calls.begin(), record.calls.end(),
                   [](const Call& a, const Call& b) { return a.posted > b.posted; });
  return record;
}

std::optional<Date> RobinRecord::timestamp(const std::optional<QString>& text) {
  if (!text || utf8Size(*text) >= 64) return std::nullopt;
  // The two forms are tried in turn, first without fractional seconds, then with them.
  if (auto plain = internetDate(*text, false)) return plain;
  return internetDate(*text, true);
}
