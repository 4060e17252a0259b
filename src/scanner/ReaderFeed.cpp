// The paid readers' side of the scanner: the keys, one read at a time, the feeds reused for
// 120 s, and a feed put on show like the public posts. The keys stay in memory: they go out only
// in their reader's request header and are never stored, logged or shown.
#include "model/XHandle.h"
#include "platform/Translation.h"
#include "scanner/ScannerModel.h"

namespace {

constexpr Seconds kFeedLife{120};
constexpr Seconds kLeastDelay{0.1};
constexpr qsizetype kCachedFeeds = 12;

QString readerText(XReader reader, const QString& reason) {
  return reader.rawValue() + QStringLiteral(" · ") + reason;
}

}  // namespace

// Trimmed here, so space pasted around a key reaches neither the validity check nor the request. A
// field holding only spaces counts as empty.
QString ScannerModel::secret(XReader reader) const {
  return (reader == XReader::twitter ? twitterSecret.get() : getSecret.get()).trimmed();
}

// Compares the raw text with the text last acted on, so a repeated notice for the same key keeps
// the cached feeds. A real change drops what the old key fetched, through forgetReader.
void ScannerModel::secretChanged(XReader reader) {
  QString& inUse = reader == XReader::twitter ? twitterInUse : getInUse;
  const QString& typed = reader == XReader::twitter ? twitterSecret.get() : getSecret.get();
  if (typed == inUse) return;
  inUse = typed;
  forgetReader(reader);
}

// Clears `reading` and `readTask` itself, because a cancelled readFeed leaves both untouched when
// it ends.
void ScannerModel::cancelReading() {
  if (readTask) readTask->cancel();
  readTask.reset();
  reading = std::nullopt;
  readerIssue = std::nullopt;
}

void ScannerModel::forgetReader(XReader reader) {
  if (reading.get() == reader) cancelReading();
  readerIssue = std::nullopt;
  // Cache keys are the reader's raw value, a slash and the lower-case handle (see cacheID), so
  // this prefix matches the feeds of one reader for all handles.
  const QString prefix = reader.rawValue() + u'/';
  for (auto it = feedCache.begin(); it != feedCache.end();)
    it = it.key().startsWith(prefix) ? feedCache.erase(it) : std::next(it);
  if (reader == XReader::get) paidAbout = std::nullopt;
  if (feedSource.get() == reader) {
    cancelPublic();
    resetReports();
  }
}

// True only when no other work is running and the input still parses to the handle on show,
// ignoring case. Editing the input to another handle therefore blocks a paid read for the old one.
bool ScannerModel::canRead() const {
  if (reading.get() || busy() || automaticReports.get() || showingSample.get() || handle->isEmpty() ||
      checkingPosts.get())
    return false;
  if (publicProfile.get() && publicProfile.get()->protected_.value_or(false)) return false;
  const std::optional<QString> typed = xHandle(input.get(), true);
  return typed && typed->toLower() == handle->toLower();
}

QString ScannerModel::cacheID(XReader reader) const {
  return reader.rawValue() + u'/' + handle->toLower();
}

// Drops feeds aged 120 s or more, then sets one timer for the oldest one left. With feeds aged 100
// s and 30 s it sleeps 20 s, removes the first and sets itself again for the second. An empty
// cache leaves no timer running.
void ScannerModel::pruneFeeds() {
  const Date at = now();
  for (auto it = feedCache.begin(); it != feedCache.end();)
    it = at - it->date >= kFeedLife ? feedCache.erase(it) : std::next(it);
  if (cacheExpiry) cacheExpiry->cancel();
  if (feedCache.isEmpty()) return;
  Date earliest = feedCache.begin()->date;
  for (const XReader::Feed& feed : feedCache) earliest = std::min(earliest, feed.date);
  // The floor of 0.1 s keeps a feed on the edge of expiry from setting off a run of timers with
  // almost no delay.
  const Seconds delay = std::max(kLeastDelay, kFeedLife - std::chrono::duration_cast<Seconds>(at - earliest));
  // The timer holds the model weakly, so a waiting expiry does not keep a closed scanner alive.
  std::weak_ptr<ScannerModel> weak = weak_from_this();
  Clock& timer = clock;
  cacheExpiry = spawn([weak, delay, &timer](CancelToken token) -> QCoro::Task<> {
    co_await sleep(timer, delay, token);
    if (auto owner = weak.lock()) owner->pruneFeeds();
  });
}

// Checks the age itself rather than relying on the timer, which may run late. A feed exactly 120 s
// old is refused, as in pruneFeeds.
std::optional<XReader::Feed> ScannerModel::reuse(XReader reader) const {
  const auto it = feedCache.constFind(cacheID(reader));
  if (it == feedCache.constEnd() || now() - it->date >= kFeedLife) return std::nullopt;
  return *it;
}

