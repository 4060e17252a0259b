// The DEX page's flow on the model and the lookup state it keeps.
#include "dex/BrowserAsset.h"
#include "dex/DEXFlow.h"
#include "dex/DEXLookup.h"
#include "dex/Market.h"
#include "dex/SearchFixtures.h"
#include "dex/TokenPages.h"
#include "model/Model.h"
#include "model/PublicX.h"
#include "model/fake/FakeAppActions.h"
#include "platform/fake/FakeClock.h"
#include "support/FeatureParts.h"
#include "support/OfflineHttpClient.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace fixtures;

// A 19-digit post id that acceptDEX takes. The one-digit id "1" in AcceptBranchesOnTheInput is
// refused, so a post meant to be read needs an id like this one.
const QString id19 = QStringLiteral("1790000000000000001");

// A model over the test server's search hosts, with a post reader the test answers by hand.
struct Fixture {
  // The two search hosts go into the store before the Model is built, so its searches reach the
  // local server under /gt and /ds. The test flag is passed on to the Model; with true,
  // enableXContracts leaves the settings alone, which is why one test builds the fixture with
  // false.
  explicit Fixture(bool test = true) {
    store.set("geckoTerminalAPIHost", server.url("/gt").toString());
    store.set("dexScreenerAPIHost", server.url("/ds").toString());
    // The market data has no network here and reads no quote: the server sees the searches alone.
    m = std::make_unique<Model>(
        test,
        ModelParts{store, clock, app, testScanner(store, true),
                   std::make_shared<Market>(MarketParts{
                       &offline, &clock, server.url("/gt"),
                       [](QString, CancelToken) -> QCoro::Task<std::optional<DEXQuote>> { co_return std::nullopt; }}),
                   std::make_shared<DEXLookup>(&client)});
    // Each read parks a promise in pending and suspends until answer() or fail() finishes it.
    // After resuming, the coroutine uses just its own local future, so it can end even when the
    // Model has been destroyed. result() rethrows an exception stored by fail().
    app.postReader = [this](QString, CancelToken) -> QCoro::Task<PublicX::Entry> {
      auto promise = std::make_shared<QPromise<PublicX::Entry>>();
      promise->start();
      pending.push_back(promise);
      QFuture<PublicX::Entry> future = promise->future();
      co_await future;
      co_return future.result();
    };
  }
  // Finishes the oldest read still waiting, so a read must have started before this is called:
  // front() on an empty vector is undefined. The short wait runs the event loop, which lets the
  // suspended coroutines resume before the test goes on to its checks.
  void answer(const PublicX::Entry& entry) {
    auto p = pending.front();
    pending.erase(pending.begin());
    p->addResult(entry);
    p->finish();
    QTest::qWait(1);
  }
  // The same path as answer(), but the waiting read ends by throwing the given error.
  void fail(std::exception_ptr error) {
    auto p = pending.front();
    pending.erase(pending.begin());
    p->setException(error);
    p->finish();
    QTest::qWait(1);
  }
  // The default path has no query string and so stands for a search of any symbol. A test that
  // needs its own reply for one symbol passes the full path with its query.
  void gecko(TestHttpReply r, const QByteArray& path = "/gt/api/v2/search/pools") {
    server.serve("GET", path, std::move(r));
  }
  void screener(TestHttpReply r) { server.serve("GET", "/ds/latest/dex/search", std::move(r)); }
  // Waits until the stage is empty or no longer Loading, and returns false after 5 seconds. An
  // empty stage counts as settled, because a search that loads its single match leaves none
  // behind. A lookup answered without a request therefore returns at once.
  bool settled() {
    return QTest::qWaitFor(
        [this] {
          return !m->dex->stage.get() || !std::holds_alternative<DEXStage::Loading>(m->dex->stage.get()->value);
        },
        5000);
  }
  // Gives nullopt both when there is no stage and when the stage is of another kind, so comparing
  // with nullopt proves only that no failure is shown.
  std::optional<QString> failureText() const {
    const auto& s = m->dex->stage.get();
    if (!s) return std::nullopt;
    const auto* f = std::get_if<DEXStage::Failure>(&s->value);
    return f ? std::optional(f->text) : std::nullopt;
  }
  bool loading() const {
    return m->dex->stage.get() && std::holds_alternative<DEXStage::Loading>(m->dex->stage.get()->value);
  }

