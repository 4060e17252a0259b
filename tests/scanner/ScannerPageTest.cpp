// The scanner page's decisions on a real scanner (memory store, fake clock, fields set directly):
// the page's modes and slots, the scroll rules, tabs, header and search, where typed and dropped
// input goes, the drop box, the start page, the settings rows, the key and credits, projects,
// ticker buttons and the pasted-text check; and the example profile and the visible-posts switch.
#include "ScannerDoubles.h"
#include "model/DEXValue.h"
#include "model/Model.h"
#include "model/ProfileEdge.h"
#include "model/WebHosts.h"
#include "platform/Translation.h"
#include "scanner/ScannerPage.h"
#include "support/FeatureParts.h"
#include "support/QtPrinters.h"
#include "support/ScopedLocale.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

using namespace ScannerPage;
using M = Member;

// Puts the rig's scanner inside a full Model, both on the same store, clock and app double, so a
// test can act on one and see the result on the other. r is declared first because s, m and app
// are set up from it; it is also destroyed last, after the Model that uses its parts.
struct Page {
  ScannerRig r;
  ScannerModel& s = *r.s;
  std::unique_ptr<Model> m =
      std::make_unique<Model>(true, ModelParts{r.store, r.clock, r.app, r.s, idleMarket(), idleLookup()});
  FakeAppActions& app = r.app;
};

// json is a bare member such as "posts":[] without braces. page wraps it into a reply for alice,
// and decode is given the same handle, so the tests get a report built by the real decoder and not
// by hand.
XResult report(const char* json, XReport kind) {
  return XResult::decode(page("alice", json), "alice", kind);
}

TEST(ScannerPage, ModesAndTheReportViewsSlots) {
  {
    Page p;  // start
    EXPECT_EQ(frame(p.s), (Frame{true, false, Mode::start, {M::topMentions, M::scannerStart}}));
    // setup wins over an open profile: with alice set, the page still turns to the settings.
    p.s.setup = true;
    p.s.handle = QStringLiteral("alice");
    EXPECT_EQ(frame(p.s), (Frame{false, false, Mode::settings, {M::scannerControls, M::credentials, M::readerSetup}}));
  }
  {
    Page p;  // profile review
    p.s.robinActive = true;
    p.s.handle = QStringLiteral("alice");
    // On the names tab the history panel stands alone. The robin panel joins once the tokens tab
    // is selected and robinEnabled is set, and an issue adds the posts preview below it instead of
    // replacing it.
    p.s.selected = XReport::names;
    EXPECT_EQ(frame(p.s).content, (QList<M>{M::savedHistoryPanel}));
    p.s.selected = XReport::tokens;
    p.s.robinEnabled = true;
    EXPECT_EQ(frame(p.s).content, (QList<M>{M::savedHistoryPanel, M::robinPanel}));
    p.s.robinIssue = QStringLiteral("Unavailable");
    EXPECT_EQ(frame(p.s).content, (QList<M>{M::savedHistoryPanel, M::robinPanel, M::savedPostsPreview}));
  }
  {
    Page p;  // KOL tab without calls, nothing stored, no key
    p.s.handle = QStringLiteral("alice");
    p.s.input = QStringLiteral("@ALICE");  // differs in case only: no handle line
    // The switch stays on for the whole block, yet the top card is listed on the KOL tab and not
    // on the names tab below.
    p.s.topEnabled = true;
    const Frame f = frame(p.s);
    EXPECT_TRUE(f.tabs);
    EXPECT_EQ(f.content, (QList<M>{M::topMentions, M::topCard, M::readerActions, M::projectStrip, M::divider,
                                   M::localAddresses, M::sampleButton}));
    p.s.input = QStringLiteral("https://x.com/alice");
    // The field's text is compared with the handle, apart from the @ and the case. A link to alice
    // is therefore not equal to alice, and the handle line appears, although ready would accept
    // the same link.
    EXPECT_EQ(frame(p.s).content.mid(1, 1), QList<M>{M::handleLine});
    // Another tab: the selected panel in slot 5, the strip after the divider.
    p.s.selected = XReport::names;
    p.s.key = QStringLiteral("k-1");
    EXPECT_EQ(frame(p.s).content, (QList<M>{M::topMentions, M::handleLine, M::readerActions, M::selectedPanel,
                                            M::divider, M::projectStrip, M::localAddresses}));
  }
  {
    Page p;  // the demo: banner, the selected panel in slot 2 with calls, else 5
    p.s.example();
    const QList<M> demo = frame(p.s).content;
    EXPECT_EQ(demo.first(), M::topMentions);
    EXPECT_EQ(demo.mid(1), (QList<M>{M::demoBanner, M::selectedPanel}));
    // Confirms which case was tested: without calls the selected panel would belong in slot 5.
    EXPECT_FALSE(p.s.calls->isEmpty());
  }
}

