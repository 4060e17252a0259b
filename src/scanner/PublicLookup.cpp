// The keyless public X lookup of the scanner: the four lookups, the intake of public posts, the
// deletion checks, and the observation records they feed. Every step after a wait first asks
// whether its answer still belongs to the account on show; a stale answer is dropped unseen, but
// for a check's rate limit, which holds whatever account is on show.
#include "platform/Translation.h"
#include "scanner/ScannerModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr qsizetype kShownPosts = 100;
constexpr qsizetype kCheckBatch = 5;

// An absent flag counts as not protected.
bool isProtected(const PublicX::Profile& p) {
  return p.protected_.value_or(false);
}

// The exception is thrown again to learn its type; any failure other than HTTP 429 gives false.
bool limited(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const PublicX::Problem& p) {
    return p.kind == PublicX::Problem::Kind::http && p.status == 429;
  } catch (...) {
    return false;
  }
}

}  // namespace

void ScannerModel::freeXChanged() {
  if (!testing) store.set(QStringLiteral("fxPublicX"), freeX.get());
  // While a feed source is set, the switch is saved but neither clears nor fetches anything.
  if (feedSource.get()) return;
  if (!freeX.get()) {
    // cancelPublic leaves publicReport alone, so the test that follows can still tell whose posts
    // are on show.
    cancelPublic();
    // Archive reports stay; only what the lookup itself placed goes.
    if (publicReport.get()) resetReports();
  } else if (!handle->isEmpty() && !showingSample.get()) {
    fetchPublic(std::nullopt, std::nullopt, false);
  }
}

// Clears results, filters and page state and cancels the work behind them. It leaves
// publicProfile, publicAbout, publicIssue and the lookup and check tasks alone: cancelPublic
// handles those, and a caller may set publicIssue first and still have it shown afterwards.
void ScannerModel::resetReports() {
  historyLoaded.clear();
  cancelReading();
  currentFeed = std::nullopt;
  feedSource = std::nullopt;
  if (query) query->cancel();
  if (pricingTask) pricingTask->cancel();
  if (expiry) expiry->cancel();
  if (visibleTask) visibleTask->cancel();
  visiblePending = false;
  visiblePostCount = std::nullopt;
  publicItems = std::nullopt;
  publicIDs.clear();
  publicReport = false;
  reports = {};
  issues = {};
  checked = {};
  pending = {};
  pricing = false;
  calls = {};
  verifiedMentions.clear();
  pages.clear();
  tokenPages.clear();
  hits = {};
  deletedHits = {};
  expandedToken = std::nullopt;
  expandedAddress = std::nullopt;
  filter = 0;
  lastBatch.reset();
  showingSample = false;
}

// The pending flags are cleared here because a cancelled lookup or check does not clear its own.
void ScannerModel::cancelPublic() {
  if (publicTask) publicTask->cancel();
  if (checkTask) checkTask->cancel();
  publicPending = false;
  checkingPosts = false;
  checkedSummary = std::nullopt;
  publicIssue = std::nullopt;
  publicProfile = std::nullopt;
  publicAbout = std::nullopt;
  publicItems = std::nullopt;
  publicPostID = std::nullopt;
}

// Adds the original posts on show to the watched account's record. It does nothing without a
// profile, for a protected account, for one not watched, or while the sample is shown.
void ScannerModel::observeX() {
  const std::optional<PublicX::Profile> profile = publicProfile.get();
  if (!profile || isProtected(*profile) || !watching() || showingSample.get()) return;
  QStringList ids;
  // Reposts and posts with an unknown flag stay out, since the deletion checks look for the
  // account's own posts.
  for (const XResult::Post& post : posts())
    if (post.isRepost == false && !post.repost()) ids.append(post.id);
  observations.modify([&](auto& all) { all[profile->id].record(profile->screen_name, ids, now()); });
  storeX();
}