  // Members are destroyed in reverse order, so the Model goes before the store, clock, server,
  // clients and app it was given. Keep m below them.
  MemorySettingsStore store;
  FakeClock clock;
  TestHttpServer server;
  NetworkHttpClient client{clock};
  OfflineHttpClient offline;
  FakeAppActions app;
  std::unique_ptr<Model> m;
  std::vector<std::shared_ptr<QPromise<PublicX::Entry>>> pending;
};

// The post carries id19, the id the tests ask for, so only the author and the text vary between
// cases.
PublicX::Entry postBy(const char* author, const QString& text) {
  return {id19,
          QStringLiteral("status"),
          QStringLiteral("twitter"),
          std::nullopt,
          text,
          1.8e9,
          PublicX::Owner{"12", author, std::nullopt, std::nullopt, std::nullopt},
          false};
}

TEST(DEXFlow, LookupCanonicalisesAndTargetsTheSearchPage) {
  Fixture f;
  f.gecko(TestHttpReply::json(R"({"data":[]})"));
  f.screener(TestHttpReply::json("{}"));
  Model& m = *f.m;
  // Leftovers from earlier work, set so that the checks below can see a new lookup clear them.
  m.proposedAsset = QStringLiteral("old");
  m.dex->error = "old";
  // The entry is trimmed and upper-cased but keeps its $ in the query, while the search address
  // drops it: " $weth " becomes "$WETH" and q=WETH.
  lookup(m, " $weth ");
  EXPECT_EQ(m.dex->query.get(), QStringLiteral("$WETH"));
  EXPECT_EQ(m.dex->target.get(), QUrl("https://dexscreener.com/search?q=WETH"));
  EXPECT_TRUE(f.loading());
  // A ticker names no contract yet, so the market has no token until the search finds one.
  EXPECT_EQ(m.market->token(), QString());
  EXPECT_FALSE(m.proposedAsset.get());
  EXPECT_EQ(m.dex->error.get(), QString());

  const QString mixed = QStringLiteral("0x2E8c31162b855a2ffa90f6f8634643ad6f111e18");
  const QList<Venue> venues{{pool1, "base", "Uniswap V3", 1, 2, 3, 4}};
  // An address with its venues needs no search. The query and target keep the mixed case as typed,
  // the market gets the lower-case form, and the Loading stage of the ticker search before it is
  // gone.
  lookup(m, mixed, venues);
  EXPECT_EQ(m.dex->query.get(), mixed);
  EXPECT_EQ(m.dex->target.get(), QUrl("https://dexscreener.com/search?q=" + mixed));
  EXPECT_EQ(m.market->token(), mixed.toLower());
  EXPECT_EQ(m.market->venues(), venues);
  EXPECT_FALSE(m.dex->stage.get());
}

TEST(DEXFlow, RefusedTokensOnlySetTheError) {
  Fixture f;
  Model& m = *f.m;
  lookup(m, aiDemoAddress);
  // Taken after a good lookup. An unchanged id at the end shows that the refused entries did not
  // start a lookup of their own or abandon the current one.
  const QUuid id = m.dex->lookupID;
  // A ticker without its $, the zero address, a ticker with no letter or digit, and an address
  // that is too short.
  for (const QString& bad : {QString("WETH"), QString("0x") + QString(40, u'0'), QString("$_"), QString("0x123")}) {
    lookup(m, bad);
    EXPECT_EQ(m.dex->error.get(), QStringLiteral("Token format")) << bad;
  }
  EXPECT_EQ(m.dex->query.get(), aiDemoAddress);
  EXPECT_TRUE(m.dex->target.get());
  EXPECT_EQ(m.dex->lookupID, id);
}

TEST(DEXFlow, TheSearchHostIsASetting) {
  Fixture f;
  // Set after the Model was built and still used by the next lookup. The trailing slash must not
  // double: the result has one slash before "search".
  f.store.set("dexScreenerHost", QStringLiteral("http://127.0.0.1:8080/"));
  lookup(*f.m, aiDemoAddress);
  EXPECT_EQ(f.m->dex->target.get(), QUrl("http://127.0.0.1:8080/search?q=" + aiDemoAddress));
}

