// Decoded archive pages into the scanner's reports, token calls and prices; and stopping.
#include "platform/Translation.h"
#include "scanner/KOLPrices.h"
#include "scanner/PostCandidate.h"
#include "scanner/ScannerModel.h"

// Stores one decoded page under its report type, clears that report's issue and stamps its check
// time. It does not touch `calls`: rebuild() must run afterwards for new mentions and posts to
// reach them.
void ScannerModel::accept(const XResult& result, XReport type, qint64 page) {
  expandedAddress = std::nullopt;
  switch (type) {
    case XReport::addresses:
      // Page 1 starts the report afresh, later pages included.
      if (page == 1) {
        pages.clear();
        verifiedMentions.clear();
      }
      // Stored by page number, so a page fetched again replaces its earlier copy instead of adding
      // its posts twice. The hits are then collected anew.
      pages[page] = result.posts.value_or(QList<XResult::Post>());
      hits = PostAddress::collect(posts());
      break;
    case XReport::deleted:
      // Deleted posts are not kept by page; each result replaces the hits of the one before.
      deletedHits = PostAddress::collect(result.posts.value_or(QList<XResult::Post>()));
      break;
    case XReport::tokens:
      if (page == 1) tokenPages.clear();
      tokenPages[page] = result.mentions.value_or(QList<XResult::Mention>());
      break;
    case XReport::names:
    case XReport::account:
      break;
  }
  reports.modify([&](auto& r) { r.insert(type, result); });
  issues.modify([&](auto& i) { i.remove(type); });
  checked.modify([&](auto& c) { c.insert(type, now()); });
}

// Groups the archive's mentions, the price-checked ones and the posts into calls again, carrying
// over known prices. It sends no request.
void ScannerModel::rebuild() {
  const Date at = now();
  QHash<AssetKey, const Promotion*> previous;
  // These pointers reach into the list held by `calls`, so that list must not be replaced until
  // the loop over `grouped` has finished.
  for (const Promotion& call : calls.get()) previous.insert(call.key, &call);
  QList<XResult::Mention> all = mentions();
  all.append(verifiedMentions);
  QList<XResult::Post> deleted;
  if (auto it = reports->constFind(XReport::deleted); it != reports->constEnd() && it->posts) deleted = *it->posts;
  QList<Promotion> grouped = Promotion::group(all, posts(), deleted, at);
  // A call keeps its price while its token and its first post time stay the same.
  for (Promotion& call : grouped) {
    const Promotion* before = previous.value(call.key);
    call.quote = before && before->first(at) == call.first(at) ? before->quote : std::nullopt;
  }
  calls = std::move(grouped);
}

// Starts pricing afresh: cancels the running task, rebuilds the calls and gathers the tokens to
// ask for, those of the calls first and then those of the candidates.
void ScannerModel::refreshPrices() {
  if (pricingTask) pricingTask->cancel();
  rebuild();
  QSet<QString> covered;
  for (const XResult::Mention& m : mentions())
    if (m.postId) covered.insert(*m.postId);
  QList<PostCandidate> candidates;
  for (const XResult::Post& post : posts()) {
    // The limit of 30 counts candidates, not posts. Posts already covered by an archive mention,
    // outside `publicIDs` or yielding no candidate do not use it up.
    if (candidates.size() == 30) break;
    if (!publicIDs.contains(post.id) || covered.contains(post.id)) continue;
    if (auto candidate = PostCandidate::make(post, now())) candidates.append(*candidate);
  }
  QList<AssetKey> keys;
  QSet<AssetKey> seen;
  // The set finds duplicates while the list keeps the order, so a token that is both a call and a
  // candidate is asked for once, in its call's place.
  auto add = [&](const AssetKey& k) {
    if (!seen.contains(k)) {
      seen.insert(k);
      keys.append(k);
    }
  };
  for (const Promotion& call : calls.get()) add(call.key);
  for (const PostCandidate& c : candidates) add(c.key);
  if (keys.isEmpty()) {
    // Cleared here because the task cancelled above leaves the flag alone, and no new task follows
    // to clear it.
    pricing = false;
    return;
  }
  pricing = true;
  pricingTask =
      spawn([owner = self(), keys, candidates](CancelToken token) { return owner->price(keys, candidates, token); });
}