void ScannerModel::watch(bool on) {
  const std::optional<PublicX::Profile> profile = publicProfile.get();
  if (!profile || isProtected(*profile)) return;
  if (!on) {
    removeObservation(profile->id);
    return;
  }
  // The entry goes in before observeX, which records nothing unless the account is watched. The
  // test keeps an existing record from being replaced by an empty one.
  if (!observations->contains(profile->id)) observations.modify([&](auto& all) { all.insert(profile->id, {}); });
  observeX();
}

void ScannerModel::removeObservation(const QString& id) {
  // A check still waiting must not go on for a record that is about to go, and once cancelled it
  // leaves checkingPosts for this method to clear.
  if (checkTask) checkTask->cancel();
  checkingPosts = false;
  checkedSummary = std::nullopt;
  observations.modify([&](auto& all) { all.remove(id); });
  storeX();
}

void ScannerModel::storeX() {
  if (testing) return;
  // Bytes that did not decode at start are the user's only copy: they are set aside, not lost.
  if (unreadableObservations)
    store.set(XObservation::unreadableName, *std::exchange(unreadableObservations, std::nullopt));
  if (observations->isEmpty())
    store.remove(XObservation::storageName);
  else
    store.set(XObservation::storageName, XObservation::encode(observations.get(), &encoded));
}

// Turns plain items into a report as if the archive had sent it, and files that one report under
// both addresses and tokens. A report that fails to decode changes nothing.
void ScannerModel::publishPosts(const QList<VisibleProfile::Item>& items) {
  // The posts go through the archive's own report form, so they meet the rules its reports meet.
  if (handle->isEmpty()) return;
  QJsonArray list;
  for (const VisibleProfile::Item& item : items)
    list.append(QJsonObject{{"id", item.id}, {"postedAt", item.time}, {"text", item.text}, {"isRepost", false}});
  const QByteArray data =
      QJsonDocument(QJsonObject{{"username", handle.get()}, {"posts", list}, {"mentions", QJsonArray()}})
          .toJson(QJsonDocument::Compact);
  std::optional<XResult> result;
  try {
    result = XResult::decode(data, handle.get(), XReport::addresses);
  } catch (...) {
    return;
  }
  accept(*result, XReport::addresses, 1);
  accept(*result, XReport::tokens, 1);
  observeX();
  refreshPrices();
}

// Merges new public posts with those on show and publishes the result. Nothing happens while the
// scanner is busy or before a profile is known, so callers set publicProfile first.
void ScannerModel::acceptPublic(const QList<XResult::Post>& incoming) {
  if (busy() || !publicProfile.get()) return;
  // A count from either the visible reader or the public lookup means the posts on show are not
  // purely the archive's and may be merged with.
  const bool merging = visiblePostCount.get() || publicItems.get();
  const std::optional<XObservation> record = tracked();
  const QSet<QString> gone = record ? QSet<QString>(record->deleted.begin(), record->deleted.end()) : QSet<QString>();
  // New posts come first, so their copy wins over the one on show and the limit cuts the older end
  // of the list. With 20 new and 95 shown, 10 of them shared, 105 differ and the last 5 are
  // dropped.
  QList<XResult::Post> all = incoming;
  if (merging) all.append(posts());
  QList<XResult::Post> kept;
  QSet<QString> seen;
  for (const XResult::Post& post : all) {
    if (kept.size() == kShownPosts) break;
    // Posts already recorded as deleted are not brought back by a feed that still carries them.
    if (gone.contains(post.id) || seen.contains(post.id)) continue;
    seen.insert(post.id);
    kept.append(post);
  }
  if (kept.isEmpty()) {
    publicIssue = ::tr(QStringLiteral("No matches"));
    return;
  }
  // Public posts never replace archive results.
  if (!reports->isEmpty() && !merging) return;
  // An item needs both a time and a text, so posts lacking either are not published.
  QList<VisibleProfile::Item> items;
  for (const XResult::Post& post : kept)
    if (post.postedAt && post.text) items.append({post.id, *post.text, *post.postedAt});
  for (const XResult::Post& post : incoming) publicIDs.insert(post.id);
  // `seen` holds just the kept IDs, so IDs cut by the limit or found deleted leave the count of
  // public posts.
  publicIDs.intersect(seen);
  publishPosts(items);
  publicItems = publicIDs.size();
  publicReport = true;
  observeX();
}

