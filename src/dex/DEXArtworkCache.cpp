#include "dex/DEXArtworkCache.h"

#include "dex/DEXSearch.h"
#include "model/PublicX.h"
#include "model/XReader.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>

// One fetch under way; every caller that asked for its address awaits its future.
class DEXPairsFlight {
public:
  QPromise<QByteArray> promise;
  QFuture<QByteArray> future = promise.future();
};

namespace {
constexpr Seconds reuseFor{45};
}

DEXArtworkCache::DEXArtworkCache(HttpClient& c, Clock& k, QUrl base) : client(c), clock(k), apiBase(std::move(base)) {}

DEXArtworkCache& DEXArtworkCache::shared() {
  static DEXArtworkCache instance(HttpClient::shared(), Clock::system());
  return instance;
}

QCoro::Task<> DEXArtworkCache::fetch(QString address, std::shared_ptr<Flight> flight) {
  HttpRequest request;
  request.url = DEXSearch::endpoint(apiBase, QStringLiteral("/tokens/v1/robinhood/") + address);
  request.timeout = Seconds(8);
  try {
    const QByteArray body = co_await XReader::load(request, client, CancelToken());
    answers.insert(address, {clock.now(), body});
    flights.remove(address);
    flight->promise.addResult(body);
  } catch (...) {
    flights.remove(address);
    flight->promise.setException(std::current_exception());
  }
  flight->promise.finish();
}

QCoro::Task<QByteArray> DEXArtworkCache::pairs(QString address, CancelToken token) {
  if (DEXSearch::valid(address) != address) throw PublicX::Problem::invalid();
  token.check();
  const auto cached = answers.constFind(address);
  if (cached != answers.cend() && clock.now() - cached->stamp < reuseFor) co_return cached->body;

  std::shared_ptr<Flight> flight = flights.value(address);
  if (!flight) {
    flight = std::make_shared<Flight>();
    flight->promise.start();
    flights.insert(address, flight);
    fetch(address, flight);
  }
  QFuture<QByteArray> future = flight->future;
  co_await future;
  token.check();
  co_return future.result();
}
