#pragma once
// The X scanner's one observable state object, made once by the app and kept by the model.
//
// Every field lives on the main thread. Published fields signal the object's change on every
// assignment, even of an unchanged value; plain fields never signal. A task field holds the latest
// task started for its purpose: starting another replaces or cancels it, cancelling leaves the
// handle in place, and a cancelled task writes nothing after its next wait. Tasks keep the object
// alive until they end, so it must be owned by a shared_ptr.
//
// The user's ZirArad key lives only in `key`, and the paid readers' keys only in `getSecret` and
// `twitterSecret`: they are never stored, logged or shown, and go out only in the header of
// their own service's requests.

#include "model/PublicX.h"
#include "model/TopMentions.h"
#include "model/VerifiedPost.h"
#include "model/VisibleProfile.h"
#include "model/XReader.h"
#include "model/XReport.h"
#include "model/XResult.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/Observable.h"
#include "platform/SettingsStore.h"
#include "platform/Task.h"
#include "scanner/ArchiveAccess.h"
#include "scanner/ArchivePricing.h"
#include "scanner/AssetKey.h"
#include "scanner/CallQuote.h"
#include "scanner/PostAddress.h"
#include "scanner/PostCandidate.h"
#include "scanner/Promotion.h"
#include "scanner/PublicXClient.h"
#include "scanner/RobinFilter.h"
#include "scanner/RobinRecord.h"
#include "scanner/SavedXHistory.h"
#include "scanner/TopStats.h"
#include "scanner/XObservation.h"
#include "scanner/XProject.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

class KOLPrices;
class ProjectDirectory;

// What the scanner is made from. Left out, the transport is the shared redirect-refusing client,
// the prices are the run's market prices (KOLPrices::shared) and the projects come from the
// shared directory.
struct ScannerParts {
  SettingsStore& store;
  bool testing = false;
  Clock& clock = Clock::system();
  std::shared_ptr<HttpClient> transport = nullptr;
  std::shared_ptr<KOLPrices> prices = nullptr;
  ProjectDirectory* directory = nullptr;
  // Reads the posts of `handle`'s profile page that the browser of process `pid` shows, away from
  // the main thread, and hands them to `done` on the main thread. Left out, nothing is read.
  std::function<void(qint64 pid, QString handle, std::function<void(QList<VisibleProfile::Item>)> done)> readVisible{};
  // Whether accessibility may read other applications; left out, it may not.
  std::function<bool()> trusted{};
};

class ScannerModel final : public ObservableObject, public std::enable_shared_from_this<ScannerModel> {
  Q_OBJECT
public:
  ScannerModel(SettingsStore& store, bool testing, std::shared_ptr<HttpClient> transport = nullptr);
  explicit ScannerModel(ScannerParts parts);
  ~ScannerModel() override;

  using Quotes = QHash<AssetKey, CallQuote>;