// A lookup is stale once it is cancelled, the public lookup is switched off, or another handle is
// on show.
bool ScannerModel::publicStale(const QString& lookup, const CancelToken& token) const {
  return token.cancelled() || !freeX.get() || handle.get() != lookup;
}

// Starts one of the four lookups. A post ID goes before a timeline refresh, that before a user ID,
// and the handle lookup takes the rest, including a timeline request made before any profile is
// known.
void ScannerModel::fetchPublic(std::optional<QString> userID, std::optional<QString> postID, bool timeline) {
  // Checks and lookups exclude each other: this returns while checkingPosts is set, and
  // checkTracked returns while publicPending is set.
  if (!freeX.get() || feedSource.get() || showingSample.get() || busy() || automaticReports.get() ||
      checkingPosts.get())
    return;
  if (!userID && handle->isEmpty()) return;
  const QString lookup = handle.get();
  if (publicTask) publicTask->cancel();
  publicPending = true;
  publicIssue = std::nullopt;
  publicPostID = postID;
  const std::optional<PublicX::Profile> profile = publicProfile.get();
  auto owner = self();
  if (!postID && !(timeline && profile) && !userID) {
    // The handle lookup is three requests rather than one coroutine, so its token is made by hand
    // and wrapped to be cancelled through publicTask like the others.
    CancelToken token;
    publicTask = TaskHandle(token);
    handleLookup(lookup, token);
    return;
  }
  publicTask = spawn([owner, lookup, userID, postID, timeline, profile](CancelToken token) -> QCoro::Task<> {
    if (postID) return owner->publicEnding(lookup, owner->postLookup(lookup, *postID, token), token);
    if (timeline && profile) return owner->publicEnding(lookup, owner->timelineRefresh(lookup, *profile, token), token);
    return owner->publicEnding(lookup, owner->userLookup(lookup, *userID, token), token);
  });
}

QCoro::Task<> ScannerModel::publicEnding(QString lookup, QCoro::Task<> body, CancelToken token) {
  try {
    // A QCoro task starts at once, so `body` may already have failed by now; its exception comes
    // out at this wait.
    co_await std::move(body);
  } catch (...) {
    // A late failure of another account's lookup is as stale as its answer would be.
    if (!publicStale(lookup, token)) publicIssue = PublicX::issue(std::current_exception());
  }
  // A cancelled lookup leaves the flag alone, as a newer lookup may have set it for itself.
  if (!token.cancelled()) publicPending = false;
}

QCoro::Task<> ScannerModel::postLookup(QString lookup, QString postID, CancelToken token) {
  const PublicX::Entry entry = co_await PublicX::entry(postID, publicLink(), token);
  if (publicStale(lookup, token)) co_return;
  const std::pair<PublicX::Profile, XResult::Post> found = PublicX::attributed(entry, lookup, now());
  // The handle alone does not prove the account: a post whose author has another ID than the
  // profile on show is refused.
  if (publicProfile.get() && publicProfile.get()->id != found.first.id) throw PublicX::Problem::invalid();
  // acceptPublic drops posts while no profile is set, so the post's author is stored first.
  if (!publicProfile.get()) publicProfile = found.first;
  acceptPublic({found.second});
}

QCoro::Task<> ScannerModel::timelineRefresh(QString lookup, PublicX::Profile profile, CancelToken token) {
  const QList<XResult::Post> list = co_await PublicX::recent(profile, publicLink(), token);
  if (!publicStale(lookup, token)) acceptPublic(list);
}