// Starts one of three reads: a first page, the next page of the feed on show (`more`), or the
// account record (`about`). Only `XReader::get` serves the last, and only while no record is held.
// A request that does not fit the current state is dropped silently.
void ScannerModel::read(XReader reader, bool more, bool about) {
  const QString k = secret(reader);
  const QString name = handle.get();
  const QString id = cacheID(reader);
  if (!canRead() || !XReader::valid(k)) return;
  if (about && (reader != XReader::get || more || paidAbout.get())) return;
  XReader::Feed feed(now());
  if (more) {
    if (feedSource.get() != reader || !currentFeed.get() || !currentFeed.get()->next) return;
    feed = *currentFeed.get();
  } else if (!about) {
    // A fresh cached feed is shown without a request. showFeed can still refuse it, for instance
    // when a profile loaded since has another ID, and that becomes the reader's issue.
    if (const std::optional<XReader::Feed> cached = reuse(reader)) {
      try {
        showFeed(*cached, reader);
      } catch (...) {
        readerIssue = readerText(reader, PublicX::issue(std::current_exception()));
      }
      return;
    }
  }
  // Must be set before the spawn: readFeed ignores a reply when `reading` does not name its
  // reader, and the task may run to its end inside `spawn`.
  reading = reader;
  readerIssue = std::nullopt;
  // With a transport that answers at once the task can end before `spawn` returns.
  auto done = std::make_shared<bool>(false);
  TaskHandle task = spawn([owner = self(), reader, name, k, id, feed, about, done](CancelToken token) {
    return owner->readFeed(reader, name, k, id, feed, about, done, token);
  });
  if (!*done) readTask = task;
}

QCoro::Task<> ScannerModel::readFeed(XReader reader, QString name, QString k, QString id, XReader::Feed feed,
                                     bool about, std::shared_ptr<bool> done, CancelToken token) {
  // Asked again after the wait, since the user may have cancelled or moved to another handle
  // meanwhile. Such a read changes no report and shows no error.
  const auto gone = [&] { return token.cancelled() || handle.get() != name; };
  try {
    const HttpRequest request = reader.request(name, k, feed.next, about);
    const QByteArray body = co_await XReader::load(request, *transport, token);
    if (!gone() && reading.get() == reader && !automaticReports.get()) {
      // The user ID the reply must belong to, from the public profile first and the paid record
      // second. With neither, no ID is expected.
      std::optional<QString> expected;
      if (publicProfile.get())
        expected = publicProfile.get()->id;
      else if (paidAbout.get())
        expected = paidAbout.get()->data.id;
      if (about) {
        const XReader::About record = XReader::About::decode(body);
        record.validated(name, expected);
        paidAbout = record;
        selected = XReport::names;
      } else {
        // For `more`, `feed` already holds the earlier pages and this adds to them. An empty
        // result that still has a `next` is not reported as final, because later pages may hold
        // posts.
        feed.append(reader.decode(body, name, expected, now()));
        if (feed.entries.isEmpty() && !feed.next) {
          readerIssue = readerText(reader, ::tr(QStringLiteral("No matches")));
        } else {
          // Shown before it is cached, so a feed that showFeed refuses by throwing never enters
          // the cache.
          showFeed(feed, reader);
          if (feedCache.size() >= kCachedFeeds) {
            auto oldest = feedCache.begin();
            for (auto it = feedCache.begin(); it != feedCache.end(); ++it)
              if (it->date < oldest->date) oldest = it;
            feedCache.erase(oldest);
          }
          feedCache.insert(id, feed);
          pruneFeeds();
        }
      }
    }
  } catch (...) {
    if (!gone()) readerIssue = readerText(reader, PublicX::issue(std::current_exception()));
  }
  *done = true;
  // After a cancel these fields may already belong to a newer read, so only a read that was not
  // cancelled clears them.
  if (!token.cancelled()) {
    reading = std::nullopt;
    readTask.reset();
  }
}

// Makes every check before it changes anything, so a refused feed leaves the current reports as
// they were. The owner must match the handle, the known profile and the paid record, where those
// exist.
void ScannerModel::showFeed(const XReader::Feed& feed, XReader reader) {
  const std::optional<PublicX::Profile> profile = publicProfile.get();
  const std::optional<PublicX::Profile>& owner = feed.owner;
  if (!owner || owner->screen_name.toLower() != handle->toLower() || (profile && profile->id != owner->id) ||
      (profile && profile->protected_.value_or(false)) || (paidAbout.get() && paidAbout.get()->data.id != owner->id))
    throw PublicX::Problem::invalid();
  if (robinActive.get()) closeRobin();
  // Taken before the resets and put back after them, so the handle-change summary stays with the
  // feed.
  const std::optional<PublicX::About> about = publicAbout.get();
  // The reset below must not cancel the read that is showing its own feed.
  readTask.reset();
  cancelPublic();
  resetReports();
  publicProfile = profile ? profile : owner;
  publicAbout = about;
  feedSource = reader;
  currentFeed = feed;
  if (selected.get() != XReport::addresses) selected = XReport::tokens;
  if (feed.entries.isEmpty()) {
    publicReport = true;
    publicItems = 0;
    readerIssue = readerText(reader, ::tr(QStringLiteral("No matches")));
  } else {
    acceptPublic(feed.entries);
  }
}
