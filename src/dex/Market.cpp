/*
 * Keeps one token's candles current through a single slot, task, which holds either the running
 * load or the timer for the next one. select(), change() and resume() call load() when the data is
 * missing or stale; load() starts run(), and run() ends in schedule(), whose timer calls load()
 * again until stop() cancels it. While there are no candles, a second task reads a quote, which
 * run() cancels once candles arrive. Both coroutines hold the object weakly and check it and their
 * cancel token before they write.
 */
#include "dex/Market.h"

#include "dex/DEXSearch.h"
#include "dex/History.h"
#include "dex/Pools.h"
#include "dex/TokenPages.h"
#include "platform/JsonReader.h"
#include "platform/Text.h"
#include "platform/Translation.h"

#include <algorithm>

namespace {

// The age limit of candles, snapshots and quotes, and so also the reload period; after a failure
// other than a rate limit it is the wait before the next try.
constexpr Seconds fresh{60};
constexpr Seconds poolsFresh{180};
constexpr Seconds hold{60};
constexpr Seconds quoteDelay{0.9};

// Carries a known error from get() or run() to the handlers in run(); anything else thrown there
// counts as a network failure.
struct Failure {
  Market::Error error;
};

// One GeckoTerminal request; the body of a 200 reply. 429, 404 and other answers fail as their
// case; transport failures and cancellation pass unchanged.
QCoro::Task<QByteArray> get(HttpClient& http, QUrl host, QString path, CancelToken token) {
  HttpRequest request;
  request.url = DEXSearch::endpoint(host, QStringLiteral("/api/v2/networks/robinhood/") + path);
  request.acceptJSON = false;
  request.timeout = Seconds(18);
  request.idleTimeout = Seconds(12);
  const HttpResponse response = co_await http.send(request, token);
  const int status = response.status.value_or(0);
  if (status == 429) throw Failure{Market::Error::limited};
  if (status == 404) throw Failure{Market::Error::missing};
  if (status != 200) throw Failure{Market::Error::network};
  co_return response.body;
}

}  // namespace

// `handle` is the load task, `timer` the timed reload; one of the two.
struct Market::Pending {
  std::optional<TaskHandle> handle;
  TimerHandle timer;
  void cancel() {
    if (handle) handle->cancel();
    timer.cancel();
  }
};

Market::Market(MarketParts parts)
    : http(parts.http ? parts.http : &HttpClient::shared()),
      clock(parts.clock ? parts.clock : &Clock::system()),
      host(std::move(parts.geckoTerminal)),
      quoteReader(std::move(parts.readQuote)) {
  if (!quoteReader)
    quoteReader = [](QString address, CancelToken token) {
      return DEXQuote::read(std::move(address), std::move(token));
    };
}

// The coroutines may still be suspended at this point; cancelling ends their work, and their weak
// pointers turn null.
Market::~Market() {
  if (task) task->cancel();
  if (quoteTask) quoteTask->cancel();
}

QString Market::message(Error e) {
  switch (e) {
    case Error::limited:
      return ::tr(QStringLiteral("GeckoTerminal rate limit. Retrying in a minute."));
    case Error::network:
      return ::tr(QStringLiteral("Could not reach GeckoTerminal."));
    case Error::mismatch:
      return ::tr(QStringLiteral("The returned token address did not match."));
    case Error::missing:
      return ::tr(QStringLiteral("No pool found on Robinhood Chain. Check the network and token address."));
    case Error::empty:
      return ::tr(QStringLiteral("No candles available. Try another interval."));
  }
  return {};
}

QString Market::prefix(Interval i) const {
  // Names the interval only when it differs from the candles on view: with 5-minute candles shown
  // and an hour wanted, a failure reads like "1h · Could not reach GeckoTerminal."
  return i == interval.get() ? QString() : i.title() + QStringLiteral(" · ");
}

void Market::select(const QString& text, const QList<Venue>& venues) {
  stop();
  const std::optional<QUrl> page = fomoAddress(text);
  const QString next = page ? page->path().section(u'/', -1) : QString();
  // Choosing the same token again keeps its candles, venues and wanted interval, and ignores the
  // venues passed in.
  if (next != current) {
    current = next;
    pair = QString();
    bars = QList<Candle>{};
    issue = QString();
    venue = std::nullopt;
    quote = std::nullopt;
    candidates = venues;
    // Venues from a search count as fetched now; without any, the distant date makes run() ask for
    // the pools.
    venueDate = venues.isEmpty() ? distantPast : now();
    wanted = interval.get();
    lastFetch = distantPast;
    restore();
  }
  if (!current.isEmpty() && bars->isEmpty() && waiting.get()) fetchQuote();
  resume();
}

