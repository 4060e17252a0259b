/*
 * Serves token pictures and pair replies from memory and goes to the network when memory has no
 * answer. `pairs` looks in the kept answers, then joins or starts a flight, which `fetch` fills
 * for whoever waits. `image` checks the address, the kept bitmaps and the remembered failures
 * before `download` gets the file and has it decoded on a pool thread; `fallback` finds a logo
 * address and ends in `image`. Transfers pass through `enter` and a Slot, so the limit per host
 * covers replies and pictures together. The tables have no lock: the coroutines must run on one
 * thread.
 */
#include "dex/DEXArtworkCache.h"

#include "dex/DEXArtwork.h"
#include "dex/DEXSearch.h"
#include "model/PublicX.h"
#include "model/XReader.h"
#include "platform/Thumbnail.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

// One fetch under way; every caller that asked for its address awaits its future.
class DEXPairsFlight {
public:
  // Declared before `future`, which is initialised from it.
  QPromise<QByteArray> promise;
  QFuture<QByteArray> future = promise.future();
};

namespace {

constexpr Seconds reuseFor{45};
constexpr Seconds failureMemory{60};

// Reduces the header to its bare lower-case type: "Image/PNG; q=1" gives "image/png"; a missing
// header or an empty type gives none.
std::optional<QString> mimeType(const HttpResponse& response) {
  const std::optional<QByteArray> value = response.header("Content-Type");
  if (!value) return std::nullopt;
  const QString type = QString::fromLatin1(value->split(';').first()).trimmed().toLower();
  if (type.isEmpty()) return std::nullopt;
  return type;
}

}  // namespace

DEXArtworkCache::DEXArtworkCache(HttpClient& c, Clock& k, Hosts h) : client(c), clock(k), hosts(std::move(h)) {}

// Takes a slot or waits for one. With four transfers running, a fifth call queues a promise and
// resumes when a finished transfer completes it. It doesn't raise the count, because it takes over
// a slot already counted.
QCoro::Task<> DEXArtworkCache::enter(QString host) {
  if (busyHosts.value(host) < perHost) {
    ++busyHosts[host];
    co_return;
  }
  auto turn = std::make_shared<QPromise<void>>();
  turn->start();
  queued[host].append(turn);
  // `leave` hands its slot straight to the first in line.
  co_await turn->future();
}

void DEXArtworkCache::leave(const QString& host) {
  auto line = queued.find(host);
  if (line != queued.end() && !line->isEmpty()) {
    line->takeFirst()->finish();
    if (line->isEmpty()) queued.erase(line);
    return;
  }
  // Nobody waits, so the count falls; a host at zero is dropped to keep idle hosts out of the
  // table.
  if (--busyHosts[host] <= 0) busyHosts.remove(host);
}

DEXArtworkCache::Slot::~Slot() {
  cache.leave(host);
}

QCoro::Task<HttpResponse> DEXArtworkCache::send(HttpRequest request, CancelToken token) {
  const QString host = request.url.host();
  co_await enter(host);
  // Built after `enter` returns, so `leave` matches a slot really taken, and named so that it
  // lasts through the transfer. Its destructor gives the slot back on return and on a throw.
  const Slot slot{*this, host};
  HttpResponse response = co_await client.send(std::move(request), token);
  co_return response;
}

QCoro::Task<QByteArray> DEXArtworkCache::load(HttpRequest request, CancelToken token) {
  const QString host = request.url.host();
  co_await enter(host);
  const Slot slot{*this, host};
  QByteArray body = co_await XReader::load(std::move(request), client, token);
  co_return body;
}

DEXArtworkCache& DEXArtworkCache::shared() {
  static DEXArtworkCache instance(HttpClient::shared(), Clock::system());
  return instance;
}

// Both parameters are by value because this coroutine runs on after `pairs` has let go of it.
// Errors go into the promise, since no one awaits the task.
QCoro::Task<> DEXArtworkCache::fetch(QString address, std::shared_ptr<Flight> flight) {
  HttpRequest request;
  request.url = DEXSearch::endpoint(hosts.dexScreener, QStringLiteral("/tokens/v1/robinhood/") + address);
  request.acceptJSON = false;
  request.timeout = Seconds(8);
  request.idleTimeout = Seconds(5);
  try {
    const QByteArray body = co_await load(request, CancelToken());
    // Out of the table before the result is published, so a later call can't join a finished
    // flight.
    flights.remove(address);
    // With 24 answers held, the next reply empties the whole table first. A body over 512 KiB
    // reaches its waiters but isn't kept.
    if (answers.size() >= maxAnswers) answers.clear();
    if (body.size() <= maxAnswerBytes) answers.insert(address, {clock.now(), body});
    flight->promise.addResult(body);
  } catch (...) {
    flights.remove(address);
    flight->promise.setException(std::current_exception());
  }
  flight->promise.finish();
}

QCoro::Task<QByteArray> DEXArtworkCache::pairs(QString address, CancelToken token) {
  token.check();
  // The address is the key of `answers` and `flights`, so one fixed spelling keeps a token from
  // being fetched twice.
  if (DEXSearch::valid(address) != address) throw PublicX::Problem::invalid();
  const auto cached = answers.constFind(address);
  // The stamp is the reply's arrival: at 44 s the body is reused, at 45 s it is fetched again.
  if (cached != answers.cend() && clock.now() - cached->stamp < reuseFor) co_return cached->body;

  std::shared_ptr<Flight> flight = flights.value(address);
  if (!flight) {
    flight = std::make_shared<Flight>();
    flight->promise.start();
    // Registered before `fetch` starts, because `fetch` removes the entry when it ends.
    flights.insert(address, flight);
    fetch(address, flight);
  }
  // The fetch belongs to no caller: a caller that goes away meanwhile still gets its answer.
  QFuture<QByteArray> future = flight->future;
  co_await future;
  // Rethrows the exception `fetch` stored, so callers that joined get the same error.
  co_return future.result();
}