QCoro::Task<> ScannerModel::userLookup(QString lookup, QString userID, CancelToken token) {
  const PublicX::Profile profile = co_await PublicX::profile(userID, true, publicLink(), token);
  if (publicStale(lookup, token)) co_return;
  // Changing the handle makes `lookup` out of date, so the later checks compare with
  // profile.screen_name instead.
  handle = profile.screen_name;
  input = u'@' + profile.screen_name;
  projectsFor(profile.screen_name);
  selected = XReport::names;
  publicProfile = profile;
  observeX();
  // The profile of a protected account is shown, but its posts are not requested.
  if (isProtected(profile)) co_return;
  // From here the lookup belongs to the handle it found.
  try {
    const QList<XResult::Post> list = co_await PublicX::recent(profile, publicLink(), token);
    if (!publicStale(profile.screen_name, token)) acceptPublic(list);
  } catch (...) {
    if (!publicStale(profile.screen_name, token)) publicIssue = PublicX::issue(std::current_exception());
  }
}

namespace {

// The three requests of a handle lookup, applied one at a time as each answers.
struct LookupGroup {
  // Shared by the three requests, so ending the lookup stops those still waiting.
  CancelToken children;
  int open = 3;
  // Set once the lookup is over; an answer that arrives later is ignored.
  bool ended = false;
};

// A request whose failure the lookup ignores. GCC 12 mishandles an await inside an initializer:
// results go through plain variables.
template <class T>
QCoro::Task<PublicX::Part> skipOnFailure(QCoro::Task<T> request) {
  // Starts as Skip, so a failure simply leaves it that way. `apply` then changes nothing on show
  // and just counts the request as answered.
  PublicX::Part part{PublicX::Part::Skip{}};
  try {
    T value = co_await std::move(request);
    part.value = std::move(value);
  } catch (...) {
  }
  co_return part;
}

QCoro::Task<PublicX::Part> aboutPart(QString name, PublicX::Link link, CancelToken token) {
  return skipOnFailure(PublicX::about(name, link, token));
}

QCoro::Task<PublicX::Part> profilePart(QString name, PublicX::Link link, CancelToken token) {
  return skipOnFailure(PublicX::profile(name, false, link, token));
}

QCoro::Task<PublicX::Part> feedPart(QString name, PublicX::Link link, CancelToken token) {
  PublicX::Part part{PublicX::Part::Skip{}};
  try {
    std::pair<PublicX::Profile, QList<XResult::Post>> found = co_await PublicX::feed(name, link, token);
    part.value = PublicX::Part::Feed{std::move(found.first), std::move(found.second)};
  } catch (...) {
    // Unlike the other two requests, a failed feed is reported, since it is the one that brings
    // the posts.
    part.value = PublicX::Part::Failed{PublicX::issue(std::current_exception())};
  }
  co_return part;
}

}  // namespace

