// The ZodivA profile view: opening a profile with its per-profile cache, price reuse, rate-limit
// cooldown and stale-result guards; the cache sweep; closing; and the ZodivA switch.
#include "model/PublicX.h"
#include "model/XHandle.h"
#include "platform/Translation.h"
#include "scanner/ScannerModel.h"

namespace {

constexpr Seconds kLifetime{300};
constexpr Seconds kReuse{60};
constexpr Seconds kCooldown{60};
constexpr qsizetype kCapacity = 32;

Date::duration span(Seconds s) {
  return std::chrono::duration_cast<Date::duration>(s);
}

}  // namespace

// With ZodivA on, an open takes one of three ways after the reset: a fresh cached result shown as
// it is, a stop during the cooldown, or a task in openTask that fetches or just prices.
void ScannerModel::openRobin(const QString& name, bool refresh) {
  // Nothing to show: neither the grades nor a saved history could be read.
  if (!robinEnabled.get() && !(archiveAccess.get() && archiveAccess.get()->valid(now()))) return;
  if (xHandle(name, true) != name) return;
  const QString cacheKey = name.toLower();
  // Copied before resetProfile and the new handle, since the merge in openTask needs the quotes on
  // screen to carry their first liquidity on; an open without refresh, or of another profile,
  // starts with none.
  const Quotes previous = refresh && handle->toLower() == cacheKey ? robinQuotes.get() : Quotes();

  resetProfile();
  handle = name;
  input = u'@' + name;
  robinActive = true;
  readSavedHistory(name, refresh, std::nullopt);
  if (!robinEnabled.get()) return;

  expireRobinCache();
  const auto entry = robinCache.constFind(cacheKey);
  const bool cached = entry != robinCache.constEnd();
  robinRecord = cached ? std::optional(entry->first) : std::nullopt;
  robinQuotes = cached ? entry->second : Quotes();
  // An entry with calls but no quotes is one whose pricing was cut short or found nothing, so it
  // does not count as fresh and is priced again.
  if (!refresh && cached && (entry->first.calls.isEmpty() || !entry->second.isEmpty()) &&
      now() - entry->first.fetched < span(kReuse))
    return;
  // The cooldown bars fetching a record; a cached one opened without refresh still goes on to be
  // priced.
  if (robinCooldown > now() && (refresh || !cached)) {
    robinIssue = ::tr(QStringLiteral("Unavailable")) + QStringLiteral(" · HTTP 429");
    return;
  }

  robinBusy = true;
  std::optional<std::pair<RobinRecord, Quotes>> held;
  if (cached) held = *entry;
  CancelToken token;
  robinTask = TaskHandle(token);
  spawn(token, [owner = self(), name, cacheKey, refresh, held, previous](CancelToken t) {
    return owner->openTask(name, cacheKey, refresh, held, previous, t);
  });
}

