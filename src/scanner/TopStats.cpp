// DorEREd's statistics: the request, and the scanner's switch, record, cache and pause.
#include "scanner/TopStats.h"

#include "model/PublicX.h"
#include "model/XHandle.h"
#include "model/XReader.h"
#include "platform/JsonReader.h"
#include "platform/Translation.h"
#include "scanner/ScannerHosts.h"
#include "scanner/ScannerModel.h"

namespace {

// The request gives up after 5 seconds, while a cached record is served for 1800 seconds, half an
// hour.
constexpr Seconds requestTimeout{5};
constexpr Seconds cacheLife{1800};
constexpr qsizetype cacheSize = 100;

// A group missing from the reply becomes an empty optional instead of an error, so callers can
// tell "not sent" from a value of zero.
template <class T>
std::optional<T> nested(const QJsonObject& o, QStringView key, T (*read)(const QJsonObject&)) {
  const std::optional<QJsonObject> inner = JsonReader::object(o, key);
  if (!inner) return std::nullopt;
  return read(*inner);
}

// Only the handle is required; each other group may be absent without failing the whole record.
TopStats readStats(const QJsonObject& o) {
  using Value = TopStats::Averages::Value;
  using Change = TopStats::Growth::Change;
  TopStats s;
  s.handle = JsonReader::requiredString(o, u"handle");
  s.followers = nested<TopStats::Followers>(
      o, u"followers", [](const QJsonObject& f) { return TopStats::Followers{JsonReader::integer(f, u"count")}; });
  s.engagement = nested<TopStats::Rate>(o, u"engagement", [](const QJsonObject& r) {
    return TopStats::Rate{JsonReader::real(r, u"rate"), JsonReader::integer(r, u"posts"),
                          JsonReader::string(r, u"basis")};
  });
  s.averages = nested<TopStats::Averages>(o, u"averages", [](const QJsonObject& a) {
    return TopStats::Averages{
        nested<Value>(a, u"views", [](const QJsonObject& v) { return Value{JsonReader::real(v, u"average")}; })};
  });
  s.growth = nested<TopStats::Growth>(o, u"growth", [](const QJsonObject& g) {
    return TopStats::Growth{
        nested<Change>(g, u"d7", [](const QJsonObject& c) { return Change{JsonReader::real(c, u"pct")}; })};
  });
  s.measuredAt = JsonReader::string(o, u"measuredAt");
  return s;
}

}  // namespace

TopStats::Packet TopStats::Packet::decode(const QByteArray& body) {
  const QJsonObject o = JsonReader::object(JsonReader::parse(body));
  return Packet{readStats(JsonReader::requiredObject(o, u"kol"))};
}

// The handle is taken by value because the coroutine still needs it after the reply arrives; `via`
// is a reference and must outlive the request.
QCoro::Task<TopStats> TopStats::read(QString handle, HttpClient& via, CancelToken token) {
  if (!bareHandle(handle)) throw PublicX::Problem::invalid();
  const QUrl url = ScannerHosts::current().dorEREdPage(QStringLiteral("/api/v1/kols/") + handle);
  if (!url.isValid()) throw PublicX::Problem::invalid();
  HttpRequest request;
  request.url = url;
  request.timeout = requestTimeout;
  request.followRedirects = false;
  request.headers = {{"Accept", "application/json"}};
  const QByteArray body = co_await XReader::load(std::move(request), via, token);
  const TopStats kol = Packet::decode(body).kol;
  // The comparison ignores letter case, so a request for "alice" accepts a record for "Alice",
  // which keeps the service's spelling.
  if (!bareHandle(kol.handle) || kol.handle.toLower() != handle.toLower()) throw PublicX::Problem::invalid();
  co_return kol;
}

// Switching off drops the cached records; the closing loadTop() then also cancels a running
// request and clears what is shown. The pause after a 429 is left in place, so switching off and
// on does not end it early.
void ScannerModel::topSwitched() {
  if (!testing) store.set(QStringLiteral("dorEREdEnabled"), topEnabled.get());
  if (!topEnabled.get()) {
    topCache.clear();
    closeMentions();
  }
  loadTop();
}

// The old request and its results go before any early return, so a switched-off, sample or
// empty-handle state shows nothing left from the previous account.
void ScannerModel::loadTop() {
  if (topTask) topTask->cancel();
  topStats = std::nullopt;
  topIssue = std::nullopt;
  const QString name = handle.get();
  const QString key = name.toLower();
  if (!topEnabled.get() || showingSample.get() || name.isEmpty()) return;
  const Date at = now();
  // Expired entries are erased before the lookup, so whatever the lookup finds is still fresh.
  for (auto it = topCache.begin(); it != topCache.end();)
    it = at - it->first >= cacheLife ? topCache.erase(it) : std::next(it);
  if (const auto cached = topCache.constFind(key); cached != topCache.constEnd()) {
    topStats = cached->second;
    return;
  }
  // Checked after the cache, so known accounts still show their record during the pause.
  if (at < topCooldown) {
    topIssue = ::tr(QStringLiteral("Unavailable")) + QStringLiteral(" · HTTP 429");
    return;
  }
  topTask = spawn([owner = self(), name, key](CancelToken token) -> QCoro::Task<> {
    std::optional<TopStats> record;
    std::exception_ptr error;
    try {
      record = co_await TopStats::read(name, *owner->transport, token);
    } catch (const Cancelled&) {
      co_return;
    } catch (...) {
      error = std::current_exception();
    }
    // The handle may have changed while the request was waiting; a late answer must not appear
    // under another account.
    if (token.cancelled() || owner->handle.get() != name) co_return;
    if (record) {
      if (!owner->topEnabled.get()) co_return;
      // At 100 entries the one with the earliest arrival time makes room, found by a scan of the
      // whole cache.
      if (owner->topCache.size() >= cacheSize) {
        auto oldest = owner->topCache.begin();
        for (auto it = owner->topCache.begin(); it != owner->topCache.end(); ++it)
          if (it->first < oldest->first) oldest = it;
        owner->topCache.erase(oldest);
      }
      // Age counts from the arrival of the reply, not from the start of the request.
      owner->topCache.insert(key, {owner->now(), *record});
      owner->topStats = *record;
      co_return;
    }
    owner->topIssue = owner->dorEREdIssue(error);
  });
}

// Rethrows the stored exception to learn its type. Besides choosing the text, a 429 sets the
// 60-second pause that loadTop() checks; a 404 reads as "No data", and everything else falls
// through to the general wording.
QString ScannerModel::dorEREdIssue(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const PublicX::Problem& p) {
    if (p.kind == PublicX::Problem::Kind::http && p.status == 429) topCooldown = now() + std::chrono::seconds(60);
    if (p.kind == PublicX::Problem::Kind::http && p.status == 404) return ::tr(QStringLiteral("No data"));
  } catch (...) {
  }
  return PublicX::issue(error);
}