TEST(DEXFlow, CancelDropsTheTaskAndStageButKeepsTheShownToken) {
  Fixture f;
  Model& m = *f.m;
  lookup(m, aiDemoAddress);
  bool cancelled = false;
  CancelToken token;
  // The callback makes the cancellation visible, since dropping the handle alone would also leave
  // the task empty.
  token.onCancel([&] { cancelled = true; });
  m.dex->task = TaskHandle(token);
  m.dex->stage = DEXStage{DEXStage::Selection{}};
  // cancelDEX has to change this id as well as cancel the task, because an answer that is already
  // in is recognised as stale by its id. LateAnswersOfAbandonedWorkChangeNothing covers that case.
  const QUuid before = m.dex->lookupID;
  cancelDEX(m);
  EXPECT_TRUE(cancelled);
  EXPECT_FALSE(m.dex->task);
  EXPECT_FALSE(m.dex->stage.get());
  EXPECT_NE(m.dex->lookupID, before);
  EXPECT_EQ(m.dex->query.get(), aiDemoAddress);
  EXPECT_TRUE(m.dex->target.get());
  m.dex->author = QStringLiteral("alice");
  m.proposedAsset = QStringLiteral("$AI");
  // Goes further than cancelDEX: the query, target, author, proposed asset and market token are
  // cleared too, so the page returns to its empty state.
  resetDEX(m);
  EXPECT_FALSE(m.dex->target.get());
  EXPECT_FALSE(m.dex->author.get());
  EXPECT_FALSE(m.proposedAsset.get());
  EXPECT_EQ(m.dex->query.get(), QString());
  EXPECT_EQ(m.market->token(), QString());
}

TEST(DEXFlow, ASearchWithOneMatchLoadsItAndTheCacheAnswersFor60Seconds) {
  Fixture f;
  Model& m = *f.m;
  f.gecko(TestHttpReply::json(geckoTerminalSearch()));
  submitDEX(m);  // an empty entry is refused
  EXPECT_EQ(m.dex->error.get(), QStringLiteral("Enter a full 0x address, $ticker or supported link."));
  m.dex->query = QStringLiteral("$weth");
  submitDEX(m);
  EXPECT_EQ(m.dex->query.get(), QStringLiteral("$WETH"));
  ASSERT_TRUE(f.loading());
  // The Loading stage holds the input in its canonical form, not the text that was typed.
  EXPECT_EQ(std::get<DEXStage::Loading>(m.dex->stage.get()->value).input, DEXInput::token("$WETH"));
  ASSERT_TRUE(f.settled());
  EXPECT_FALSE(m.dex->stage.get());
  EXPECT_EQ(m.market->token(), weth);
  // Both venues come with the search reply. The market data client is offline, so they cannot have
  // come from a later request.
  EXPECT_EQ(m.market->venues().size(), 2);
  // Once the single match is loaded, the entry shows its contract address in place of the ticker.
  EXPECT_EQ(m.dex->query.get(), weth);
  // GeckoTerminal's match was enough, so DEX Screener was not asked.
  EXPECT_EQ(f.server.requests().size(), 1u);

  // The age limit is exact: an entry 59 s old still answers and one 60 s old does not. The hit at
  // 59 s does not renew the entry, or it would be only 1 s old after the next step and no second
  // request would follow.
  f.clock.advance(Seconds(59));
  lookup(m, "$WETH");
  EXPECT_FALSE(m.dex->stage.get());  // answered at once, no request
  EXPECT_EQ(m.market->token(), weth);
  EXPECT_EQ(f.server.requests().size(), 1u);
  f.clock.advance(Seconds(1));
  lookup(m, "$WETH");
  EXPECT_TRUE(f.loading());
  ASSERT_TRUE(f.settled());
  EXPECT_EQ(f.server.requests().size(), 2u);
}