// Works in three steps: current quotes for all keys at once, then candidates confirmed by those
// quotes, then past prices one call at a time. Every wait is followed by a cancel check before the
// model is changed.
QCoro::Task<> ScannerModel::price(QList<AssetKey> keys, QList<PostCandidate> candidates, CancelToken token) {
  const Quotes latest = co_await prices->latest(keys, token);
  if (token.cancelled()) co_return;

  QList<XResult::Mention> verified;
  QSet<QString> verifiedIDs;
  for (const PostCandidate& c : candidates) {
    const auto quote = latest.constFind(c.key);
    if (quote == latest.constEnd()) continue;
    if (auto mention = c.matched(*quote)) {
      verified.append(*mention);
      verifiedIDs.insert(c.post.id);
    }
  }
  // Earlier confirmed mentions are kept unless their post was confirmed again just now, so a
  // candidate without a quote this time does not lose its mention.
  for (const XResult::Mention& m : verifiedMentions)
    if (!verifiedIDs.contains(m.postId.value_or(QString()))) verified.append(m);
  verifiedMentions = verified;
  rebuild();

  QList<Promotion> updated = calls.get();
  for (Promotion& call : updated) {
    std::optional<CallQuote> quote;
    if (auto it = latest.constFind(call.key); it != latest.constEnd()) quote = *it;
    // A quote of the same pool keeps the price at the call's time and the liquidity first seen.
    if (call.quote && quote && call.quote->pool == quote->pool) {
      quote->then = call.quote->then;
      quote->candleEnd = call.quote->candleEnd;
      // If the old quote had no `initialLP`, its liquidity becomes the first seen: an old
      // liquidity of 5,000 and a new one of 8,000 give an `initialLP` of 5,000.
      quote->initialLP = call.quote->initialLP ? call.quote->initialLP : call.quote->liquidity;
    }
    call.quote = quote;
  }
  calls = updated;

  try {
    // Walks the local copy, because `calls` may be replaced during each wait. Calls without a
    // first time or a quote, or with a past price already, need no request.
    for (const Promotion& call : updated) {
      if (token.cancelled()) break;
      const std::optional<double> first = call.first(now());
      if (!first || !call.quote || call.quote->then) continue;
      const CallQuote filled = co_await prices->history(call.key, *call.quote, *first, token);
      if (token.cancelled()) break;
      // The calls may have changed while the price was fetched: the walk goes on only while this
      // call is still the one asked about.
      const auto current =
          std::find_if(calls->begin(), calls->end(), [&](const Promotion& p) { return p.key == call.key; });
      if (current == calls->end() || current->first(now()) != first || !current->quote ||
          current->quote->pool != filled.pool)
        break;
      // An index is passed on instead of the iterator, since changing the shared list may detach
      // it and leave the iterator invalid.
      const qsizetype index = current - calls->begin();
      calls.modify([&](QList<Promotion>& list) { list[index].quote = filled; });
    }
  } catch (const Cancelled&) {
  } catch (const std::exception&) {
    // The market service does not fail; a failure ends the walk like a changed call would.
  }
  // A cancelled walk leaves the flag to whoever cancelled it; clearing it here could hide a newer
  // walk still under way.
  if (!token.cancelled()) pricing = false;
}

// Cancels the running work, then takes one of two ways out: a full reset, or, for an automatic
// scan without a sample or public posts on show, keeping the reports that arrived.
void ScannerModel::stop() {
  if (robinActive.get()) {
    closeRobin();
    handle = QString();
    input = QString();
  }
  closeMentions();
  if (topTask) topTask->cancel();
  topTask.reset();
  topStats = std::nullopt;
  topIssue = std::nullopt;
  paidAbout = std::nullopt;
  cancelReading();
  cancelPublic();
  clearLocal();
  if (basicTask) basicTask->cancel();
  if (pricingTask) pricingTask->cancel();
  pricing = false;
  if (status.get() == u"…") status = ::tr(QStringLiteral("Unavailable"));
  if (visibleTask) visibleTask->cancel();
  visiblePending = false;
  if (showingSample.get()) {
    input = QString();
    handle = QString();
  }
  if (!automaticReports.get() || showingSample.get() || visiblePostCount.get() || publicReport.get()) {
    resetReports();
    return;
  }
  // An automatic scan keeps what has arrived; what was still coming can be asked for again.
  if (query) query->cancel();
  const QString retry = ::tr(QStringLiteral("Retry"));
  // Must come before `pending` is emptied, as that set names the reports to mark for a retry.
  issues.modify([&](auto& i) {
    for (XReport kind : pending.get()) i.insert(kind, retry);
  });
  pending = {};
  // Groups the calls from the pages that did arrive, since the scan may have stopped before its
  // own rebuild.
  rebuild();
}
