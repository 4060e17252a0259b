// The saved history of the profile open in the ZodivA view: the read with its gates and its 45 s
// reuse, the missing reports fetched under their credit caps, closing, and the reaction to a new
// archive access.
#include "platform/Translation.h"
#include "scanner/ScannerModel.h"

#include <algorithm>
#include <charconv>

namespace {

// Measured from the time held in edgeCache with a strict comparison: an entry stamped at 12:00:00
// still serves a call at 12:00:44, while one at 12:00:45 reads again.
constexpr Seconds kReuse{45};

// The credits a report reply states it used, when that is a decimal number in 0…price.
std::optional<qint64> creditsUsed(const HttpResponse& response, qint64 price) {
  // The number must fill the whole header. With a price of 20, "20" gives 20, while "21", "-1",
  // "7.5" and "12 " give none, so a doubtful figure counts as unknown and not as zero.
  const std::optional<QByteArray> value = response.header("x-zirarad-credits-used");
  if (!value || value->isEmpty()) return std::nullopt;
  qint64 n = 0;
  const char* end = value->constData() + value->size();
  const auto [at, error] = std::from_chars(value->constData(), end, n);
  if (error != std::errc() || at != end || n < 0 || n > price) return std::nullopt;
  return n;
}

QString httpSuffix(int status) {
  return QStringLiteral(" · HTTP ") + QString::number(status);
}

// One read of the whole chain: the history, none after a failure, or cancelled.
struct Read {
  std::optional<SavedXHistory> history;
  bool cancelled = false;
};

// The by-value arguments live in the coroutine frame. This keeps access and transport alive across
// each suspension, since SavedXHistory::saved takes them by reference. Exceptions become return
// values, so callers need no try block.
QCoro::Task<Read> readChain(QString name, std::shared_ptr<const ArchiveAccess> access,
                            std::shared_ptr<HttpClient> transport, CancelToken token) {
  try {
    SavedXHistory history = co_await SavedXHistory::saved(name, *access, *transport, token);
    co_return Read{std::move(history)};
  } catch (const Cancelled&) {
    co_return Read{std::nullopt, true};
  } catch (...) {
    co_return Read{};
  }
}

}  // namespace

// Requesting a report needs this on top of a valid access; reading what is already saved does not.
bool ScannerModel::usingShared() const {
  return !hasArchive() && archiveAccess.get() && archiveAccess.get()->valid(now());
}

void ScannerModel::readSavedHistory(const QString& name, bool refresh, std::optional<XReport> requested) {
  if (!robinActive.get() || handle->toLower() != name.toLower()) return;
  // The read runs on the access it starts with; without a valid one there is nothing to read.
  const std::shared_ptr<const ArchiveAccess> access = archiveAccess.get();
  if (!access || !access->valid(now())) return;
  // Has to come before the cancel below. A refresh during a report request would otherwise drop a
  // reply that may have been billed, and its credits would go uncounted.
  if (edgeFetching.get()) return;
  // A single report can be requested only from a loaded history that lacks it, with no read
  // running, and only for the kinds in summaryTypes.
  if (requested &&
      (!usingShared() || edgeLoading.get() || !edgeHistory.get() || !edgeHistory.get()->missing(*requested) ||
       std::find(summaryTypes.begin(), summaryTypes.end(), *requested) == summaryTypes.end()))
    return;

  const QString cacheKey = name.toLower();
  if (edgeTask) edgeTask->cancel();
  edgeError = std::nullopt;
  edgeSpent = 0;
  // A history for which isNew() holds is not reused, since only savedTask can decide whether its
  // first reports are to be fetched.
  if (!requested && !refresh && edgeCache && std::get<0>(*edgeCache) == cacheKey &&
      now() - std::get<1>(*edgeCache) < std::chrono::duration_cast<Date::duration>(kReuse) &&
      !std::get<2>(*edgeCache).isNew()) {
    edgeHistory = std::get<2>(*edgeCache);
    edgeLoading = false;
    return;
  }
  edgeLoading = true;
  CancelToken token;
  edgeTask = TaskHandle(token);
  spawn(token, [owner = self(), cacheKey, access, name, refresh, requested](CancelToken t) {
    return owner->savedTask(cacheKey, access, name, refresh, requested, t);
  });
}