void ScannerModel::handleLookup(QString lookup, CancelToken token) {
  auto group = std::make_shared<LookupGroup>();
  token.onCancel([children = group->children]() mutable { children.cancel(); });
  // The callbacks hold a weak pointer, so waiting requests do not keep the model alive through
  // them.
  std::weak_ptr<ScannerModel> weak = weak_from_this();
  auto end = [weak, group, token] {
    // Marked before the cancel, so a request that answers to the cancel finds the group already
    // closed.
    group->ended = true;
    group->children.cancel();
    if (auto owner = weak.lock(); owner && !token.cancelled()) owner->publicPending = false;
  };
  auto apply = [weak, group, token, lookup, end](const PublicX::Part& part) {
    auto owner = weak.lock();
    if (!owner || group->ended) return;
    ScannerModel& s = *owner;
    if (token.cancelled() || !s.freeX.get() || s.automaticReports.get() || s.handle.get() != lookup) return end();
    const QString changed = ::tr(QStringLiteral("Tab changed or unavailable. Try again."));
    if (const auto* about = std::get_if<PublicX::About>(&part.value)) {
      s.publicAbout = *about;
    } else if (const auto* profile = std::get_if<PublicX::Profile>(&part.value)) {
      // The handle now leads to another account ID. Mixing two accounts' data would be wrong, so
      // the results, profile and about data are dropped and the whole lookup ends.
      if (s.publicProfile.get() && s.publicProfile.get()->id != profile->id) {
        s.publicIssue = changed;
        s.resetReports();
        s.publicProfile = std::nullopt;
        s.publicAbout = std::nullopt;
        return end();
      }
      s.publicProfile = *profile;
      s.observeX();
    } else if (const auto* feed = std::get_if<PublicX::Part::Feed>(&part.value)) {
      const std::optional<PublicX::Profile> shown = s.publicProfile.get();
      // A feed of another account, or one for a protected profile, is not taken, but the other
      // requests may still be applied.
      if (shown && (shown->id != feed->profile.id || isProtected(*shown))) {
        s.publicIssue = changed;
      } else {
        // The feed may answer before the profile request; its own profile then lets acceptPublic
        // work, and a later answer with the same ID replaces it.
        if (!shown) s.publicProfile = feed->profile;
        s.acceptPublic(feed->posts);
      }
    } else if (const auto* failed = std::get_if<PublicX::Part::Failed>(&part.value)) {
      s.publicIssue = ::tr(QStringLiteral("Post IDs")) + QStringLiteral(" · ") + failed->text;
    }
    // Skipped and failed parts count too: the third answer brings `open` from 3 to 0 and clears
    // the pending state.
    if (--group->open == 0) end();
  };
  const PublicX::Link link = publicLink();
  using Maker = QCoro::Task<PublicX::Part> (*)(QString, PublicX::Link, CancelToken);
  for (Maker make : {Maker(aboutPart), Maker(profilePart), Maker(feedPart)})
    spawn([make, lookup, link, group, apply](CancelToken) -> QCoro::Task<> {
      // The group's token is used instead of the one spawn passes in, so the three requests are
      // cancelled together.
      const PublicX::Part part = co_await make(lookup, link, group->children);
      apply(part);
    });
}

void ScannerModel::checkTracked() {
  if (!freeX.get() || checkingPosts.get() || publicPending.get() || !publicProfile.get()) return;
  const std::optional<XObservation> record = tracked();
  if (!record || record->postIDs.isEmpty()) return;
  // At most five posts are asked for in one check. The IDs are a copy, so notes made on the record
  // during the check do not change the batch.
  const QStringList ids = record->postIDs.mid(0, kCheckBatch);
  checkingPosts = true;
  checkedSummary = std::nullopt;
  checkTask = spawn([owner = self(), profile = *publicProfile.get(), ids](CancelToken token) {
    return owner->check(profile, ids, token);
  });
}