  // ZodivA call grades. Assigning `robinEnabled` stores it and, when off, tears ZodivA down.
  Published<bool> robinEnabled;
  Published<bool> robinActive{this, false};
  Published<std::optional<RobinRecord>> robinRecord{this, std::nullopt};
  Published<bool> robinBusy{this, false};
  Published<std::optional<QString>> robinIssue{this, std::nullopt};
  Published<Quotes> robinQuotes{this, {}};
  Published<RobinFilter> robinFilter{this, RobinFilter::all};
  Published<std::optional<QString>> robinExpanded{this, std::nullopt};
  Published<bool> robinExplanation{this, false};
  std::optional<TaskHandle> robinTask;
  std::optional<TaskHandle> robinExpiry;
  std::function<QCoro::Task<Quotes>(QList<AssetKey>, CancelToken)> robinPrices;
  Date robinCooldown = distantPast;
  QHash<QString, std::pair<RobinRecord, Quotes>> robinCache;
  // DorEREd. Assigning `topEnabled` stores it and reloads.
  Published<bool> topEnabled;
  Published<std::optional<QString>> mentionSymbol{this, std::nullopt};
  Published<std::optional<TopMentions>> mentionsResult{this, std::nullopt};
  Published<std::optional<QString>> mentionsIssue{this, std::nullopt};
  std::optional<TaskHandle> mentionsTask;
  Published<std::optional<TopStats>> topStats{this, std::nullopt};
  Published<std::optional<QString>> topIssue{this, std::nullopt};
  std::optional<TaskHandle> topTask;
  QHash<QString, std::pair<Date, TopStats>> topCache;
  Date topCooldown = distantPast;
  // Paid X readers.
  Published<QString> getSecret{this, {}};
  Published<QString> twitterSecret{this, {}};
  Published<std::optional<XReader>> reading{this, std::nullopt};
  Published<std::optional<XReader>> feedSource{this, std::nullopt};
  Published<std::optional<QString>> readerIssue{this, std::nullopt};
  Published<std::optional<XReader::About>> paidAbout{this, std::nullopt};
  Published<std::optional<XReader::Feed>> currentFeed{this, std::nullopt};
  std::optional<TaskHandle> readTask;
  QHash<QString, XReader::Feed> feedCache;
  std::optional<TaskHandle> cacheExpiry;
  // Public X lookup. Assigning `freeX` stores it and starts or stops the lookup.
  Published<bool> freeX;
  Published<std::optional<PublicX::Profile>> publicProfile{this, std::nullopt};
  Published<std::optional<PublicX::About>> publicAbout{this, std::nullopt};
  Published<std::optional<QString>> publicIssue{this, std::nullopt};
  Published<bool> publicPending{this, false};
  Published<std::optional<qint64>> publicItems{this, std::nullopt};
  QSet<QString> publicIDs;
  Published<std::optional<QString>> publicPostID{this, std::nullopt};
  Published<bool> publicReport{this, false};
  Published<QHash<QString, XObservation>> observations;
  Published<bool> checkingPosts{this, false};
  Published<std::optional<QString>> checkedSummary{this, std::nullopt};
  std::optional<TaskHandle> publicTask;
  std::optional<TaskHandle> checkTask;
  // Right-edge profile detection and the start page.
  Published<bool> automationDenied{this, false};
  Published<bool> connectingBrowser{this, false};
  Published<bool> needsBrowserSettings{this, false};
  Published<bool> moreExamples{this, false};
  Published<bool> robinNotTracked{this, false};
  // The search field, the scanned handle (without "@") and the pasted-text field.
  Published<QString> input{this, {}};
  Published<QString> handle{this, {}};
  Published<QString> localInput{this, {}};
  // Visible X page. Assigning `visibleEnabled` stores it and, when off, drops the read and a
  // result in use.
  Published<bool> visibleEnabled;
  Published<std::optional<qint64>> visiblePostCount{this, std::nullopt};
  Published<bool> visiblePending{this, false};
  std::optional<TaskHandle> visibleTask;
  // Projects and the status line.
  Published<QList<XProject>> projects{this, {}};
  Published<QString> status{this, {}};
  // Performs every HTTP request of the scanner's features.
  const std::shared_ptr<HttpClient> transport;
  // What the FxTwitter lookups run on: the transport and the scanner's clock.
  PublicX::Link publicLink() { return PublicX::Link{*transport, clock}; }
  // Saved history.
  // Assigning it runs the access reaction.
  Published<std::shared_ptr<const ArchiveAccess>> archiveAccess{this, nullptr};
  Published<std::optional<qint64>> edgeSpent{this, 0};
  Published<std::optional<XReport>> edgeFetching{this, std::nullopt};
  QSet<QString> attemptedProfiles;
  const QList<XReport> firstReports{XReport::addresses, XReport::names, XReport::tokens, XReport::deleted};
  Published<std::optional<SavedXHistory>> edgeHistory{this, std::nullopt};
  Published<bool> edgeLoading{this, false};
  Published<std::optional<QString>> edgeError{this, std::nullopt};
  Published<bool> edgePosts{this, true};
  Published<std::optional<QString>> edgeExpanded{this, std::nullopt};
  std::optional<TaskHandle> edgeTask;
  std::optional<std::tuple<QString, Date, SavedXHistory>> edgeCache;
  // Price list.
  Published<ArchivePricing> rates;
  Published<bool> keyVerified{this, false};
  Published<bool> fetchingRates{this, false};
  Published<std::optional<QString>> rateError{this, std::nullopt};
  Published<std::optional<qint64>> confirmedCost{this, std::nullopt};
  std::optional<TaskHandle> priceCheck;
  // Core scan. Assigning `key` runs the key change.
  Published<QString> key{this, {}};
  Published<bool> automaticReports{this, false};
  Published<std::optional<QStringList>> local{this, std::nullopt};
  Published<QList<PostAddress>> hits{this, {}};
  Published<QList<PostAddress>> deletedHits{this, {}};
  Published<std::optional<QString>> expandedAddress{this, std::nullopt};
  Published<XReport> selected{this, XReport::tokens};
  Published<QHash<XReport, XResult>> reports{this, {}};
  Published<QHash<XReport, Date>> checked{this, {}};
  Published<QHash<XReport, QString>> issues{this, {}};
  Published<QSet<XReport>> pending{this, {}};
  Published<QList<Promotion>> calls{this, {}};
  Published<qint64> filter{this, 0};
  Published<bool> pricing{this, false};
  Published<std::optional<AssetKey>> expandedToken{this, std::nullopt};
  Published<bool> setup{this, false};
  Published<bool> showingSample{this, false};
  Published<QStringList> localTags{this, {}};
  Published<Quotes> localPrices{this, {}};
  Published<bool> localLoading{this, false};
  // The pasted text was too long to read: nothing in it was looked at.
  Published<bool> localUnread{this, false};
  std::map<qint64, QList<XResult::Post>> pages;
  std::map<qint64, QList<XResult::Mention>> tokenPages;
  std::optional<TaskHandle> basicTask;
  std::optional<TaskHandle> query;
  QList<XResult::Mention> verifiedMentions;
  std::optional<TaskHandle> pricingTask;
  std::optional<TaskHandle> localTask;
  std::optional<TaskHandle> expiry;
  std::optional<Date> lastBatch;
  QHash<QString, Date> lastAuto;  // by lower-cased handle
  // The report kinds the archive has answered in the current scan.
  QSet<XReport> historyLoaded;

