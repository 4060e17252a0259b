/*
 * Sets up the scanner's state, ties changes of its keys and switches to their reactions, and works
 * out the values the views read. The derived getters combine the raw pages, reports, priced calls
 * and saved records without changing them. Text handed in is routed by submitReview to a ZodivA
 * profile, a single post lookup or a full scan, while review puts an already verified post on
 * show. Starting a task needs shared ownership, which self() enforces.
 */
#include "scanner/ScannerModel.h"

#include "model/ProfileEdge.h"
#include "model/XHandle.h"
#include "platform/Text.h"
#include "scanner/ArchiveSession.h"
#include "scanner/KOLPrices.h"
#include "scanner/ProjectDirectory.h"
#include "scanner/ScannerHosts.h"

namespace {

// The shared client is made on its first request, so that a scanner can exist before the
// application object does.
class SharedArchiveSession final : public HttpClient {
public:
  // The request and token are taken by value, so they live in the coroutine's own frame until the
  // send ends.
  QCoro::Task<HttpResponse> send(HttpRequest request, CancelToken token) override {
    co_return co_await ArchiveSession::client().send(std::move(request), std::move(token));
  }
};

// Under testing this is false whatever the store holds, so a user's saved switches don't affect a
// test run.
bool setting(const SettingsStore& store, bool testing, const char* key) {
  return !testing && store.boolean(QString::fromLatin1(key));
}

}  // namespace

ScannerModel::ScannerModel(SettingsStore& store, bool testing, std::shared_ptr<HttpClient> transport)
    : ScannerModel(ScannerParts{store, testing, Clock::system(), std::move(transport)}) {}

// Stored values go in through the initialisers, before the observers are attached in the body, so
// loading a switch is not mistaken for the user changing it.
ScannerModel::ScannerModel(ScannerParts parts)
    : robinEnabled(this, setting(parts.store, parts.testing, "zodivAEdge")),
      topEnabled(this, setting(parts.store, parts.testing, "dorEREdEnabled")),
      freeX(this, setting(parts.store, parts.testing, "fxPublicX")),
      observations(this, XObservation::load(parts.store, parts.testing)),
      visibleEnabled(this, parts.store.boolean(QStringLiteral("scanVisibleX"))),
      transport(parts.transport ? std::move(parts.transport) : std::make_shared<SharedArchiveSession>()),
      rates(this, ArchivePricing::snapshot()),
      store(parts.store),
      testing(parts.testing),
      clock(parts.clock),
      prices(parts.prices ? std::move(parts.prices) : KOLPrices::shared()),
      directory(parts.directory ? *parts.directory : ProjectDirectory::shared()),
      readVisible(std::move(parts.readVisible)),
      trusted(std::move(parts.trusted)) {
  ScannerHosts::load(parts.store);
  // The closure owns its own reference to the price source instead of capturing the model, so it
  // can be called or replaced independently of this object.
  robinPrices = [prices = prices](QList<AssetKey> keys, CancelToken token) {
    return prices->latest(std::move(keys), std::move(token));
  };
  key.observe([this] { keyChanged(); });
  freeX.observe([this] { freeXChanged(); });
  robinEnabled.observe([this] { robinEnabledChanged(); });
  visibleEnabled.observe([this] { visibleEnabledChanged(); });
  archiveAccess.observe([this] { accessChanged(); });
  topEnabled.observe([this] { topSwitched(); });
  getSecret.observe([this] { secretChanged(XReader::get); });
  twitterSecret.observe([this] { secretChanged(XReader::twitter); });
  // Records that loaded were readable: only an empty start needs a second look.
  if (observations->isEmpty()) unreadableObservations = XObservation::unreadable(parts.store, parts.testing);
}

ScannerModel::~ScannerModel() {
  // The expiries are timers on the clock, not tasks that hold the object.
  if (expiry) expiry->cancel();
  if (robinExpiry) robinExpiry->cancel();
  if (cacheExpiry) cacheExpiry->cancel();
}

// Gives a task the reference that keeps the model alive. It can't be used from the constructor,
// since no shared_ptr owns the object yet, and it ends the program when there is no owner.
std::shared_ptr<ScannerModel> ScannerModel::self() {
  std::shared_ptr<ScannerModel> owner = weak_from_this().lock();
  if (!owner) qFatal("ScannerModel: a scanner that starts tasks must be owned by a shared_ptr");
  return owner;
}

void ScannerModel::keyChanged() {
  // Assigning `key` signals even when the text is the same; without this test, setting the same
  // key again would throw away the current reports.
  if (key.get() == keyInUse) return;
  keyInUse = key.get();
  cancelPublic();
  automaticReports = false;
  lastAuto.clear();
  if (priceCheck) priceCheck->cancel();
  // A cancelled price check writes nothing more, so its busy flag has to be cleared here or
  // ready() would stay false.
  fetchingRates = false;
  keyVerified = false;
  rates = ArchivePricing::snapshot();
  rateError = std::nullopt;
  confirmedCost = std::nullopt;
  // Leaving the sample also drops its handle and search text, so the made-up profile is not taken
  // for a real one under the new key.
  if (showingSample.get()) {
    handle = QString();
    input = QString();
  }
  resetReports();
}