TEST(ScannerPage, ScrollRulesFireOnChangesOnly) {
  const AssetKey key = *AssetKey::make(QStringLiteral("robinhood"), aiDemoAddress);
  const Watched base{XReport::tokens, "alice", std::nullopt, false, std::nullopt};
  // Copies base and changes one field, so a resulting scroll has a single possible cause.
  auto with = [&](auto change) {
    Watched w = base;
    change(w);
    return w;
  };
  EXPECT_EQ(scroll(base, base), Scroll{});
  EXPECT_TRUE(scroll(base, with([](Watched& w) { w.selected = XReport::names; })).top);
  EXPECT_TRUE(scroll(base, with([](Watched& w) { w.handle = "bob"; })).top);
  EXPECT_TRUE(scroll(base, with([](Watched& w) { w.setup = true; })).top);
  const Watched symbol = with([](Watched& w) { w.mentionSymbol = "WETH"; });
  EXPECT_TRUE(scroll(base, symbol).top);
  EXPECT_EQ(scroll(symbol, base), Scroll{});  // to none: nothing
  const Watched expanded = with([&](Watched& w) { w.expandedToken = key; });
  // An expanded token scrolls to its own key and leaves top false. Closing it again leaves the
  // page where it is.
  EXPECT_EQ(scroll(base, expanded), (Scroll{false, key}));
  EXPECT_EQ(scroll(expanded, base), Scroll{});

  Page p;
  // Loading on appearing needs topEnabled, no recorded issue and no active robin review, so a
  // failed load is not repeated each time the page appears. The issue is cleared again before the
  // last check, which leaves robinActive as the one reason for the refusal.
  EXPECT_FALSE(loadsOnAppear(p.s));
  p.s.topEnabled = true;
  EXPECT_TRUE(loadsOnAppear(p.s));
  p.s.topIssue = QStringLiteral("Unavailable");
  EXPECT_FALSE(loadsOnAppear(p.s));
  p.s.topIssue = std::nullopt;
  p.s.robinActive = true;
  EXPECT_FALSE(loadsOnAppear(p.s));
}

TEST(ScannerPage, HeaderSearchAndTabs) {
  Page p;
  EXPECT_EQ(header(p.s), (Header{"X Scanner", false}));
  p.s.setup = true;
  EXPECT_EQ(header(p.s), (Header{"Scanner settings", true}));

  // Clearing is offered as soon as the field holds text, even if that is just white space.
  // Submitting needs something left after trimming.
  for (const auto& [input, clear, submit] :
       {std::tuple{"", false, false}, {"  \n", true, false}, {" @alice ", true, true}}) {
    p.s.input = QString::fromUtf8(input);
    EXPECT_EQ(search(p.s), (Search{clear, submit})) << input;
  }

  p.s.setup = true;
  p.s.handle = QStringLiteral("alice");
  // The tabs get different states: tokens has no report and shows a dash, names is pending and
  // shows an ellipsis, and deleted has a report without posts, which is a known 0.
  p.s.pending = {XReport::names};
  p.s.reports = {{XReport::deleted, report(R"("posts":[])", XReport::deleted)}};
  p.s.selected = XReport::account;
  QList<Tab> t = tabs(p.s);
  ASSERT_EQ(t.size(), 4);
  EXPECT_EQ(t[0], (Tab{XReport::tokens, "dollarsign.circle", "–", "KOL", false}));
  EXPECT_EQ(t[1].count, "…");
  EXPECT_EQ(t[2].count, "0");
  EXPECT_EQ(t[2].title, "Deleted posts");
  EXPECT_EQ(t[3].title, "Post addresses");
  for (const Tab& tab : t) EXPECT_FALSE(tab.selected);  // the profile has no tab
  // The robin review reuses the same tabs: the third is now titled Post IDs, and the addresses
  // tab, which has no count yet, shows the ellipsis while the history loads.
  p.s.robinActive = true;
  p.s.edgeLoading = true;
  p.s.edgeExpanded = QStringLiteral("names");
  t = tabs(p.s);
  EXPECT_EQ(t[2].title, "Post IDs");
  EXPECT_EQ(t[2].count, "0");  // a known count shows while the history loads
  EXPECT_EQ(t[3].count, "…");
  // A tap does more than select: it also leaves the settings and closes the expanded history
  // section, both of which were set above.
  tapTab(p.s, XReport::addresses);
  EXPECT_EQ(p.s.selected.get(), XReport::addresses);
  EXPECT_FALSE(p.s.setup.get());
  EXPECT_FALSE(p.s.edgeExpanded.get());
  EXPECT_TRUE(tabs(p.s)[3].selected);
}

