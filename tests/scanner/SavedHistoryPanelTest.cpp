/*
 * Checks the functions that turn a scanner's saved history into display text, without making a
 * widget. PanelRig puts a ready history and a valid access straight into the model; a test then
 * calls panel or savedPostsPreview and compares strings. savedDetail and savedToken take a history
 * directly and need no scanner. A panel is a value worked out at the call, so the tests ask for a
 * new one after changing the model.
 */
#include "FakeArchiveAccess.h"
#include "ScannerDoubles.h"
#include "scanner/SavedHistoryPanel.h"
#include "scanner/ScannerPage.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace SavedHistoryPanel;

// The time is noon UTC on 14 November 2023: 19,675 days of 86,400 seconds plus 43,200. Being
// midday, it keeps that date in local zones several hours either side of UTC.
XResult::Post post(const char* id, std::optional<QString> text = std::nullopt) {
  return {id, 1'699'963'200, text};
}

// A scanner with the ZodivA view open on "alice" through a shared access, showing `h`.
struct PanelRig : ScannerRig {
  explicit PanelRig(SavedXHistory h, XReport tab = XReport::tokens) {
    s->archiveAccess = FakeArchiveAccess::make(clock.now() + std::chrono::hours(1));
    s->robinActive = true;
    s->handle = QStringLiteral("alice");
    s->selected = tab;
    s->edgeHistory = std::move(h);
  }
};

// A kind is stored when its key is in counts, whatever the number. These zeros therefore still
// stop a request from being offered for the kind.
SavedXHistory counted(std::initializer_list<const char*> kinds) {
  SavedXHistory h;
  for (const char* k : kinds) h.counts.insert(QString::fromLatin1(k), 0);
  return h;
}

// At most one row is offered. On the tokens tab missing posts come first, and mentions are offered
// only once posts are stored; a kind marked absent is not offered again.
TEST(SavedHistoryPanel, RequestRowsOfferWhatIsMissingPostsFirst) {
  const Request posts{XReport::addresses, "Post IDs", "ZirArad · Post addresses", "≤ 3,615 credits"};
  const Request mentions{XReport::tokens, "Token mentions", "ZirArad · Token mentions", "≤ 10,844 credits"};
  const Request names{XReport::names, "Past handles", "ZirArad · Past handles", "≤ 10,844 credits"};
  struct Case {
    const char* name;
    SavedXHistory history;
    XReport tab;
    std::function<void(ScannerModel&)> change;
    QList<Request> rows;
  };
  SavedXHistory absentNames = counted({"posts"});
  absentNames.absent.insert("username-history");
  const std::vector<Case> cases = {
      {"tokens tab, posts and mentions missing", SavedXHistory{}, XReport::tokens, {}, {posts}},
      {"tokens tab, posts stored", counted({"posts"}), XReport::tokens, {}, {mentions}},
      {"names tab, names missing", counted({"posts"}), XReport::names, {}, {names}},
      {"names tab, names absent", absentNames, XReport::names, {}, {}},
      {"everything stored", counted({"posts", "mentioned-tokens"}), XReport::tokens, {}, {}},
      {"the user's own key",
       SavedXHistory{},
       XReport::tokens,
       [](ScannerModel& s) { s.key = QStringLiteral("mine"); },
       {}},
      {"a read running", SavedXHistory{}, XReport::tokens, [](ScannerModel& s) { s.edgeLoading = true; }, {}},
  };
  // Each case gets its own rig, so a key or loading flag set by one cannot reach the next. Calling
  // an empty std::function throws, hence the test before c.change.
  for (const Case& c : cases) {
    PanelRig r(c.history, c.tab);
    if (c.change) c.change(*r.s);
    EXPECT_EQ(panel(*r.s, "en").requests, c.rows) << c.name;
  }
  EXPECT_EQ(requestMissing(XReport::addresses, "de_DE").cost, "≤ 3.615 credits");
}

// The text reaches further than a Date: 1e10 seconds is 1e19 nanoseconds, above the roughly
// 9.22e18 that a signed 64-bit count holds, so it makes no Date but is still written as a day in
// 2286.
TEST(SavedHistoryPanel, TimesPastWhatADateHoldsAreNoDates) {
  // The archive's times are seconds as doubles; a Date counts nanoseconds in 64 bits and ends in 2262.
  const struct {
    // The upper bound is exclusive: 32503680000 is the first second of the year 3000 in UTC and
    // gives the dash, while one second less still gives 2999.
    double seconds;
    const char* shown;  // in the date text; "—" alone for none
  } dates[] = {{1'699'963'200, "2023"},
               {1e10, "2286"},
               {32e9, "2984"},
               {32503680000.0, "—"},
               {32503679999.0, "2999"},
               {1e300, "—"},
               {-1e300, "—"},
               {0, "—"},
               {-1, "—"},
               {std::nan(""), "—"}};
  for (const auto& c : dates) {
    const QString text = ScannerPage::date(c.seconds, "en"), shown = QString::fromUtf8(c.shown);
    if (shown == u"—") {
      EXPECT_EQ(text, shown) << c.seconds;
    } else {
      EXPECT_TRUE(text.contains(shown)) << c.seconds << " " << text.toStdString();
    }
  }

  // The latest check is chosen before it is known to fit a Date. Between 1e10 and 10 the larger
  // wins and cannot be converted, so the result is empty and not 10; between -1e300 and 10 the 10
  // wins.
  const struct {
    double check;
    std::optional<Date> last;
  } checks[] = {{1'699'963'200, dateFromSeconds(1'699'963'200)},
                {1e10, std::nullopt},
                {1e300, std::nullopt},
                {-1e300, dateFromSeconds(10)}};
  for (const auto& c : checks) {
    SavedXHistory h = counted({"username-history"});
    h.checked.insert("username-history", c.check);
    h.checked.insert("account", 10);
    EXPECT_EQ(h.last(), c.last) << c.check;
    PanelRig r(h, XReport::names);
    const Panel p = panel(*r.s, "en");
    // A check time that is no date leaves the time out; only a missing one falls back to `last`.
    EXPECT_EQ(p.time.has_value(), c.check == 1'699'963'200) << c.check;
  }
}

TEST(SavedHistoryPanel, StateRowsAndTheCardHeader) {
  SavedXHistory h = counted({"posts"});
  h.checked.insert("account", 1'699'963'200);
  PanelRig r(h, XReport::names);
  struct Case {
    std::optional<qint64> spent;
    const char* credits;
  };
  // Unknown and zero spending are different states: an empty optional has its own wording and
  // clears creditsKnown, while 0 is a known amount and is written out.
  for (const Case& c :
       {Case{std::nullopt, "Credit usage unknown"}, Case{0, "Credits · 0"}, Case{12000, "Credits · 12,000"}}) {
    r.s->edgeSpent = c.spent;
    const Panel p = panel(*r.s, "en");
    EXPECT_EQ(p.credits, c.credits);
    EXPECT_EQ(p.creditsKnown, c.spent.has_value());
  }
  Panel p = panel(*r.s, "en");
  ASSERT_TRUE(p.time);  // no check of the selected kind: the latest of any
  EXPECT_TRUE(p.time->contains(u"2023")) << p.time->toStdString();
  EXPECT_FALSE(p.overview || p.nothingSaved);

  r.s->edgeHistory = SavedXHistory{};
  p = panel(*r.s, "en");
  EXPECT_FALSE(p.time);
  EXPECT_EQ(p.nothingSaved, "No saved reports yet.");
  r.s->selected = XReport::tokens;
  EXPECT_FALSE(panel(*r.s, "en").overview);

  r.s->edgeHistory = std::nullopt;
  r.s->edgeLoading = true;
  EXPECT_EQ(panel(*r.s, "en").checking, "ZirArad · Checking…");
  // edgeLoading is still true, yet the row for the report being fetched replaces the checking row.
  // The failure is shown beside it, and retry is disabled meanwhile.
  r.s->edgeFetching = XReport::names;
  r.s->edgeError = QStringLiteral("Request limit reached · HTTP 429");
  p = panel(*r.s, "en");
  EXPECT_FALSE(p.checking || p.card);
  EXPECT_EQ(p.fetching, "ZirArad · Past handles");
  EXPECT_EQ(p.failure, "ZirArad · Request limit reached · HTTP 429");
  EXPECT_FALSE(p.retryEnabled);
}

TEST(SavedHistoryPanel, OverviewOfTheTokenMentionsTab) {
  SavedXHistory h = counted({"username-history", "mentioned-tokens"});
  // The limit of six applies before nameless entries are dropped. With a nameless one at index 1,
  // the six are n0, nameless, n1, n2, n3 and n4, so five handles remain and n5 does not fill the
  // gap.
  for (int i = 0; i < 9; ++i) h.names.append({QStringLiteral("n%1").arg(i)});
  h.names.insert(1, XResult::Handle{});
  // The first two of the eight mentions have no symbol. The title counts all eight, but the
  // tickers come from the first six, which leaves t2 to t5 in capitals.
  for (int i = 0; i < 8; ++i)
    h.mentions.append({i < 2 ? std::nullopt : std::optional<QString>(QStringLiteral("t%1").arg(i))});
  h.symbols = {"$ABC"};
  h.profile = XResult{"alice", {}, {}, {}, {}, QStringLiteral("<b>Alice</b>")};
  PanelRig r(h);
  Overview o = *panel(*r.s, "en").overview;
  EXPECT_EQ(o.name, "<b>Alice</b>");
  EXPECT_EQ(o.handles, "@n0  @n1  @n2  @n3  @n4");  // six entries, one without a name
  EXPECT_EQ(o.mentions, "Token mentions · 8");
  EXPECT_EQ(o.tickers, "$T2  $T3  $T4  $T5");
  EXPECT_FALSE(o.symbolsTitle);  // mentions win over tickers in posts
  EXPECT_EQ(o.footer, (Footer{"Post IDs · 0", false, std::nullopt, "No archive data"}));

  toggleMentions(*r.s);
  EXPECT_TRUE(panel(*r.s, "en").overview->expanded);
  toggleMentions(*r.s);
  EXPECT_FALSE(r.s->edgeExpanded.get());

  // The count of mentioned-tokens stays in place, so it is the empty list that lets the tickers
  // from posts appear. The rig holds its own copy of the history, hence the assignment to
  // edgeHistory afterwards.
  h.mentions.clear();
  h.counts.insert("posts", 0);
  h.counts.insert("deleted-posts", 2);
  h.deleted = {post("1"), post("2")};
  r.s->edgeHistory = h;
  o = *panel(*r.s, "en").overview;
  EXPECT_EQ(o.symbolsTitle, "Tickers in posts · 1");
  EXPECT_EQ(o.footer, (Footer{"Post IDs · 0", true, "CA · 0", "2"}));
}

TEST(SavedHistoryPanel, DetailOfEachReport) {
  SavedXHistory h = counted({"username-history", "posts", "deleted-posts"});
  h.names = {
      {"old", std::nullopt}, {"older", 0}, {"oldest", -5}, {"late", 32503680000.0}, {std::nullopt, 1'699'963'200}};
  Detail d = savedDetail(h, XReport::names, true, "en");
  EXPECT_FALSE(d.empty);
  EXPECT_EQ(d.lastSeen, "Last seen");
  ASSERT_EQ(d.names.size(), 5);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(d.names[i].date, "—") << i;
  EXPECT_EQ(d.names[4], (Detail::Name{"@—", "Nov 14, 2023"}));

  d = savedDetail(SavedXHistory{}, XReport::names, true, "en");
  EXPECT_EQ(d.empty, "No archive data");
  EXPECT_TRUE(d.names.isEmpty());

  // The third argument picks the posts side or the addresses side of this report. Posts has a key
  // in counts but no entries, which reads the same as no data.
  d = savedDetail(h, XReport::addresses, true, "en");
  EXPECT_EQ(d.empty, "No archive data");
  EXPECT_EQ(d.postsSegment, "Post IDs · 0");
  EXPECT_EQ(d.addressesSegment, "0x · 0");
  EXPECT_TRUE(d.cards.isEmpty());
  d = savedDetail(h, XReport::addresses, false, "en");
  EXPECT_TRUE(d.addresses);

  h.deleted = {{"9", std::nullopt, std::nullopt, true}};
  d = savedDetail(h, XReport::deleted, true, "en");
  ASSERT_EQ(d.cards.size(), 1);
  EXPECT_EQ(d.cards[0], (PostEvidence{"9", true, true, false, "—", "#9", "Unavailable"}));
}

TEST(SavedHistoryPanel, TokenRowsOpenOnlyRobinhoodTokens) {
  SavedXHistory h;
  h.posts = {post("5", "<a href=x>x</a>")};
  const QString address = "0x00000000000000000000000000000000000000ab";
  XResult::Mention rh{"abc", "robinhood", std::nullopt, address, "5", 1'699'963'200};
  Token t = savedToken(rh, h, "en");
  EXPECT_EQ(t.symbol, "$ABC");
  EXPECT_EQ(t.dex, address);
  EXPECT_EQ(t.address, address);
  ASSERT_TRUE(t.post);
  EXPECT_EQ(t.post->text, "<a href=x>x</a>");
  h.posts.append(post("5", "a later post of the same id"));
  // The index has to keep the first post of an id to agree with the search made without it.
  // QHash::insert replaces the value of an existing key, so plain inserts in list order would
  // leave the later post.
  const QHash<QString, qsizetype> index = postsByID(h);
  EXPECT_EQ(savedToken(rh, h, "en", &index).post, t.post);  // the first post of the id, either way
  EXPECT_EQ(savedToken(rh, h, "en").post, t.post);

  // A token on another chain keeps its address but gets no dex target. Post 6 is not in the
  // history, so no post is attached either.
  XResult::Mention eth = rh;
  eth.chain = "ETH";
  eth.postId = "6";
  t = savedToken(eth, h, "en");
  EXPECT_FALSE(t.dex || t.post);
  EXPECT_TRUE(t.address);
  t = savedToken(XResult::Mention{}, h, "en");
  EXPECT_EQ(t.symbol, "$—");
  EXPECT_FALSE(t.dex || t.address || t.post);
}

TEST(SavedHistoryPanel, PostsPreviewAndItsLinks) {
  SavedXHistory h;
  // The title counts all five posts, but only the first two become cards. Post 1 has no text and
  // shows its id instead.
  h.posts = {post("1"), post("2", "two"), post("3"), post("4"), post("5")};
  PanelRig r(h);
  const std::optional<Preview> p = savedPostsPreview(*r.s, "en");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->title, "ZirArad · Post IDs · 5");
  EXPECT_EQ(p->posts, (QList<Preview::Card>{{"1", "Nov 14, 2023", "#1"}, {"2", "Nov 14, 2023", "two"}}));
  r.s->edgePosts = false;
  show(*r.s, XReport::addresses);
  EXPECT_EQ(r.s->selected.get(), XReport::addresses);
  EXPECT_TRUE(r.s->edgePosts.get());

  r.s->edgeHistory = SavedXHistory{};
  EXPECT_FALSE(savedPostsPreview(*r.s, "en"));
  r.s->edgeHistory = std::nullopt;
  EXPECT_FALSE(savedPostsPreview(*r.s, "en"));
}

}  // namespace