TEST(DEXFlow, SeveralMatchesAreOfferedAndNoneIsNotCached) {
  Fixture f;
  Model& m = *f.m;
  // An empty GeckoTerminal result sends the search on to DEX Screener, whose fixture holds two
  // contracts for WETH.
  f.gecko(TestHttpReply::json(R"({"data":[]})"));
  f.screener(TestHttpReply::json(dexScreenerSearch()));
  lookup(m, "$WETH");
  ASSERT_TRUE(f.settled());
  ASSERT_TRUE(m.dex->stage.get());
  const auto& contracts = std::get<DEXStage::Contracts>(m.dex->stage.get()->value);
  // The symbol has no $ here, and the cache is keyed the same way.
  EXPECT_EQ(contracts.symbol, QStringLiteral("WETH"));
  EXPECT_EQ(contracts.matches.size(), 2);
  EXPECT_TRUE(m.dex->symbolCache.contains("WETH"));

  // DEX Screener still answers with its WETH pairs. They do not match NONE, so the search ends
  // with no pool found.
  lookup(m, "$NONE");
  ASSERT_TRUE(f.settled());
  EXPECT_EQ(f.failureText(), QStringLiteral("No pool found on Robinhood Chain. Check the network and token address."));
  EXPECT_FALSE(m.dex->symbolCache.contains("NONE"));
  const auto before = f.server.requests().size();
  lookup(m, "$NONE");
  ASSERT_TRUE(f.settled());
  // An empty result is not stored, so the repeat asks both services again: two more requests.
  EXPECT_EQ(f.server.requests().size(), before + 2);

  // With both services refusing, the page shows the HTTP status instead of "No pool found", so a
  // failed search is not taken for an empty one.
  f.gecko(TestHttpReply::json("{}", 429));
  f.screener(TestHttpReply::json("{}", 429));
  lookup(m, "$FAIL");
  ASSERT_TRUE(f.settled());
  EXPECT_EQ(f.failureText(), QString::fromUtf8("Unavailable · HTTP 429"));
  // The failure carries the input that led to it.
  EXPECT_EQ(std::get<DEXStage::Failure>(m.dex->stage.get()->value).input, DEXInput::token("$FAIL"));
}

TEST(DEXFlow, TheCacheKeeps48SymbolsEvictingTheOldest) {
  Fixture f;
  Model& m = *f.m;
  const TokenMatch one{weth, "Wrapped Ether", 1, {}, {}};
  // Fills the cache to its limit with ages from 1 s for S0 to 48 s for S47. The next stored symbol
  // is the 49th, so S47 has to go.
  for (int i = 0; i < 48; ++i)
    m.dex->symbolCache.insert(QStringLiteral("S%1").arg(i), {f.clock.now() - std::chrono::seconds(i + 1), {one}});
  f.gecko(TestHttpReply::json(geckoTerminalSearch()));
  lookup(m, "$WETH");
  ASSERT_TRUE(f.settled());
  EXPECT_EQ(m.dex->symbolCache.size(), 48);
  EXPECT_FALSE(m.dex->symbolCache.contains("S47"));
  EXPECT_TRUE(m.dex->symbolCache.contains("WETH"));
  // Entries 60 s old go at the next search.
  f.clock.advance(Seconds(20));
  // S5 is 6 + 20 = 26 s old and can still answer, yet this lookup also clears out old entries. S40
  // is 41 + 20 = 61 s old and goes; S38 is 39 + 20 = 59 s old and stays.
  lookup(m, "$S5");
  EXPECT_FALSE(m.dex->symbolCache.contains("S40"));
  EXPECT_TRUE(m.dex->symbolCache.contains("S38"));
}

TEST(DEXFlow, OnlyTheLatestSearchChangesThePage) {
  Fixture f;
  Model& m = *f.m;
  // Only the WETH search gets this slow reply, by its full query. It would bring a match 300 ms
  // later, when the page has moved on to $OTHER.
  f.gecko({200, {{"Content-Type", "application/json"}}, geckoTerminalSearch(), std::chrono::milliseconds(300)},
          "/gt/api/v2/search/pools?query=WETH&network=robinhood&include=base_token,quote_token");
  f.gecko(TestHttpReply::json(R"({"data":[]})"));
  f.screener(TestHttpReply::json(R"({"pairs":[]})"));
  lookup(m, "$WETH");
  lookup(m, "$OTHER");
  ASSERT_TRUE(f.settled());
  // A lower bound, because the abandoned WETH request may or may not have reached the server. The
  // $OTHER search alone accounts for two, one for each service.
  EXPECT_GE(f.server.requests().size(), 2u);
  QTest::qWait(400);  // past the first reply's delay
  // Still the result of $OTHER. Had the late WETH reply been used, its match would have cleared
  // the stage and replaced the query.
  EXPECT_EQ(f.failureText(), QStringLiteral("No pool found on Robinhood Chain. Check the network and token address."));
  EXPECT_EQ(m.dex->query.get(), QStringLiteral("$OTHER"));
  EXPECT_FALSE(m.dex->symbolCache.contains("WETH"));  // the abandoned answer stored nothing
}