TEST(ScannerPage, TypedTokensOpenTheDEXPageAndTheRestGoesToTheScanner) {
  const QString address = QStringLiteral("0x0bd7d308f8e1639fab988df18a8011f41eacad73");
  // A ticker and a full address leave for the DEX page. Text that is neither a handle nor a token,
  // such as the third row, stays with the scanner instead of opening a page.
  const struct {
    QString typed;
    std::optional<DEXInput> dex;  // none: to the review, trimmed
  } cases[] = {
      {QStringLiteral("  @alice  "), std::nullopt},
      {QStringLiteral("https://x.com/alice/status/1790000000000000001"), std::nullopt},
      {QStringLiteral("not a handle!"), std::nullopt},
      {QStringLiteral(" $WETH "), DEXInput::token("$WETH")},
      {address, DEXInput::token(address)},
  };
  for (const auto& c : cases) {
    Page p;
    // Switched on for the post link in the second row; the drop test below shows a post going to
    // the DEX page when this is off.
    p.s.freeX = true;
    p.s.input = c.typed;
    submitEntry(*p.m);
    if (c.dex) {
      ASSERT_EQ(p.app.accepted.size(), 1) << c.typed.toStdString();
      EXPECT_EQ(p.app.accepted[0].first, c.dex);
      EXPECT_FALSE(p.app.accepted[0].second);
      // ::Page is the app's page type, while plain Page is the fixture of this file.
      EXPECT_EQ(p.app.pages, QList<::Page>{::Page::dex});
      EXPECT_EQ(p.s.handle.get(), QString());
      // The field keeps the text untrimmed, and no profile is opened beside the DEX page.
      EXPECT_EQ(p.s.input.get(), c.typed);
    } else {
      // These rows check just that nothing went to the app; the profile opened for @alice is
      // checked after the loop.
      EXPECT_TRUE(p.app.accepted.isEmpty()) << c.typed.toStdString();
      EXPECT_TRUE(p.app.pages.isEmpty());
    }
  }
  Page p;
  p.s.input = QStringLiteral("  @alice  ");
  submitEntry(*p.m);
  EXPECT_EQ(p.s.handle.get(), QStringLiteral("alice"));
  // Blank input does nothing, so the profile that is already open stays open.
  p.s.input = QStringLiteral("   ");
  submitEntry(*p.m);  // nothing
  EXPECT_EQ(p.s.handle.get(), QStringLiteral("alice"));
}

TEST(ScannerPage, DroppedInputIsRouted) {
  // The same post is dropped three times. With freeX and no automatic reports it opens the
  // author's review; without freeX it goes to the DEX page, and automatic reports send it there
  // even with freeX on.
  const auto post = DEXInput::post("alice", "1790000000000000001");
  const struct {
    std::optional<DEXInput> input;
    bool freeX, automatic;
    bool dex;        // acceptDEX, then the DEX page
    QString review;  // else the scanner's handle afterwards
  } cases[] = {
      {DEXInput::profile("alice"), false, false, false, "alice"},
      {post, true, false, false, "alice"},
      {post, false, false, true, ""},
      {post, true, true, true, ""},
      {DEXInput::token("$WETH"), true, false, true, ""},
      {DEXInput::addresses({{aiDemoAddress, "$AI"}}), false, false, true, ""},
  };
  for (const auto& c : cases) {
    Page p;
    p.s.freeX = c.freeX;
    // The key has to be set before automaticReports, because a key change turns automatic reports
    // off.
    p.s.key = QStringLiteral("k-1");
    p.s.automaticReports = c.automatic;
    // Runs at the moment the page opens, which is how the order is checked: by then the input must
    // have been accepted. Rows that stay in the scanner do not reach it.
    p.app.onOpenPage = [&](::Page) { EXPECT_EQ(p.app.accepted.size(), 1); };  // the input first
    acceptScannerItem(*p.m, c.input);
    EXPECT_EQ(p.app.accepted.size(), c.dex ? 1 : 0);
    if (c.dex) {
      EXPECT_EQ(p.app.accepted[0], std::pair(c.input, false));
    }
    EXPECT_EQ(p.app.pages, c.dex ? QList<::Page>{::Page::dex} : QList<::Page>{});
    // review is empty in the DEX rows, so this also checks that no profile was opened there.
    EXPECT_EQ(p.s.handle.get(), c.review);
  }
  Page p;
  // An item that could not be read arrives as none and is answered with a hint in the status, not
  // with a page.
  acceptScannerItem(*p.m, std::nullopt);
  EXPECT_EQ(p.s.status.get(), QStringLiteral("Drop a public X link, @handle or full contract."));
  EXPECT_TRUE(p.app.pages.isEmpty());
}

// The post link is built on the X host in force, so a post read there is found again.
TEST(ScannerPage, APostLinkFollowsTheXHostSetting) {
  // The hosts are shared by the whole process. The checks here are EXPECT and not ASSERT, so a
  // failed one still reaches the last line, which puts the saved hosts back.
  const WebHosts saved = WebHosts::current();
  WebHosts hosts = saved;
  hosts.x = QStringLiteral("x.example");
  WebHosts::set(hosts);
  EXPECT_EQ(WebHosts::current().postLink("alice", "17"), QStringLiteral("https://x.example/alice/status/17"));
  Page p;
  p.s.freeX = true;
  acceptScannerItem(*p.m, DEXInput::post("alice", "1790000000000000001"));
  EXPECT_EQ(p.s.handle.get(), QStringLiteral("alice"));
  WebHosts::set(saved);
}