  static constexpr const auto& summaryTypes = summaryXReports;

  // Derived values, computed on every read.
  bool busy() const { return !pending->isEmpty(); }
  QList<XResult::Post> posts() const;
  QList<XResult::Mention> mentions() const;
  QList<XResult::Post> filteredPosts() const;
  QSet<QString> unpricedTags() const;
  QList<XResult::Handle> names() const;
  bool validKey() const;
  // A key of 1 to 512 bytes, each printable and no space: the form every user key must have.
  static bool usableKey(const QString& text);
  bool ready() const;
  std::optional<qint64> count(XReport kind) const;
  bool hasArchive() const { return !key->isEmpty(); }
  // Reports go through the archive access: the user has no key of their own and the access is
  // present and valid.
  bool usingShared() const;
  std::optional<XObservation> tracked() const;
  // The account on show has an observation record.
  bool watching() const;
  std::optional<PublicX::Changes> changes() const;

  // Report merging.
  void accept(const XResult& result, XReport type, qint64 page);
  void rebuild();
  void refreshPrices();
  void stop();

  // The scan flow.
  void scan(const QString& text);
  void openProfile(const QString& text);
  void fetchBatch();
  void fetch(XReport kind, qint64 page = 1);
  void run(const QList<XReport>& kinds, qint64 page);
  // One archive report request, or none when it cannot be built (no key, a handle not in its
  // normal form, a page outside 1…1000, an archive host that may not carry the key).
  static std::optional<HttpRequest> archiveRequest(const QString& user, XReport type, qint64 page,
                                                   const QString& personal);

  // The price list.
  void reloadRates();

  // Projects of the handle from the DeFi protocols list.
  void projectsFor(const QString& handle);

  // The pasted-text check.
  void clearLocal();
  void analyzeInput();
  void checkLocal();

  // The public X lookup and the observation records.
  void resetReports();
  void cancelPublic();
  // One lookup: of a post when `postID` is given, else the recent posts of the profile on show
  // with `timeline`, else the account of `userID`, else the handle on show.
  void fetchPublic(std::optional<QString> userID, std::optional<QString> postID, bool timeline = false);
  // Public posts, newest first, merged into the post list: at most 100, none found deleted.
  void acceptPublic(const QList<XResult::Post>& incoming);
  // Checks the first five saved post IDs of the account on show for deletion, one at a time.
  void checkTracked();
  void observeX();
  void watch(bool on);
  void removeObservation(const QString& id);
  void storeX();
  // Posts read from a page, or public ones, as the first page of the post list.
  void publishPosts(const QList<VisibleProfile::Item>& items);