void Market::restore() {
  const Date t = now();
  for (auto it = cache.begin(); it != cache.end();) it = t - it->date >= fresh ? cache.erase(it) : std::next(it);
  const auto hit = cache.constFind(current + u'/' + QString::number(wanted.rawValue()));
  // A miss changes nothing, so after change() the old candles stay on view under their own
  // interval until the load succeeds.
  if (hit == cache.cend()) return;
  const Snapshot s = *hit;
  pair = s.pair;
  venue = s.venue;
  interval = wanted;
  bars = s.bars;
  lastFetch = s.date;
  issue = QString();
}

void Market::resume() {
  // A filled slot means that a load is running or a timer is set, and either one carries on by
  // itself.
  if (task || current.isEmpty()) return;
  if (interval.get() != wanted || bars->isEmpty() || now() - lastFetch >= fresh)
    load();
  else
    schedule();
}

void Market::change(Interval next) {
  if (wanted == next) return;
  stop();
  // Set before restore(), which builds its key from it.
  wanted = next;
  restore();
  if (interval.get() == wanted && !bars->isEmpty() && now() - lastFetch < fresh) {
    issue = QString();
    schedule();
  } else {
    load();
  }
}

void Market::load() {
  if (task) task->cancel();
  task.reset();
  busy = false;
  hover = std::nullopt;
  if (current.isEmpty()) return;
  if (bars->isEmpty()) fetchQuote();
  // During the hold no candle request goes out; schedule() sets the timer for the end of the hold,
  // and load() then clears the flag.
  waiting = now() < blockedUntil;
  if (waiting.get()) {
    issue = prefix(wanted) + message(Error::limited);
    schedule();
    return;
  }
  issue = QString();
  busy = true;
  task = std::make_unique<Pending>();
  // The body runs up to its first request before spawn returns, so the handle is stored after it.
  CancelToken token;
  // In place before run() starts: should the body reach schedule() without suspending, the timer
  // it puts in the slot is not overwritten here.
  task->handle = TaskHandle(token);
  run(QPointer<Market>(this), current, wanted, token);
}

// Static and with its arguments by value, because the Market may be destroyed during any wait.
// Each co_await is followed by a check of the weak pointer before it is used again.
QCoro::Task<> Market::run(QPointer<Market> weak, QString token, Interval wanted, CancelToken cancel) {
  if (!weak) co_return;
  HttpClient& http = *weak->http;
  const QUrl host = weak->host;
  std::optional<Error> failed;
  try {
    QList<Venue> list;
    // Pools under three minutes old are reused, so switching the interval usually costs only the
    // candle request.
    if (!weak->candidates.isEmpty() && weak->now() - weak->venueDate < poolsFresh) {
      list = weak->candidates;
    } else {
      // Named first: GCC 12 may destroy a temporary in a co_await expression twice.
      const QString path = QStringLiteral("tokens/") + token + QStringLiteral("/pools");
      const QByteArray body = co_await get(http, host, path, cancel);
      if (cancel.cancelled() || !weak) co_return;
      for (const Pools::Pool& p : Pools::decode(body).data)
        if (auto v = Pools::venue(p, token)) list.append(*v);
      // A pool without a reserve counts as 0: reserves of 500, none and 900 come out as 900, 500,
      // none.
      std::stable_sort(list.begin(), list.end(),
                       [](const Venue& a, const Venue& b) { return a.reserve.value_or(0) > b.reserve.value_or(0); });
      weak->candidates = list;
      weak->venueDate = weak->now();
    }
    if (list.isEmpty()) throw Failure{Error::missing};

    // The reason reported if no pool delivers. The last 404 or mismatch wins, while a pool with no
    // usable rows leaves it as it was.
    Error remembered = Error::empty;
    for (const Venue& v : list.mid(0, 3)) {
      if (cancel.cancelled() || !weak) co_return;
      QByteArray body;
      const QString path = QStringLiteral("pools/") + v.pool + QStringLiteral("/ohlcv/") + wanted.query() +
                           QStringLiteral("&limit=72&currency=usd&token=") + v.side;
      try {
        body = co_await get(http, host, path, cancel);
      } catch (const Failure& f) {
        // Only a missing pool moves on to the next one; a rate limit or network failure would hit
        // that too and ends the load.
        if (f.error != Error::missing) throw;
        remembered = Error::missing;
        continue;
      }
      if (cancel.cancelled() || !weak) co_return;
      const History history = History::decode(body);
      // The token is already lower case, so only the answer's address needs folding. Prices of a
      // pool whose base is another token are not taken.
      if (history.base.address.toLower() != token) {
        remembered = Error::mismatch;
        continue;
      }
      QList<Candle> candles;
      QSet<double> times;
      for (const QList<double>& row : history.ohlcv_list) {
        const auto c = Candle::from(row);
        if (!c) continue;
        const double t = secondsSince1970(c->date);
        // The first row of a given time wins, which leaves one candle per time for the sort.
        if (times.contains(t)) continue;
        times.insert(t);
        candles.append(*c);
      }
      std::stable_sort(candles.begin(), candles.end(),
                       [](const Candle& a, const Candle& b) { return a.date < b.date; });
      if (candles.isEmpty()) continue;

      // Nothing is awaited from the last check to the end of this block, so the object cannot
      // vanish between these writes.
      Market& m = *weak;
      if (m.quoteTask) m.quoteTask->cancel();
      m.quoteTask.reset();
      m.quote = std::nullopt;
      m.hover = std::nullopt;
      m.pair = truncateGraphemes(history.base.symbol, 18) + QStringLiteral(" / ") +
               truncateGraphemes(history.quote.symbol, 14);
      m.venue = v;
      m.interval = wanted;
      m.bars = candles;
      m.lastFetch = m.now();
      // At 24 snapshots the one with the oldest date makes room.
      if (m.cache.size() >= kept) {
        auto oldest = m.cache.begin();
        for (auto it = m.cache.begin(); it != m.cache.end(); ++it)
          if (it->date < oldest->date) oldest = it;
        m.cache.erase(oldest);
      }
      m.cache.insert(token + u'/' + QString::number(wanted.rawValue()),
                     Snapshot{m.pair.get(), v, candles, m.lastFetch});
      m.busy = false;
      m.schedule();
      co_return;
    }
    // None of the pools tried had candles, so the list is dropped and the next load asks for the
    // pools anew. A rate limit or network failure skips this and keeps them.
    weak->candidates.clear();
    failed = remembered;
  } catch (const Failure& f) {
    failed = f.error;
  } catch (...) {
    failed = Error::network;
  }
  // Cancellation also lands in the handlers above; this check keeps it from being shown as a
  // network failure.
  if (cancel.cancelled() || !weak) co_return;
  Market& m = *weak;
  if (*failed == Error::limited) {
    m.blockedUntil = m.now() + std::chrono::duration_cast<Date::duration>(hold);
    m.waiting = true;
  }
  m.issue = m.prefix(wanted) + message(*failed);
  m.busy = false;
  m.schedule();
}