QCoro::Task<std::optional<QImage>> DEXArtworkCache::image(std::optional<QString> address, CancelToken token) {
  if (!address || DEXArtwork::link(address) != address) co_return std::nullopt;
  if (token.cancelled()) co_return std::nullopt;
  for (const auto& [key, bitmap] : bitmaps)
    if (key == *address) co_return bitmap;
  if (const auto failed = missing.constFind(*address);
      failed != missing.cend() && clock.now() - *failed < failureMemory)
    co_return std::nullopt;
  // Arguments of an awaited call are named first: GCC 12 may destroy a temporary in a
  // co_await expression twice.
  const QString target = *address;
  // Stays empty after a refusal, an undecodable file or a thrown error, so the three share one
  // path below.
  std::optional<QImage> bitmap;
  try {
    QCoro::Task<std::optional<QImage>> fetching = download(target, token);
    bitmap = co_await std::move(fetching);
  } catch (...) {
  }
  if (bitmap) {
    store(*address, *bitmap);
    co_return bitmap;
  }
  // A caller that went away records nothing, so the picture is tried again when it comes back.
  if (!token.cancelled()) remember(*address);
  co_return std::nullopt;
}

QCoro::Task<std::optional<QImage>> DEXArtworkCache::download(QString address, CancelToken token) {
  HttpRequest request;
  request.url = QUrl(address, QUrl::StrictMode);
  request.headers = {{"Accept", "image/jpeg,image/png,image/webp,image/gif"}};
  request.acceptJSON = false;
  request.timeout = Seconds(8);
  request.idleTimeout = Seconds(5);
  request.maxBytes = maxPicture;
  const HttpResponse response = co_await send(request, token);
  // The final address must equal the one asked for: an answer from elsewhere is refused even with
  // status 200.
  if (response.status != 200 || response.url != request.url) co_return std::nullopt;
  const std::optional<QString> type = mimeType(response);
  if (!type || !type->startsWith(u"image/")) co_return std::nullopt;
  if (token.cancelled()) co_return std::nullopt;
  // Decoding a large picture takes tens of milliseconds: off the main thread.
  auto promise = std::make_shared<QPromise<std::optional<QImage>>>();
  QFuture<std::optional<QImage>> decoded = promise->future();
  promise->start();
  // The pool's function must be copyable and QPromise can only be moved, hence the shared pointer.
  // The captured body shares its bytes with the response.
  QThreadPool::globalInstance()->start([promise, body = response.body] {
    promise->addResult(thumbnail(body));
    promise->finish();
  });
  co_await decoded;
  co_return decoded.result();
}

void DEXArtworkCache::store(const QString& address, const QImage& bitmap) {
  // Two calls can download one address at the same time; the earlier copy goes first so that its
  // bytes aren't counted twice.
  for (qsizetype i = 0; i < bitmaps.size(); ++i)
    if (bitmaps[i].first == address) {
      cost -= bitmaps[i].second.sizeInBytes();
      bitmaps.removeAt(i);
      break;
    }
  bitmaps.append({address, bitmap});
  cost += bitmap.sizeInBytes();
  // At four bytes a pixel a 384 by 384 thumbnail costs 589,824 bytes, so 42 of them fit and the
  // 43rd pushes out the oldest, well before the limit of 80.
  while (!bitmaps.isEmpty() && (bitmaps.size() > maxBitmaps || cost > maxCost)) {
    cost -= bitmaps.first().second.sizeInBytes();
    bitmaps.removeFirst();
  }
}

void DEXArtworkCache::remember(const QString& address) {
  // At 96 entries the whole list is forgotten, so a failed address may be tried again before its
  // 60 s are over.
  if (missing.size() >= maxMissing) missing.clear();
  missing.insert(address, clock.now());
}

QCoro::Task<std::optional<QImage>> DEXArtworkCache::fallback(QString address, CancelToken token) {
  if (DEXSearch::valid(address) != address || token.cancelled()) co_return std::nullopt;
  HttpRequest request;
  request.url =
      DEXSearch::endpoint(hosts.geckoTerminal, QStringLiteral("/api/v2/networks/robinhood/tokens/") + address);
  if (!request.url.isValid()) co_return std::nullopt;
  request.acceptJSON = false;
  request.timeout = Seconds(8);
  request.idleTimeout = Seconds(5);
  QByteArray body;
  try {
    body = co_await load(request, token);
  } catch (...) {
    co_return std::nullopt;
  }
  const std::optional<QString> logo = DEXArtwork::gecko(body, address);
  if (!logo) co_return std::nullopt;
  // Through `image`, so the logo shares the bitmap store and the failure memory: a logo that has
  // just failed isn't downloaded again.
  QCoro::Task<std::optional<QImage>> picture = image(logo, token);
  co_return co_await std::move(picture);
}

std::optional<QImage> DEXArtworkCache::thumbnail(const QByteArray& data) {
  return pictureThumbnail(data);
}