TEST(ScannerPage, TheDropBoxAndTheBrowserCard) {
  EXPECT_EQ(dropBox(false),
            (DropBox{"arrow.down.to.line", "Drop an X profile link here", "Drop a contract to open its chart."}));
  EXPECT_EQ(dropBox(true).symbol, "arrow.down.circle.fill");
  EXPECT_EQ(dropBox(true).title, "Release to open");

  Page p;
  p.m->edges = true;
  p.m->followX = true;
  // blockedBrowser is static and outlives a test. It is cleared here so that no earlier value
  // brings up a card, and again at the end for the tests that follow.
  ProfileEdge::blockedBrowser.reset();
  EXPECT_FALSE(browserAccess(*p.m));
  ProfileEdge::blockedBrowser = QStringLiteral("com.google.Chrome");
  std::optional<BrowserAccess> card = browserAccess(*p.m);
  ASSERT_TRUE(card);
  EXPECT_EQ(card->text, "Allow Veltrax to read the active tab URL in Chrome using Linux accessibility.");
  EXPECT_EQ(card->button, "Connect Chrome");
  EXPECT_TRUE(card->enabled);
  pressBrowserAccess(*p.m);
  EXPECT_EQ(p.app.connects, QStringList{"com.google.Chrome"});  // the identifier, not the name
  // While a connection is being made the card stays, with a spinner and a disabled button. A
  // second press is ignored, so connects keeps its one entry.
  p.s.connectingBrowser = true;
  EXPECT_TRUE(browserAccess(*p.m)->spinner);
  EXPECT_FALSE(browserAccess(*p.m)->enabled);
  pressBrowserAccess(*p.m);
  EXPECT_EQ(p.app.connects.size(), 1);
  p.s.connectingBrowser = false;
  // The same button now asks for accessibility instead of connecting: the request count rises to 1
  // and connects stays as it was.
  p.s.needsBrowserSettings = true;
  EXPECT_EQ(browserAccess(*p.m)->button, "Turn on accessibility");
  pressBrowserAccess(*p.m);
  EXPECT_EQ(p.app.accessibilityRequests, 1);
  EXPECT_EQ(p.app.connects.size(), 1);
  // An identifier without a known name falls back to the word Browser in the text.
  ProfileEdge::blockedBrowser = QStringLiteral("org.example.Other");
  EXPECT_TRUE(browserAccess(*p.m)->text.contains(" in Browser "));
  // The browser is still blocked at this point, so it is followX alone that hides the card.
  p.m->followX = false;
  EXPECT_FALSE(browserAccess(*p.m));
  ProfileEdge::blockedBrowser.reset();
}

TEST(ScannerPage, TheStartPage) {
  Page p;
  EXPECT_EQ(start(*p.m), (Start{std::nullopt, std::nullopt, false, true, false, false}));
  p.s.status = QStringLiteral("No matches");
  p.s.publicIssue = QStringLiteral("FxTwitter down");
  p.s.moreExamples = true;
  EXPECT_EQ(start(*p.m), (Start{std::nullopt, "No matches", false, true, true, true}));

  // A post link in the field brings up a post card in place of the start block. The card offers
  // the check of its author once freeX is on, and it keeps the handle's case as typed.
  p.s.input = QStringLiteral("https://x.com/Alice/status/1790000000000000001");
  Start post = start(*p.m);
  ASSERT_TRUE(post.post);
  EXPECT_EQ(post.post->post, (DEXInput::Post{"Alice", "1790000000000000001"}));
  EXPECT_FALSE(post.post->check);
  EXPECT_FALSE(post.startBlock);
  p.s.freeX = true;
  EXPECT_EQ(start(*p.m).post->check, "Check KOL · @Alice");
  // The same order as for dropped input: the post must be accepted before the DEX page opens.
  p.app.onOpenPage = [&](::Page) { EXPECT_EQ(p.app.accepted.size(), 1); };
  openPost(*p.m, post.post->post);
  EXPECT_EQ(p.app.accepted[0], std::pair(std::optional(DEXInput::post("Alice", "1790000000000000001")), false));
  EXPECT_EQ(p.app.pages, QList<::Page>{::Page::dex});

  EXPECT_EQ(projectHandles(), (QStringList{"RobinhoodApp", "Uniswap", "aave"}));
  // Opening a profile resets moreExamples, which was set to true above.
  p.s.scan(QStringLiteral("aave"));
  EXPECT_FALSE(p.s.moreExamples.get());
}