// The map is ordered by page number, so pages that arrive as 3, 1, 2 are still joined as 1, 2, 3.
QList<XResult::Post> ScannerModel::posts() const {
  QList<XResult::Post> out;
  for (const auto& [page, list] : pages) out.append(list);
  return out;
}

QList<XResult::Mention> ScannerModel::mentions() const {
  QList<XResult::Mention> out;
  for (const auto& [page, list] : tokenPages) out.append(list);
  return out;
}

// Applies two separate cuts: posts behind the expanded call are left out, and with a filter set
// only the sources of matching calls stay. With posts 1, 2 and 3, a filter matching a call with
// sources 1 and 2, and an expanded call with source 2, only post 1 is returned.
QList<XResult::Post> ScannerModel::filteredPosts() const {
  const Promotion* expanded = nullptr;
  // An expanded key that no longer matches a call leaves `expanded` null, and then no post is
  // hidden on its account.
  if (expandedToken.get())
    for (const Promotion& call : calls.get())
      if (call.key == *expandedToken.get()) {
        expanded = &call;
        break;
      }
  QSet<QString> kept;
  // Filter 0 means no filter; `kept` then stays empty and is not consulted.
  if (filter.get() != 0)
    for (const Promotion& call : calls.get())
      if (call.matches(filter.get()))
        for (auto it = call.sources.keyBegin(); it != call.sources.keyEnd(); ++it) kept.insert(*it);
  QList<XResult::Post> out;
  for (const XResult::Post& post : posts()) {
    if (expanded && expanded->sources.contains(post.id)) continue;
    if (filter.get() != 0 && !kept.contains(post.id)) continue;
    out.append(post);
  }
  return out;
}

// Collects the tags of the account's own posts, deleted ones included and reposts left out, then
// removes those that already have a call. Tags $AAA and $BBB with one call quoted as "aaa" leave
// $BBB.
QSet<QString> ScannerModel::unpricedTags() const {
  QList<XResult::Post> all = posts();
  if (auto it = reports->constFind(XReport::deleted); it != reports->constEnd() && it->posts) all.append(*it->posts);
  QSet<QString> tags;
  for (const XResult::Post& post : all)
    if (!post.repost())
      for (const QString& tag : post.tags()) tags.insert(tag);
  for (const Promotion& call : calls.get()) {
    // The quote's symbol takes precedence over the one in the call, and is upper-cased with a "$"
    // in front to match the form of the tags.
    const QString symbol = call.quote && call.quote->symbol ? *call.quote->symbol : call.symbol;
    tags.remove(u'$' + symbol.toUpper());
  }
  return tags;
}

QList<XResult::Handle> ScannerModel::names() const {
  QList<XResult::Handle> out;
  const auto it = reports->constFind(XReport::names);
  if (it == reports->constEnd() || !it->usernames) return out;
  const QString current = handle->toLower();
  // A past handle the archive kept without its name differs from the current one too.
  for (const XResult::Handle& h : *it->usernames)
    if (!h.username || h.username->toLower() != current) out.append(h);
  return out;
}

bool ScannerModel::validKey() const {
  return usableKey(key->trimmed());
}

// Tests the text as given, so callers trim first: a space is byte 32 and fails. Non-ASCII text
// fails too, as its UTF-8 bytes fall outside 33 to 126 whether char is signed or not.
bool ScannerModel::usableKey(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  if (bytes.isEmpty() || bytes.size() > 512) return false;
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 33 && c <= 126; });
}

bool ScannerModel::ready() const {
  if (reading.get() || !validKey() || showingSample.get() || fetchingRates.get() || busy() || handle->isEmpty())
    return false;
  // The search field must still name the scanned handle, ignoring case; once the user types
  // another one, a fetch would no longer belong to what the field says.
  const std::optional<QString> typed = xHandle(input.get(), true);
  return typed && typed->toLower() == handle->toLower();
}

// Records are looked up by account ID, not handle, so a renamed account still finds its own.
std::optional<XObservation> ScannerModel::tracked() const {
  if (!publicProfile.get()) return std::nullopt;
  const auto it = observations->constFind(publicProfile.get()->id);
  if (it == observations->constEnd()) return std::nullopt;
  return *it;
}

bool ScannerModel::watching() const {
  return publicProfile.get() && observations->contains(publicProfile.get()->id);
}