  // The paid readers. Keys are taken trimmed at each use; a read starts only when `canRead`.
  QString secret(XReader reader) const;
  void forgetReader(XReader reader);
  bool canRead() const;
  QString cacheID(XReader reader) const;
  void pruneFeeds();
  std::optional<XReader::Feed> reuse(XReader reader) const;
  void read(XReader reader, bool more = false, bool about = false);
  // The ZodivA profile view: opening a bare handle (with `refresh`, a new ZodivA request), the
  // sweep of its cache, closing, and the scanner-wide reset before another profile.
  void openRobin(const QString& handle, bool refresh = false);
  void expireRobinCache();
  void closeRobin();
  void resetProfile();
  // The saved history of the open profile: a read (reused for 45 s unless `refresh`), with the
  // missing reports fetched under their credit caps for a new profile or the one `requested`.
  void readSavedHistory(const QString& handle, bool refresh, std::optional<XReport> requested);
  void closeSavedHistory(bool clearCache = false);
  // Reads the posts of the handle's profile page shown in the browser of that process.
  void visibleRead(qint64 pid, const QString& name);
  // Posts read from the page as the posts report, after the public lookup's own.
  void useVisible(const QList<VisibleProfile::Item>& items);
  // The providers' resets.
  void cancelReading();
  void closeMentions();
  // DorEREd's record of the current handle: from the cache when fetched less than 1800 s ago,
  // else asked for unless a 429 paused DorEREd for 60 s.
  void loadTop();
  // Opens the first-mentioners panel for a ticker and asks DorEREd for them.
  void lookupMentions(const QString& text);

  // Text handed to the scanner (a handle, a profile or post link): the ZodivA view of a handle
  // while grading is on, one post of the public profile on show, or else a scan.
  void submitReview(const QString& text);
  // A post the DEX page verified: shown in the public report of its author, the account reset
  // first unless it is the one the public lookup shows. Nothing while the lookup is off.
  void review(const VerifiedPost& verified);
  // The made-up "Demo" profile, from replies written here: no archive request is sent.
  void example();

private:
  Date now() const { return clock.now(); }
  std::shared_ptr<ScannerModel> self();
  void keyChanged();
  void freeXChanged();
  void robinEnabledChanged();
  void visibleEnabledChanged();
  void accessChanged();
  QCoro::Task<> openTask(QString name, QString cacheKey, bool refresh,
                         std::optional<std::pair<RobinRecord, Quotes>> cached, Quotes previous, CancelToken token);
  QCoro::Task<> savedTask(QString key, std::shared_ptr<const ArchiveAccess> access, QString name, bool refresh,
                          std::optional<XReport> requested, CancelToken token);
  QCoro::Task<> batch(QList<XReport> kinds, qint64 page, QString user, QString personal, CancelToken token);
  QCoro::Task<> price(QList<AssetKey> keys, QList<PostCandidate> candidates, CancelToken token);
  QCoro::Task<> loadRates(HttpRequest request, CancelToken token);
  void addCredits(const HttpResponse& response);
  void topSwitched();

  QCoro::Task<> postLookup(QString lookup, QString postID, CancelToken token);
  QCoro::Task<> timelineRefresh(QString lookup, PublicX::Profile profile, CancelToken token);
  QCoro::Task<> userLookup(QString lookup, QString userID, CancelToken token);
  void handleLookup(QString lookup, CancelToken token);
  // A lookup's end: a failure becomes the issue unless it was cancelled or went stale.
  QCoro::Task<> publicEnding(QString lookup, QCoro::Task<> body, CancelToken token);
  bool publicStale(const QString& lookup, const CancelToken& token) const;
  QCoro::Task<> check(PublicX::Profile profile, QStringList ids, CancelToken token);
  QCoro::Task<> readFeed(XReader reader, QString name, QString k, QString id, XReader::Feed feed, bool about,
                         std::shared_ptr<bool> done, CancelToken token);
  // Puts a feed on show; PublicX::Problem::invalid when it is not the account's.
  void showFeed(const XReader::Feed& feed, XReader reader);
  void secretChanged(XReader reader);
  // The card's text for a failed DorEREd request; a 429 starts the pause.
  QString dorEREdIssue(std::exception_ptr error);

  SettingsStore& store;
  const bool testing;
  Clock& clock;
  std::shared_ptr<KOLPrices> prices;
  ProjectDirectory& directory;
  std::function<void(qint64, QString, std::function<void(QList<VisibleProfile::Item>)>)> readVisible;
  std::function<bool()> trusted;
  QString keyInUse;
  QString getInUse;
  QString twitterInUse;
  // Stored observations that did not decode, kept aside at the first save.
  std::optional<QByteArray> unreadableObservations;
  XObservation::EncodeCache encoded;
};