TEST(ScannerPage, SettingsRowsAndTheRightEdgeSwitch) {
  using C = Control;
  Page p;
  p.m->followX = true;
  p.m->edges = false;
  // followX is on but edges is off, so the switch reads as off; turning it on sets the missing
  // edges.
  EXPECT_FALSE(rightEdge(*p.m));
  EXPECT_EQ(controls(*p.m, false).rows, (QList<C>{C::rightEdge, C::divider, C::freeX, C::divider, C::hover}));
  setRightEdge(*p.m, true);
  EXPECT_TRUE(p.m->edges.get());
  EXPECT_TRUE(p.m->followX.get());
  p.s.visibleEnabled = true;
  p.m->hoverDEX = true;
  EXPECT_EQ(controls(*p.m, false).rows,
            (QList<C>{C::rightEdge, C::browsers, C::divider, C::visible, C::divider, C::freeX, C::divider, C::hover}));
  p.s.automationDenied = true;
  p.s.setup = true;
  EXPECT_EQ(controls(*p.m, true).rows, (QList<C>{C::rightEdge, C::browsers, C::automationLink, C::divider, C::visible,
                                                 C::accessHelp, C::divider, C::freeX, C::divider, C::hover}));
  // The key comes first, since changing it would turn automatic reports off again. With both set,
  // the visible and freeX rows and the access help leave the list, although visibleEnabled itself
  // stays true.
  p.s.key = QStringLiteral("k-1");
  p.s.automaticReports = true;
  EXPECT_EQ(controls(*p.m, true).rows, (QList<C>{C::rightEdge, C::browsers, C::automationLink, C::divider, C::hover}));
  // Switching off is not the reverse of switching on: edges stays true and followX goes to false.
  // It also clears automationDenied.
  setRightEdge(*p.m, false);
  EXPECT_TRUE(p.m->edges.get());
  EXPECT_FALSE(p.m->followX.get());
  EXPECT_FALSE(p.s.automationDenied.get());
  EXPECT_TRUE(p.s.visibleEnabled.get());  // the setting keeps its value

  EXPECT_TRUE(semibold(QStringLiteral("sidebar.right")));
  EXPECT_FALSE(semibold(std::nullopt));
  EXPECT_EQ(visibleTitle(), "Visible posts · RH → DEX");
  EXPECT_EQ(freeXTitle(), "FxTwitter · Post IDs + Profile");
}

TEST(ScannerPage, KeyAndCredits) {
  Page p;
  // The locale is passed in, so the digit grouping and the date do not depend on the machine that
  // runs the test.
  Credentials c = credentials(p.s, "en");
  EXPECT_EQ(c.action, KeyAction::login);
  EXPECT_FALSE(c.clear);
  EXPECT_FALSE(c.automaticEnabled);
  // The total is the sum of the four rows: 10,844 + 21,687 + 3,615 + 10,844 = 46,990. The
  // profile's own 21,687 is shown separately and is not part of it.
  EXPECT_EQ(c.header, "Credits · ≈ 46,990");
  EXPECT_EQ(c.updated, "12/18/2026");
  EXPECT_EQ(c.rows, (QList<std::pair<QString, QString>>{{"Past handles", "10,844"},
                                                        {"Deleted posts", "21,687"},
                                                        {"Post addresses", "3,615"},
                                                        {"Token mentions", "10,844"}}));
  EXPECT_EQ(c.profileTitle, "Profile · ≈ 21,687");
  EXPECT_EQ(c.batchTitle, "Check · 4 · ≈ 46,990");
  EXPECT_FALSE(c.used);
  {
    ScopedLocale german("de_DE.UTF-8");
    // A machine without this locale skips the check instead of failing. The number is the same,
    // with a point as the group separator.
    if (german.ok) {
      EXPECT_EQ(credentials(p.s, userLocale()).header, "Credits · ≈ 46.990");
    }
  }

  // The action follows the rules of validKey: outer white space is trimmed, inner space or tab is
  // refused, and 512 characters is the limit. A refused key gets no action at all, while the empty
  // one above offered the login.
  const struct {
    QString key;
    KeyAction action;
  } keys[] = {{"  k-123\n", KeyAction::check},
              {"k 123", KeyAction::none},
              {"k\t123", KeyAction::none},
              {QString(513, u'k'), KeyAction::none},
              {QString(512, u'k'), KeyAction::check}};
  for (const auto& k : keys) {
    p.s.key = k.key;
    EXPECT_EQ(credentials(p.s, "en").action, k.action) << k.key.size();
  }
  p.s.key = QStringLiteral("  k-123\n");
  // Holding the reply keeps the request open, so the test can look at the state in between, where
  // progress shows and both the check and automatic reports are disabled.
  p.r.transport->hold = true;
  p.s.reloadRates();
  ASSERT_EQ(p.r.transport->open().size(), 1u);
  EXPECT_EQ(findHeader(p.r.transport->open()[0].request.credentials, "x-dex-data-key"), "k-123");  // sent trimmed
  EXPECT_EQ(p.s.key.get(), QStringLiteral("  k-123\n"));                                           // shown as typed
  c = credentials(p.s, "en");
  EXPECT_TRUE(c.progress);
  EXPECT_FALSE(c.checkEnabled);
  EXPECT_FALSE(c.automaticEnabled);
  // Answers the held request, so the reload ends here in a failure: the status code goes into the
  // message and the key is not marked verified.
  p.r.transport->open()[0].held->answer(reply(401));
  c = credentials(p.s, "en");
  EXPECT_EQ(c.rateError, "Unavailable · HTTP 401");
  EXPECT_FALSE(c.verified);

  // A missing rate counts as 0 instead of failing: 46,990 - 21,687 = 25,303. Removing the account
  // rate changes the profile's title alone, since it is outside the sum.
  p.s.rates.modify([](ArchivePricing& r) {
    r.rates.remove(XReport::deleted);
    r.rates.remove(XReport::account);
  });
  // A confirmed cost of 0 gives a line of its own, unlike none, which gave no line at the start of
  // the test.
  p.s.confirmedCost = 0;
  c = credentials(p.s, "en");
  EXPECT_EQ(c.rows[1].second, "0");
  EXPECT_EQ(c.header, "Credits · ≈ 25,303");
  EXPECT_EQ(c.profileTitle, "Profile · ≈ 0");
  EXPECT_EQ(c.used, "Used · 0");

  // The report row: only for an open profile outside the demo, enabled when the model is ready.
  EXPECT_FALSE(c.reportRow);
  // Replies are no longer held, so the scan is not left pending, which would keep the reports
  // disabled.
  p.r.transport->hold = false;
  p.s.scan(QStringLiteral("alice"));
  c = credentials(p.s, "en");
  EXPECT_TRUE(c.reportRow);
  EXPECT_TRUE(c.reportsEnabled);
  // The field now names somebody other than the open profile, so the model is not ready. The old
  // text is put back before the fetch.
  p.s.input = QStringLiteral("@bob");
  EXPECT_FALSE(credentials(p.s, "en").reportsEnabled);
  p.s.input = QStringLiteral("@alice");
  p.s.setup = true;
  // With the reply held, the switch to the profile and the exit from the settings are seen to
  // happen at once and not after the answer.
  p.r.transport->hold = true;
  fetchProfile(p.s);
  EXPECT_EQ(p.s.selected.get(), XReport::account);
  EXPECT_FALSE(p.s.setup.get());
}