// Runs in three steps: read the chain, fetch the queued reports one after another, read the chain
// again if any was stored. Each path leaves through end() or fail(), except after cancellation,
// when the canceller has already taken over the state.
QCoro::Task<> ScannerModel::savedTask(QString cacheKey, std::shared_ptr<const ArchiveAccess> access, QString name,
                                      bool refresh, std::optional<XReport> requested, CancelToken token) {
  const auto shows = [&] { return robinActive.get() && handle->toLower() == cacheKey; };
  // Checked again after suspensions, because the profile, the access or the task may have changed
  // while the coroutine was waiting.
  const auto current = [&] { return !token.cancelled() && shows() && access->valid(now()); };
  // A cancelled task must not touch these fields: a newer read may own them, and resetting
  // edgeTask would discard that read's handle.
  const auto end = [&] {
    if (token.cancelled()) return;
    edgeLoading = false;
    edgeFetching = std::nullopt;
    edgeTask.reset();
  };
  // Failing with edgeFetching set makes the spent amount unknown, so this test must run before
  // end() clears the field. A failure of the first read leaves the amount at 0.
  const auto fail = [&] {
    if (!token.cancelled() && shows()) {
      if (edgeFetching.get()) edgeSpent = std::nullopt;
      edgeError = ::tr(QStringLiteral("Unavailable"));
    }
    end();
  };

  Read first = co_await readChain(name, access, transport, token);
  if (first.cancelled) co_return;
  if (!first.history) {
    fail();
    co_return;
  }
  SavedXHistory history = std::move(*first.history);
  if (!current()) {
    end();
    co_return;
  }

  const bool automatic = history.isNew() && !refresh && usingShared() && !attemptedProfiles.contains(cacheKey);
  const QList<XReport> queue = requested ? QList<XReport>{*requested} : automatic ? firstReports : QList<XReport>{};
  // Recorded before anything is sent, so a failed first attempt is not repeated automatically for
  // this profile.
  if (!queue.isEmpty()) attemptedProfiles.insert(cacheKey);
  QList<XReport> fetched;
  const ArchivePricing prices = ArchivePricing::snapshot();
  for (const XReport kind : queue) {
    if (!history.missing(kind)) continue;
    // A kind without a listed price yields 0, which stops the run below before a request goes out.
    const qint64 price = prices.rates.value(kind, 0);
    if (!current() || !usingShared() || price <= 0) {
      end();
      co_return;
    }
    // The cached copy goes as soon as a report is about to be requested; after a failure the next
    // opening then reads the chain and not an outdated entry.
    edgeFetching = kind;
    edgeCache.reset();
    std::optional<HttpRequest> request = access->request(name, kind, 1);
    if (!request) {
      fail();
      co_return;
    }
    // The cap is the built-in price: the archive spends no more on the report.
    request->headers.emplace_back("X-Veltrax-Max-Credits", QByteArray::number(price));
    HttpResponse response;
    try {
      response = co_await transport->send(std::move(*request), token);
    } catch (const Cancelled&) {
      co_return;
    } catch (const HttpError& e) {
      if (e.kind == HttpError::Kind::notHTTP) {
        end();
        co_return;
      }
      fail();
      co_return;
    } catch (...) {
      fail();
      co_return;
    }
    if (!current() || !response.status) {
      end();
      co_return;
    }
    // What the archive billed counts before what it answered.
    const std::optional<qint64> used = creditsUsed(response, price);
    // Two reports billed at 12 and 8 add up to 20. One missing or invalid figure makes the whole
    // sum unknown.
    edgeSpent = used && edgeSpent.get() ? std::optional<qint64>(*edgeSpent.get() + *used) : std::nullopt;
    const int status = *response.status;
    const std::optional<QByteArray> stored = response.header("x-veltrax-history");
    // With the history header at 1, a 404 counts as a stored result just like a 200.
    if ((status == 200 || status == 404) && stored && *stored == "1") {
      fetched.append(kind);
      // Unknown usage stops further spending, but the report just fetched is still read and shown
      // after the loop.
      if (!edgeSpent.get()) {
        edgeError = ::tr(QStringLiteral("Credit usage unknown"));
        break;
      }
      if (kind == XReport::addresses && queue.size() > 1) {
        // The posts show before the other reports arrive.
        Read next = co_await readChain(name, access, transport, token);
        if (next.cancelled) co_return;
        if (!next.history || !current() || next.history->missing(kind)) {
          fail();
          co_return;
        }
        // Clearing fetched leaves the final read to reports that arrive after this one. If none
        // does, the history held here is already the latest.
        history = std::move(*next.history);
        edgeHistory = history;
        fetched.clear();
      }
      continue;
    }
    const QString text = status == 412   ? ::tr(QStringLiteral("Price exceeds the limit"))
                         : status == 429 ? ::tr(QStringLiteral("Request limit reached"))
                                         : ::tr(QStringLiteral("Unavailable"));
    // Reads for example "Price exceeds the limit · HTTP 412". Reports fetched earlier in the queue
    // are still read below.
    edgeError = text + httpSuffix(status);
    break;
  }

  // Nothing has been stored since the last read, so the history in hand can be cached without
  // another one.
  if (fetched.isEmpty()) {
    if (current()) {
      edgeCache = std::make_tuple(cacheKey, now(), history);
      edgeHistory = history;
    }
  } else if (current()) {
    Read next = co_await readChain(name, access, transport, token);
    if (next.cancelled) co_return;
    // Each report announced as stored must turn up in the new read; otherwise the result is
    // neither cached nor shown.
    if (!next.history ||
        std::any_of(fetched.begin(), fetched.end(), [&](XReport kind) { return next.history->missing(kind); })) {
      fail();
      co_return;
    }
    if (current()) {
      edgeCache = std::make_tuple(cacheKey, now(), *next.history);
      edgeHistory = *next.history;
    }
  }
  end();
}

// Cancelling comes first, so that the suspended task finds its token cancelled and leaves the
// values reset here alone. Without clearCache, reopening the same profile can still use the recent
// read.
void ScannerModel::closeSavedHistory(bool clearCache) {
  if (edgeTask) edgeTask->cancel();
  edgeTask.reset();
  edgeHistory = std::nullopt;
  edgeError = std::nullopt;
  edgeExpanded = std::nullopt;
  edgeLoading = false;
  edgePosts = true;
  edgeSpent = 0;
  edgeFetching = std::nullopt;
  if (clearCache) edgeCache.reset();
}

// Losing the access also drops the cached history. A new valid one starts a read only if the view
// is open with nothing shown or loading, so a history on screen stays as it is.
void ScannerModel::accessChanged() {
  const std::shared_ptr<const ArchiveAccess> access = archiveAccess.get();
  if (!access || !access->valid(now())) {
    closeSavedHistory(true);
    return;
  }
  if (robinActive.get() && !edgeHistory.get() && !edgeLoading.get())
    readSavedHistory(handle.get(), false, std::nullopt);
}