// The profile's own figure wins; the separate account details are used only when it has none.
std::optional<PublicX::Changes> ScannerModel::changes() const {
  if (publicProfile.get() && publicProfile.get()->changes()) return publicProfile.get()->changes();
  if (publicAbout.get() && publicAbout.get()->username_changes) return publicAbout.get()->username_changes;
  return std::nullopt;
}

std::optional<qint64> ScannerModel::count(XReport kind) const {
  const std::optional<qint64> measured = robinRecord.get() && robinRecord.get()->measured
                                             ? std::optional<qint64>(robinRecord.get()->measured->calls)
                                             : std::nullopt;
  if (robinActive.get() && edgeHistory.get() && kind != XReport::account) {
    const SavedXHistory& history = *edgeHistory.get();
    switch (kind) {
      case XReport::names:
        return history.available(kind) ? std::optional<qint64>(history.names.size()) : std::nullopt;
      case XReport::deleted:
        return history.available(kind) ? std::optional<qint64>(history.deleted.size()) : std::nullopt;
      case XReport::addresses:
        return history.available(kind) ? std::optional<qint64>(history.posts.size()) : std::nullopt;
      case XReport::tokens:
        if (measured) return measured;
        return history.available(kind) ? std::optional<qint64>(history.mentions.size()) : std::nullopt;
      case XReport::account:
        break;
    }
  }
  // In the ZodivA view without saved history, the token count is the measured one or nothing; it
  // does not fall back to the scan's calls.
  if (kind == XReport::tokens && robinActive.get()) return measured;
  if (kind == XReport::deleted && !reports->contains(XReport::deleted))
    if (const auto record = tracked(); record && !record->deleted.isEmpty()) return record->deleted.size();
  // A negative count from the profile is not used.
  if (kind == XReport::names && !reports->contains(XReport::names))
    if (const auto summary = changes(); summary && summary->count && *summary->count >= 0) return summary->count;
  if (kind == XReport::tokens) {
    const qsizetype unpriced = unpricedTags().size();
    // Three calls and two unpriced tags give 5. When both are zero the code goes on, so a loaded
    // tokens report gives 0 and a missing one gives no count.
    if (!calls->isEmpty() || unpriced > 0) return calls->size() + unpriced;
  }
  const auto report = reports->constFind(kind);
  if (report == reports->constEnd()) return std::nullopt;
  switch (kind) {
    case XReport::names:
      return names().size();
    case XReport::deleted:
      return report->posts ? std::optional<qint64>(report->posts->size()) : std::nullopt;
    case XReport::addresses:
      return hits->size();
    case XReport::account:
      return std::nullopt;
    case XReport::tokens:
      return calls->size();
  }
  return std::nullopt;
}

// The order of the tests matters: a bare handle goes to the ZodivA view if grading is on or the
// archive access is valid, a post of the public profile on show is looked up alone, and everything
// else starts a scan.
void ScannerModel::submitReview(const QString& text) {
  const std::optional<QString> postID = PublicX::statusID(text);
  const std::optional<QString> named = ProfileEdge::manualHandle(text);
  // A profile opens in the ZodivA view when there is something to show there.
  if (!postID && named && (robinEnabled.get() || (archiveAccess.get() && archiveAccess.get()->valid(now())))) {
    setup = false;
    automationDenied = false;
    openRobin(*named);
    return;
  }
  // A post of the public profile on show is checked on its own, without a new scan.
  if (freeX.get() && !automaticReports.get() && publicReport.get() && !feedSource.get() && postID && named &&
      named->compare(handle.get(), Qt::CaseInsensitive) == 0 && publicProfile.get()) {
    // While a check or report is running the text is dropped, neither queued nor passed on to
    // scan().
    if (checkingPosts.get() || busy()) return;
    input = u'@' + handle.get();
    selected = XReport::tokens;
    setup = false;
    fetchPublic(std::nullopt, postID);
    return;
  }
  scan(text);
}

void ScannerModel::review(const VerifiedPost& verified) {
  if (!freeX.get()) return;
  const PublicX::Profile& author = verified.author;
  // Both the account ID and the handle must match, and a paid feed on show counts as a different
  // view, so the post is not mixed into it.
  const bool shown = publicProfile.get() && publicProfile.get()->id == author.id && !feedSource.get() &&
                     publicReport.get() && author.screen_name.compare(handle.get(), Qt::CaseInsensitive) == 0;
  if (!shown) {
    // The reset comes before the author's fields are written, so that it clears the previous
    // profile and not the new one.
    resetProfile();
    handle = author.screen_name;
    input = u'@' + author.screen_name;
    publicProfile = author;
    projectsFor(author.screen_name);
  } else {
    if (publicTask) publicTask->cancel();
    // The cancelled lookup will not clear this flag itself.
    publicPending = false;
  }
  selected = XReport::tokens;
  setup = false;
  publicIssue = std::nullopt;
  publicPostID = verified.post.id;
  acceptPublic({verified.post});
}