TEST(DEXFlow, AcceptBranchesOnTheInput) {
  Fixture f;
  Model& m = *f.m;
  // Input that could not be read becomes a Failure stage naming the accepted form. acceptPastedDEX
  // puts its message in the error field instead.
  acceptDEX(m, std::nullopt);
  EXPECT_EQ(f.failureText(), QString::fromUtf8("Token format · x.com/…/status/…"));
  const QList<DEXInput::Mention> mentions{{weth, "$WETH"}, {aiDemoAddress, "$AI"}};
  acceptDEX(m, DEXInput::addresses(mentions));
  EXPECT_EQ(std::get<DEXStage::Selection>(m.dex->stage.get()->value).mentions, mentions);
  m.dex->query = "typed";
  // A profile is handed to the scanner: the typed text and the stage are cleared, the review opens
  // for "@alice" and the app switches page.
  acceptDEX(m, DEXInput::profile("alice"));
  EXPECT_FALSE(m.dex->stage.get());
  EXPECT_EQ(m.dex->query.get(), QString());
  EXPECT_EQ(f.app.reviews, QStringList{"@alice"});
  EXPECT_EQ(f.app.pages, QList<Page>{Page::scanner});
  for (const DEXInput& refused :
       {DEXInput::post("i", id19), DEXInput::post("alice", "1"), DEXInput::post("@alice", id19)}) {
    // Consent is given here, so it is the handle or the id that stops the read: the handle "i", an
    // id that is too short, and a handle with its @.
    acceptDEX(m, refused, true);
    EXPECT_FALSE(m.dex->stage.get());
  }
  EXPECT_TRUE(f.app.postsRead.isEmpty());
}

TEST(DEXFlow, APostIsReadOnlyWithConsent) {
  Fixture f;
  Model& m = *f.m;
  const DEXInput post = DEXInput::post("alice", id19);
  // Without consent and with the setting off, the request for consent is shown as a failure and
  // the reader is not called.
  acceptDEX(m, post);
  EXPECT_EQ(f.failureText(), QStringLiteral("Send this public post ID to FxTwitter once to look for token addresses. "
                                            "This leaves the scanner setting off."));
  EXPECT_TRUE(f.app.postsRead.isEmpty());
  // The third argument is consent for this one read; freeXOn stays off.
  acceptDEX(m, post, true);
  EXPECT_TRUE(f.loading());
  EXPECT_EQ(m.dex->author.get(), QStringLiteral("alice"));
  EXPECT_EQ(f.app.postsRead, QStringList{id19});
  // "Alice" is accepted for "alice", so authors are compared without regard to case. The address
  // and the $AI beside it count as one token, which is loaded without offering a choice.
  f.answer(postBy("Alice", "new: CA: " + aiDemoAddress + " $AI"));
  EXPECT_FALSE(m.dex->stage.get());
  EXPECT_EQ(m.market->token(), aiDemoAddress);
  // The post is kept as evidence for the token it led to.
  ASSERT_TRUE(m.dex->evidence);
  EXPECT_EQ(m.dex->evidence->author.screen_name, QStringLiteral("Alice"));
}