TEST(ScannerPage, ProjectStripAndTickerButtons) {
  Page p;
  EXPECT_EQ(projectStrip(p.s, "en"), ProjectStrip{});
  // There are no projects yet, but a status is set, and that is enough for the checking line.
  p.s.status = QStringLiteral("…");
  EXPECT_EQ(projectStrip(p.s, "en").checking, "DefiLlama · Checking…");
  auto project = [](const char* name, const char* symbol, const char* address, std::optional<double> tvl,
                    const char* category = nullptr) {
    // A null pointer leaves its field unset. The texts are copied into the project, so the toUtf8
    // temporaries passed below have to live just as long as the call.
    XProject x;
    if (name) x.name = QString::fromUtf8(name);
    if (symbol) x.symbol = QString::fromUtf8(symbol);
    if (address) x.address = QString::fromUtf8(address);
    if (category) x.category = QString::fromUtf8(category);
    x.tvl = tvl;
    return x;
  };
  const QString a = QStringLiteral("0x") + QString(40, u'a'), b = QStringLiteral("0x") + QString(40, u'b');
  // The projects differ in what they lack. A TVL of 0 falls back to the category, -5 without a
  // category to an empty text, and a missing name to a dash. uni and UNI give one ticker, 123 and
  // a-b give none. The repeated address is listed once; the one with the 0X prefix and the one
  // with 39 digits are dropped.
  p.s.projects = {project("One", "uni", a.toUtf8(), 1234567), project(nullptr, "UNI", a.toUtf8(), 0, "Dexes"),
                  project("Three", "123", ("0X" + QString(40, u'c')).toUtf8(), -5),
                  project("Four", "a-b", b.toUtf8(), std::nullopt),
                  project("Five", "zz", ("0x" + QString(39, u'd')).toUtf8(), 45600)};
  const ProjectStrip strip = projectStrip(p.s, "en");
  // The header counts five projects while the rows stop at three. Tickers and contracts still look
  // past the third: $ZZ comes from the fifth project and b from the fourth.
  EXPECT_TRUE(strip.box);
  EXPECT_EQ(strip.header, "Projects · 5");
  EXPECT_EQ(strip.rows,
            (QList<ProjectRow>{{"One", "TVL · $1.23M", true}, {"—", "Dexes", false}, {"Three", "", false}}));
  EXPECT_EQ(strip.tickers, (QStringList{"$UNI", "$ZZ"}));
  EXPECT_EQ(strip.contracts, (QStringList{a, b}));

  // word has no dollar sign and is not an address, so it gets no button.
  const TickerGrid off = tickerButtons(p.s, {"$WETH", a, "word", "$A_B"});
  EXPECT_EQ(off.minimumWidth, 112);
  EXPECT_EQ(off.items, (QList<TickerButton>{{"$WETH", std::nullopt}, {a, std::nullopt}, {"$A_B", std::nullopt}}));
  // With topEnabled the least width grows from 112 to 146 and $WETH gains the first-mention help.
  // The address and $A_B stay without it, and $WETH loses it again while the example is shown.
  p.s.topEnabled = true;
  const TickerGrid on = tickerButtons(p.s, {"$WETH", a, "$A_B"});
  EXPECT_EQ(on.minimumWidth, 146);
  EXPECT_EQ(on.items[0].kolHelp, "DorEREd · First mention · $WETH");
  EXPECT_FALSE(on.items[1].kolHelp);
  EXPECT_FALSE(on.items[2].kolHelp);
  p.s.showingSample = true;
  EXPECT_FALSE(tickerButtons(p.s, {"$WETH"}).items[0].kolHelp);

  // openToken does two things: it starts the lookup and moves to the DEX page.
  openToken(*p.m, "$WETH");
  EXPECT_EQ(p.app.lookups, QStringList{"$WETH"});
  EXPECT_EQ(p.app.pages, QList<::Page>{::Page::dex});
}