// Asks for the posts one after another and notes each verdict in the account's record. A change of
// account ends the check without a summary; a rate limit ends it with a summary of what was done
// so far.
QCoro::Task<> ScannerModel::check(PublicX::Profile profile, QStringList ids, CancelToken token) {
  auto onShow = [&] {
    return !token.cancelled() && publicProfile.get() && publicProfile.get()->id == profile.id && watching();
  };
  qint64 checkedCount = 0;
  qint64 unavailable = 0;
  QList<XResult::Post> found;
  bool summary = true;
  for (const QString& id : ids) {
    if (!onShow()) {
      summary = false;
      break;
    }
    PublicX::Availability verdict = PublicX::Availability::unknown;
    // A failure other than a rate limit leaves the verdict unknown, which is counted as
    // unavailable and noted like the rest.
    std::exception_ptr error;
    try {
      const PublicX::Entry entry = co_await PublicX::entry(id, publicLink(), token);
      verdict = PublicX::availability(entry, id, profile.id);
      if (verdict == PublicX::Availability::present)
        if (auto post = entry.original(profile, now())) found.append(*post);
    } catch (...) {
      error = std::current_exception();
    }
    if (error && limited(error)) {
      // Told at once, on show or not: the limit is the service's, not the account's.
      publicIssue = ::tr(QStringLiteral("Unavailable")) + QStringLiteral(" · HTTP 429");
      // `summary` stays true here: if the third of five requests hits the limit, the summary
      // reports 2 checked.
      break;
    }
    // Asked again because the account may have changed during the wait; the verdict must not be
    // noted then.
    if (!onShow()) {
      summary = false;
      break;
    }
    if (verdict == PublicX::Availability::unknown) ++unavailable;
    // The entry is looked up with find, as indexing would create a record for an account that has
    // none.
    observations.modify([&](auto& all) {
      if (auto it = all.find(profile.id); it != all.end()) it->note(verdict, id);
    });
    ++checkedCount;
    // Saved after each verdict, so those already noted are kept if the check stops early.
    storeX();
  }
  if (summary) {
    if (!feedSource.get() && !token.cancelled() && publicProfile.get() && publicProfile.get()->id == profile.id &&
        watching() && freeX.get() && !automaticReports.get()) {
      const QStringList deleted = tracked()->deleted;
      const QSet<QString> gone(deleted.begin(), deleted.end());
      const QList<XResult::Post> shown = posts();
      const auto isGone = [&](const XResult::Post& p) { return gone.contains(p.id); };
      // With all shown posts deleted and none found, acceptPublic would stop at its empty list and
      // leave them on show, so the reports are cleared first.
      if (publicReport.get() && !shown.isEmpty() && std::all_of(shown.begin(), shown.end(), isGone)) resetReports();
      const QList<XResult::Post> left = posts();
      // Runs with an empty `found` too when a shown post is now known to be deleted, because the
      // merge is what filters it out.
      if (!found.isEmpty() || std::any_of(left.begin(), left.end(), isGone)) acceptPublic(found);
    }
    if (!token.cancelled())
      checkedSummary = ::tr(QStringLiteral("Check")) + QStringLiteral(" · ") + QString::number(checkedCount) +
                       QStringLiteral("  ·  ") + ::tr(QStringLiteral("Unavailable")) + QStringLiteral(" · ") +
                       QString::number(unavailable);
  }
  // When a check is cancelled, cancelPublic or removeObservation has cleared the flag, and a newer
  // check may have set it again.
  if (!token.cancelled()) checkingPosts = false;
}

void ScannerModel::visibleEnabledChanged() {
  if (!testing) store.set(QStringLiteral("scanVisibleX"), visibleEnabled.get());
  if (visibleEnabled.get()) return;
  if (visibleTask) visibleTask->cancel();
  visiblePending = false;
  // A set count means a visible read has contributed posts; those go when the switch is turned
  // off.
  if (visiblePostCount.get()) resetReports();
}

void ScannerModel::visibleRead(qint64 pid, const QString& name) {
  if (!visibleEnabled.get() || automaticReports.get() || !trusted || !trusted() || !readVisible) return;
  if (visibleTask) visibleTask->cancel();
  visiblePending = true;
  CancelToken token;
  // readVisible answers through a callback, so the token is made by hand; cancelling visibleTask
  // makes the callback drop its items.
  visibleTask = TaskHandle(token);
  readVisible(pid, name, [weak = weak_from_this(), token, name](QList<VisibleProfile::Item> items) {
    const std::shared_ptr<ScannerModel> s = weak.lock();
    // A dropped read leaves `visiblePending` to whatever dropped it.
    if (!s || token.cancelled() || s->handle.get() != name || !s->visibleEnabled.get()) return;
    s->visiblePending = false;
    if (s->busy()) return;
    // Archive reports are not replaced by what was read; an empty page or public posts may be.
    if (s->reports->isEmpty() || s->publicReport.get()) s->useVisible(items);
  });
}

void ScannerModel::useVisible(const QList<VisibleProfile::Item>& items) {
  // Set even for an empty read, so that 0 posts found differs from no read at all.
  visiblePostCount = items.size();
  if (items.isEmpty()) return;
  QList<VisibleProfile::Item> all;
  // Public posts on show go first, so where an ID repeats their copy is kept and the newly read
  // one is dropped.
  if (publicReport.get())
    for (const XResult::Post& post : posts())
      if (post.postedAt && post.text) all.append({post.id, *post.text, *post.postedAt});
  all.append(items);
  QList<VisibleProfile::Item> kept;
  QSet<QString> seen;
  for (const VisibleProfile::Item& item : all)
    if (!seen.contains(item.id)) {
      seen.insert(item.id);
      kept.append(item);
    }
  publishPosts(kept);
}