// Waits up to twice, for the record and then for its prices. After each wait the view may have
// moved on, so current is checked before any shown result is written.
QCoro::Task<> ScannerModel::openTask(QString name, QString cacheKey, bool refresh,
                                     std::optional<std::pair<RobinRecord, Quotes>> cached, Quotes previous,
                                     CancelToken token) {
  // Whether the view still shows this profile; a failure does not ask whether ZodivA is still on.
  auto current = [&](bool enabledToo) {
    return !token.cancelled() && robinActive.get() && (!enabledToo || robinEnabled.get()) && handle.get() == name;
  };
  auto finish = [&] {
    // A cancelled task leaves both fields alone, because they may already belong to the task that
    // replaced it.
    if (token.cancelled()) return;
    robinBusy = false;
    robinTask.reset();
  };

  RobinRecord record;
  if (refresh || !cached) {
    std::exception_ptr failure;
    try {
      record = co_await RobinRecord::fetch(name, *transport, clock, token);
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      if (current(false)) {
        std::optional<PublicX::Problem> problem;
        try {
          std::rethrow_exception(failure);
        } catch (const PublicX::Problem& p) {
          problem = p;
        } catch (...) {
        }
        const bool http = problem && problem->kind == PublicX::Problem::Kind::http;
        // openRobin reads this time: after a 429 at 12:00:00 it starts no new fetch before
        // 12:01:00.
        if (http && problem->status == 429) robinCooldown = now() + span(kCooldown);
        if (http && problem->status == 404)
          robinNotTracked = true;
        else
          robinIssue = PublicX::issue(failure);
      }
      finish();
      co_return;
    }
  } else {
    record = cached->first;
  }
  if (!current(true)) {
    finish();
    co_return;
  }

  robinRecord = record;
  if (robinCache.size() >= kCapacity && !robinCache.contains(cacheKey)) {
    auto oldest = robinCache.begin();
    for (auto it = robinCache.begin(); it != robinCache.end(); ++it)
      if (it->first.fetched < oldest->first.fetched) oldest = it;
    robinCache.erase(oldest);
  }
  // Stored without quotes first, so the record stays in the cache if pricing is cut short; the
  // second insert adds the prices.
  robinCache.insert(cacheKey, {record, {}});
  expireRobinCache();
  robinQuotes = Quotes();
  if (record.calls.isEmpty()) {
    finish();
    co_return;
  }

  const QList<AssetKey> tokens = record.contracts();
  const Quotes priced = co_await robinPrices(tokens, token);
  if (!current(true)) {
    finish();
    co_return;
  }
  Quotes merged;
  for (const AssetKey& key : tokens) {
    const auto quote = priced.constFind(key);
    if (quote == priced.constEnd()) continue;
    // With $1,000 at the first pricing and $800 now, initialLP becomes 1,000; a later refresh at
    // $600 keeps 1,000 rather than taking 800.
    CallQuote next = *quote;
    // The pool's liquidity when the call was first priced stays the reference of its change.
    if (const auto before = previous.constFind(key); before != previous.constEnd() && before->pool == next.pool)
      next.initialLP = before->initialLP ? before->initialLP : before->liquidity;
    merged.insert(key, next);
  }
  robinQuotes = merged;
  robinCache.insert(cacheKey, {record, merged});
  expireRobinCache();
  finish();
}

// Drops entries of 300 s or older and sets a timer for the next one due. The timer calls back
// here, so sweeps go on until the cache is empty.
void ScannerModel::expireRobinCache() {
  if (robinExpiry) robinExpiry->cancel();
  const Date at = now();
  for (auto it = robinCache.begin(); it != robinCache.end();)
    it = at - it->first.fetched >= span(kLifetime) ? robinCache.erase(it) : std::next(it);
  if (robinCache.isEmpty()) return;
  Date earliest = robinCache.begin()->first.fetched;
  for (const auto& entry : robinCache) earliest = std::min(earliest, entry.first.fetched);
  // If the oldest entry is 100 s old, the timer waits 200 s. The lower bound of 1 s prevents rapid
  // repeats, the upper one covers a fetch time later than now.
  const Seconds delay = std::clamp(Seconds(earliest + span(kLifetime) - at), Seconds(1), kLifetime);
  CancelToken token;
  std::weak_ptr<ScannerModel> weak = weak_from_this();
  TimerHandle timer = clock.after(delay, [weak, token] {
    if (auto owner = weak.lock(); owner && !token.cancelled()) owner->expireRobinCache();
  });
  token.onCancel([timer]() mutable { timer.cancel(); });
  robinExpiry = TaskHandle(token);
}

// robinCache and robinCooldown are not cleared here, so a profile reopened soon can use its entry
// and a rate limit still holds.
void ScannerModel::closeRobin() {
  closeSavedHistory(false);
  if (robinTask) robinTask->cancel();
  robinTask.reset();
  robinActive = false;
  robinRecord = std::nullopt;
  robinQuotes = {};
  robinIssue = std::nullopt;
  robinNotTracked = false;
  robinFilter = RobinFilter::all;
  robinBusy = false;
  robinExpanded = std::nullopt;
  robinExplanation = false;
}

void ScannerModel::robinEnabledChanged() {
  if (!testing) store.set(QStringLiteral("zodivAEdge"), robinEnabled.get());
  if (robinEnabled.get()) return;
  if (robinExpiry) robinExpiry->cancel();
  robinCache.clear();
  if (robinActive.get()) resetProfile();
}