TEST(ScannerPage, AsManyTickerColumnsAsFit) {
  struct Case {
    int width, least, columns;
  };
  const Case cases[] = {
      // The Part's column of a 420-point panel, with DorEREd off and on.
      {376, 112, 3},
      {376, 146, 2},
      // Three columns need three least widths and two gaps.
      {348, 112, 3},
      {347, 112, 2},
      {450, 146, 3},
      {449, 146, 2},
      // Narrower than one column: still one.
      {100, 112, 1},
      {0, 112, 1},
  };
  // Each column takes its least width plus a gap of 6, except that the last needs no gap. The
  // count is therefore (width + 6) / (least + 6), rounded down and at least 1: 348 gives 354 / 118
  // = 3, while 347 gives 353 / 118 and so 2.
  for (const Case& c : cases) EXPECT_EQ(gridColumns(c.width, c.least, 6), c.columns) << c.width << " " << c.least;
}

TEST(ScannerPage, ThePastedTextCheck) {
  Page p;
  EXPECT_EQ(localCheck(p.s), LocalCheck{});
  // Analysing an empty field still counts as an analysis, which tells an untouched check from one
  // that found nothing.
  p.s.analyzeInput();  // Return in the empty field
  LocalCheck c = localCheck(p.s);
  EXPECT_TRUE(c.analysed);
  EXPECT_EQ(c.count, "Post addresses · 0");
  EXPECT_EQ(c.empty, "No matches");
  EXPECT_FALSE(c.check);

  // New text enables the search, and analysing it disables the search again. Both spellings fold
  // into the one tag $AI. With a tag but no address there is no price check to offer.
  p.s.localInput = QStringLiteral("$ai and $AI");
  EXPECT_TRUE(localCheck(p.s).searchEnabled);
  p.s.analyzeInput();
  c = localCheck(p.s);
  EXPECT_FALSE(c.searchEnabled);
  EXPECT_EQ(c.tags, QStringList{"$AI"});
  EXPECT_FALSE(c.empty);
  EXPECT_FALSE(c.check);

  const QString upper = QStringLiteral("0x") + QString(40, u'A');
  // Four candidates give one address. The lower-case copy is the same address again, 41 digits are
  // one too many, and the last has a letter directly before its 0x. The row keeps the spelling
  // that came first.
  p.s.localInput = upper + QStringLiteral(" ") + upper.toLower() + QStringLiteral(" 0x") + QString(41, u'1') +
                   QStringLiteral(" g") + upper;
  p.s.analyzeInput();
  c = localCheck(p.s);
  ASSERT_EQ(c.addresses.size(), 1);
  EXPECT_EQ(c.addresses[0], (AddressRow{upper, std::nullopt, true}));
  EXPECT_EQ(c.check, "Robinhood · USD · Check");
  // The quote is filed under the chain and address that checkLocal prices, and holding the
  // double's answer makes the checking state visible.
  const AssetKey key = *AssetKey::make(QStringLiteral("robinhood"), upper);
  CallQuote quote;
  quote.now = 1.5;
  p.r.prices->quotes.insert(key, quote);
  p.r.prices->hold = true;
  p.s.checkLocal();
  EXPECT_EQ(localCheck(p.s).check, "Robinhood · USD · Checking…");
  EXPECT_FALSE(localCheck(p.s).checkEnabled);
  // The price shows up once the held request is answered, and 1.5 is written with two decimals.
  p.r.prices->heldLatest.back()->answer({{key, quote}});
  EXPECT_EQ(localCheck(p.s).addresses[0].price, "$1.50 · DEX Screener");

  // Thirty cashtags: the first 24 in order go to the buttons.
  QString tags;
  // Padding to two digits gives $T00 to $T29, so the 24th tag in the text is $T23.
  for (int i = 0; i < 30; ++i) tags += QStringLiteral(" $T%1").arg(i, 2, 10, QChar(u'0'));
  p.s.localInput = tags;
  p.s.analyzeInput();
  c = localCheck(p.s);
  ASSERT_EQ(c.tags.size(), 24);
  EXPECT_EQ(c.tags.first(), "$T00");
  EXPECT_EQ(c.tags.last(), "$T23");

  // A text too long to read is not said to hold nothing.
  p.s.localInput = QString(64001, u'x');
  p.s.analyzeInput();
  EXPECT_EQ(localCheck(p.s).empty, "Unavailable");
  p.s.clearLocal();
  EXPECT_FALSE(localCheck(p.s).analysed);
  // Exactly 64,000 characters are still read, so the result is a real No matches; one character
  // more gave Unavailable.
  p.s.localInput = QString(64000, u'x');
  p.s.analyzeInput();
  EXPECT_EQ(localCheck(p.s).empty, "No matches");
  // One digit short of the 40 an address needs, so it does not open.
  EXPECT_FALSE(addressOpens(QStringLiteral("0x") + QString(39, u'a')));
}