// Candles fetched 20 seconds ago reload in 40, and another failure is retried after 60. With 30
// seconds of hold left the delay is 30.2, so that load() finds the hold over. The floor of one
// second stops overdue data from reloading in a tight loop.
void Market::schedule() {
  const Date t = now();
  Seconds delay;
  if (blockedUntil > t)
    delay = std::chrono::duration_cast<Seconds>(blockedUntil - t) + Seconds(0.2);
  else if (issue->isEmpty())
    delay = std::chrono::duration_cast<Seconds>(lastFetch + std::chrono::duration_cast<Date::duration>(fresh) - t);
  else
    delay = fresh;
  delay = std::max(delay, Seconds(1));
  QPointer<Market> weak(this);
  auto next = std::make_unique<Pending>();
  next->timer = clock->after(delay, [weak] {
    if (weak) weak->load();
  });
  task = std::move(next);
}

void Market::fetchQuote() {
  // One quote read at a time; readQuote() empties the slot when it stores its answer, so a later
  // load may ask again.
  if (current.isEmpty() || quoteTask) return;
  const Date t = now();
  for (auto it = quotes.begin(); it != quotes.end();) it = t - it->first >= fresh ? quotes.erase(it) : std::next(it);
  if (const auto stored = quotes.constFind(current); stored != quotes.cend()) {
    quote = stored->second;
    return;
  }
  quote = std::nullopt;
  CancelToken token;
  quoteTask = TaskHandle(token);
  readQuote(QPointer<Market>(this), current, token);
}

QCoro::Task<> Market::readQuote(QPointer<Market> weak, QString token, CancelToken cancel) {
  Clock& clock = *weak->clock;
  // Copied into the coroutine, since the Market that owns the function may be gone while the read
  // runs.
  auto reader = weak->quoteReader;
  try {
    // If candles arrive during this delay, run() cancels the token and no quote is requested.
    co_await sleep(clock, quoteDelay, cancel);
  } catch (const Cancelled&) {
    co_return;
  }
  std::optional<DEXQuote> found;
  try {
    found = co_await reader(token, cancel);
  } catch (...) {
    // A failed read is no quote.
  }
  // An answer is dropped if the token has changed or candles are on view by now.
  if (cancel.cancelled() || !weak || weak->current != token || !weak->bars->isEmpty()) co_return;
  Market& m = *weak;
  m.quoteTask.reset();
  m.quote = found;
  if (found) {
    // Unlike the snapshots, a full store of quotes is emptied at once.
    if (m.quotes.size() >= kept) m.quotes.clear();
    m.quotes.insert(token, {m.now(), *found});
  }
}

// Ends the running work and the timer but keeps the candles, the wanted interval and both stores,
// so resume() can pick up from them.
void Market::stop() {
  if (quoteTask) quoteTask->cancel();
  quoteTask.reset();
  if (task) task->cancel();
  task.reset();
  busy = false;
  hover = std::nullopt;
}