TEST(DEXFlow, ReadPostsEndInTheirStages) {
  const QString prefix = QStringLiteral("FxTwitter · ");
  // A case sets either entry or error, and that choice decides whether the read is answered or
  // made to fail. A failure of nullopt means that no failure text may appear.
  const struct {
    const char* what;
    std::optional<PublicX::Entry> entry;
    std::exception_ptr error;
    std::optional<QString> failure;
    bool postStage;
  } cases[] = {
      {"no token", postBy("alice", "gm"), nullptr, QString::fromUtf8("No matches · Token format"), false},
      {"several", postBy("alice", "$AI and $WETH"), nullptr, std::nullopt, true},
      {"another author", postBy("bob", "$AI"), nullptr, prefix + "Unavailable", false},
      {"read failed", std::nullopt, std::make_exception_ptr(PublicX::Problem::http(404)),
       prefix + QString::fromUtf8("Unavailable · HTTP 404"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh fixture for each case, so no stage or waiting read carries over.
    Fixture f;
    // The setting gives standing consent, so acceptDEX needs no third argument.
    f.app.freeXOn = true;
    acceptDEX(*f.m, DEXInput::post("alice", id19));
    ASSERT_TRUE(f.loading());
    // Bob's post does mention $AI, but it is refused because the link named alice.
    c.entry ? f.answer(*c.entry) : f.fail(c.error);
    EXPECT_EQ(f.failureText(), c.failure);
    if (c.postStage) {
      const auto& p = std::get<DEXStage::Post>(f.m->dex->stage.get()->value);
      EXPECT_EQ(p.handle, QStringLiteral("alice"));
      // The tickers keep the order in which the post mentions them.
      EXPECT_EQ(p.values, (QStringList{"$AI", "$WETH"}));
    }
  }
}

TEST(DEXFlow, APostReadAfterTheConsentWasWithdrawnEndsWithTheConsentText) {
  Fixture f;
  f.app.freeXOn = true;
  acceptDEX(*f.m, DEXInput::post("alice", id19));
  // Consent is checked again when the answer arrives, not just before the read. The post is then
  // dropped and leaves no evidence.
  f.app.freeXOn = false;
  f.answer(postBy("alice", "$AI"));
  EXPECT_EQ(f.failureText(), QStringLiteral("Send this public post ID to FxTwitter once to look for token addresses. "
                                            "This leaves the scanner setting off."));
  EXPECT_FALSE(f.m->dex->evidence);
}

TEST(DEXFlow, LateAnswersOfAbandonedWorkChangeNothing) {
  Fixture f;
  f.app.freeXOn = true;
  acceptDEX(*f.m, DEXInput::post("alice", id19));
  // Starting other work abandons the read, and the answer that follows must not replace this
  // selection.
  acceptDEX(*f.m, DEXInput::addresses({{weth, "$WETH"}, {aiDemoAddress, "$AI"}}));
  f.answer(postBy("alice", "$AI"));
  EXPECT_TRUE(std::holds_alternative<DEXStage::Selection>(f.m->dex->stage.get()->value));
  EXPECT_FALSE(f.m->dex->evidence);

  // A cancelled task whose answer is already in: the identity check drops it too.
  acceptDEX(*f.m, DEXInput::post("alice", id19));
  // Changes the id by hand and leaves the task running, so only the id comparison can reject the
  // answer. The stage stays Loading because nothing else ends it.
  f.m->dex->lookupID = QUuid::createUuid();
  f.answer(postBy("alice", "$AI"));
  EXPECT_TRUE(f.loading());

  // The model is gone: the task neither keeps it nor touches it.
  acceptDEX(*f.m, DEXInput::post("alice", id19));
  f.m.reset();
  // There is no state left to check: the step passes if resuming the read does not touch the
  // destroyed Model.
  f.answer(postBy("alice", "$AI"));
}

TEST(DEXFlow, PastesFillTheEntryOrAccept) {
  Fixture f;
  Model& m = *f.m;
  acceptPastedDEX(m, std::nullopt);
  EXPECT_EQ(m.dex->error.get(), QStringLiteral("Enter a full 0x address, $ticker or supported link."));
  EXPECT_FALSE(m.dex->stage.get());
  // A pasted profile link only fills the entry and explains itself; no review opens until the user
  // submits. Submitting the same link below does open it.
  acceptPastedDEX(m, DEXInput::selection(u"https://x.com/alice"));
  EXPECT_EQ(m.dex->query.get(), QStringLiteral("@alice"));
  EXPECT_EQ(m.dex->error.get(), QStringLiteral("Open this profile in X Scanner to check its history."));
  EXPECT_TRUE(f.app.reviews.isEmpty());
  m.dex->query = QStringLiteral("https://x.com/alice");
  submitDEX(m);
  EXPECT_EQ(f.app.reviews, QStringList{"@alice"});
  // A pasted token is looked up at once, without a submit.
  acceptPastedDEX(m, DEXInput::token(aiDemoAddress));
  EXPECT_EQ(m.market->token(), aiDemoAddress);
}

TEST(DEXFlow, EnableXContractsTurnsHoverOffAndAsksForAccess) {
  // The Model must not be in test mode here, because enableXContracts changes nothing in a test
  // Model, as the second half shows.
  Fixture f(false);
  Model& m = *f.m;
  f.app.trusted = false;
  m.hoverDEX = true;
  enableXContracts(m);
  EXPECT_FALSE(m.hoverDEX.get());
  EXPECT_TRUE(m.xContracts.get());
  EXPECT_EQ(f.app.pickerStops, 1);
  EXPECT_EQ(f.app.accessibilityRequests, 1);
  f.app.trusted = true;
  // With access already granted, a repeated call does not ask for it again.
  enableXContracts(m);
  EXPECT_EQ(f.app.accessibilityRequests, 1);

  Fixture test;
  test.m->hoverDEX = true;
  enableXContracts(*test.m);
  EXPECT_FALSE(test.m->xContracts.get());
  EXPECT_TRUE(test.m->hoverDEX.get());
}

TEST(DEXFlow, PreviewProposesWithoutLoading) {
  Fixture f;
  // Gives the page a shown token first, so the checks can see the preview remove it from both the
  // target and the market.
  lookup(*f.m, aiDemoAddress);
  previewAsset(*f.m, "$AI");
  EXPECT_EQ(f.m->proposedAsset.get(), QStringLiteral("$AI"));
  EXPECT_FALSE(f.m->dex->target.get());
  EXPECT_EQ(f.m->market->token(), QString());
  EXPECT_TRUE(f.server.requests().empty());
}

TEST(TokenLinks, BrowserAssetReadsTheAppsOwnURLs) {
  const QString mixed = QStringLiteral("0x2E8c31162b855a2ffa90f6f8634643ad6f111e18");
  const struct {
    QString url;
    std::optional<QString> value;
  } cases[] = {
      {"veltrax://dex/ticker/weth", QStringLiteral("$WETH")},
      {"veltrax://dex/ticker/ABCDEFGHIJKLMNOPQ", std::nullopt},
      {"veltrax://dex/ticker/WE-TH", std::nullopt},
      {"veltrax://dex/ticker/", std::nullopt},
      {"veltrax://dex/ticker/0x2E8c31162b855a2ffa90f6f8634643ad6f111e18", std::nullopt},
      {"veltrax://dex/token/" + mixed, mixed},
      {"veltrax://dex/token/" + mixed.left(41), std::nullopt},
      {"veltrax://dex/token/" + mixed + "0", std::nullopt},
      {"veltrax://dex/token/" + mixed + "/", std::nullopt},
      {"veltrax://dex/token/$WETH", std::nullopt},
      {"veltrax://dex/ticker/WETH%20", std::nullopt},
      {"veltrax://dex/ticker/WETH" + QString(90 - 25, u'A'), std::nullopt},
      {"VELTRAX://dex/ticker/WETH", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(browserAsset(c.url), c.value) << c.url;
  // The two link builders differ: fomoAddress trims white space and accepts the zero address,
  // while insightXAddress refuses both. Each writes the address in lower case.
  EXPECT_EQ(fomoAddress(u' ' + mixed + u'\n'), QUrl("https://fomo.family/tokens/robinhood/" + mixed.toLower()));
  EXPECT_EQ(fomoAddress(QStringLiteral("0x") + QString(40, u'0')),
            QUrl("https://fomo.family/tokens/robinhood/0x" + QString(40, u'0')));
  EXPECT_EQ(fomoAddress("$WETH"), std::nullopt);
  EXPECT_EQ(insightXAddress(mixed), QUrl("https://app.insightx.network/atlas/robinhood/" + mixed.toLower()));
  EXPECT_EQ(insightXAddress(u' ' + mixed), std::nullopt);
  EXPECT_EQ(insightXAddress(QStringLiteral("0x") + QString(40, u'0')), std::nullopt);
}

}  // namespace