TEST(ScannerExample, FillsTheReportsOnceFromOneClockReading) {
  Page p;
  // Another profile is scanned first, so the checks also show that the example replaces it. The
  // transport's calls are cleared afterwards, which leaves the example's own requests to be
  // counted.
  p.s.scan(QStringLiteral("bob"));
  p.r.transport->calls.clear();
  // Has to equal the time on the rig's clock. The post lies two hours before it at 1,799,992,800,
  // the deleted post 600 seconds after that one, and the past handle was last seen a day before
  // the post.
  const double now = 1'800'000'000;
  // Run twice because the list sizes of 1 and 2 below would grow if the second run added to the
  // first.
  for (int run = 0; run < 2; ++run) p.s.example();
  EXPECT_TRUE(p.r.transport->calls.empty());  // nothing asked of the archive
  EXPECT_EQ(p.s.handle.get(), QStringLiteral("Demo"));
  EXPECT_EQ(p.s.input.get(), QStringLiteral("@Demo"));
  EXPECT_TRUE(p.s.showingSample.get());
  EXPECT_EQ(p.s.selected.get(), XReport::tokens);
  EXPECT_FALSE(p.s.reports->contains(XReport::account));
  for (XReport kind : ScannerModel::summaryTypes) EXPECT_TRUE(p.s.reports->contains(kind));
  const QList<XResult::Post> deleted = *p.s.reports->value(XReport::deleted).posts;
  ASSERT_EQ(deleted.size(), 1);
  EXPECT_EQ(deleted[0].id, "2");
  EXPECT_TRUE(deleted[0].text->contains(" · #ad · $AI · "));
  EXPECT_EQ(deleted[0].postedAt, now - 7200 + 600);
  // The deleted post is kept out of posts, although a mention still points to its id 2.
  ASSERT_EQ(p.s.posts().size(), 1);
  EXPECT_EQ(p.s.posts()[0].postedAt, now - 7200);
  ASSERT_EQ(p.s.mentions().size(), 2);
  EXPECT_EQ(p.s.mentions()[1].postId, "2");
  EXPECT_EQ(p.s.mentions()[0].chain, "ROBINHOOD");
  ASSERT_EQ(p.s.names().size(), 1);
  EXPECT_EQ(p.s.names()[0].lastSeenAt, now - 7200 - 86400);
  EXPECT_EQ(p.s.hits->size(), 1);
  EXPECT_FALSE(p.s.calls->isEmpty());
  ASSERT_FALSE(p.r.prices->latestCalls.empty());  // the token is priced as for any profile
}

// A table that renders "Demo" as "Probe" and nothing else.
class OneWord final : public QTranslator {
public:
  // A null QString tells Qt that this table has no entry, and the source text is then used.
  QString translate(const char*, const char* source, const char*, int) const override {
    return QByteArray(source) == "Demo" ? QStringLiteral("Probe") : QString();
  }
  // A QTranslator without a loaded file counts as empty; this one has its entry in code and so has
  // to say otherwise.
  bool isEmpty() const override { return false; }
};

TEST(ScannerExample, TheTranslatedDemoStandsInPostTextsOnly) {
  Page p;
  OneWord table;
  // The application does not own the table, which lives on the stack, so it is removed right after
  // use. Since the checks run after the removal, they also show that the text is translated when
  // the example is built and not when it is read.
  QCoreApplication::installTranslator(&table);
  p.s.example();
  QCoreApplication::removeTranslator(&table);
  EXPECT_EQ(p.s.handle.get(), QStringLiteral("Demo"));
  EXPECT_EQ(p.s.input.get(), QStringLiteral("@Demo"));
  EXPECT_TRUE(p.s.posts()[0].text->startsWith("Probe · $AI · "));
}

TEST(ScannerModel, TurningVisiblePostsOffStopsTheReadAndStoresTheSetting) {
  Page p;
  // The assignment itself writes the setting to the store; there is no separate save.
  p.s.visibleEnabled = true;
  EXPECT_EQ(p.r.store.boolean("scanVisibleX"), true);
  p.s.handle = QStringLiteral("alice");
  p.s.reports = {{XReport::addresses, report(R"("posts":[])", XReport::addresses)}};
  p.s.visiblePending = true;
  p.s.visibleEnabled = false;
  EXPECT_EQ(p.r.store.boolean("scanVisibleX"), false);
  EXPECT_FALSE(p.s.visiblePending.get());
  EXPECT_FALSE(p.s.reports->isEmpty());  // no count set: the reports stay
  // With a count set, turning the switch off clears the reports and the count as well. It has to
  // be turned on first, because the step above left it off.
  p.s.visiblePostCount = 3;
  p.s.visibleEnabled = true;
  p.s.visibleEnabled = false;
  EXPECT_TRUE(p.s.reports->isEmpty());
  EXPECT_FALSE(p.s.visiblePostCount.get());
}

}  // namespace
