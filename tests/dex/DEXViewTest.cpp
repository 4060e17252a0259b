// The DEX page frame in the panel, its lookup results and its action rows, on the model's
// doubles: which state shows, what each control hands back to the model.
#include "dex/DEXActions.h"
#include "dex/DEXArtworkCache.h"
#include "dex/DEXEntry.h"
#include "dex/DEXFlow.h"
#include "dex/DEXLookup.h"
#include "dex/DEXResults.h"
#include "dex/DEXView.h"
#include "dex/Market.h"
#include "dex/TokenChart.h"
#include "dex/TokenPages.h"
#include "model/ModelFixture.h"
#include "support/QtPrinters.h"
#include "support/ScopedLocale.h"
#include "support/ScrollBars.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Both constants are the same address, in lower case and in mixed case. Tests put in the mixed
// form and expect the lower-case one wherever a token is identified.
const QString weth = QStringLiteral("0x0bd7d308f8e1639fab988df18a8011f41eacad73");
const QString mixed = QStringLiteral("0x0BD7D308F8E1639FAB988DF18A8011F41EACAD73");

// Hidden widgets are passed over because pages that are not showing may still hold a button with
// the same text. The accessible name is compared too, for controls that draw their text some other
// way.
QAbstractButton* button(QWidget& root, const QString& text) {
  for (QAbstractButton* b : root.findChildren<QAbstractButton*>())
    if (b->isVisible() && (b->text() == text || b->accessibleName() == text)) return b;
  return nullptr;
}

QStringList visibleTexts(QWidget& root) {
  QStringList out;
  for (QLabel* l : root.findChildren<QLabel*>())
    if (l->isVisible()) out << l->text();
  return out;
}

// A model of doubles whose opened pages are recorded, and the DEX page on it at the width the
// panel gives it, its links recorded. The panel draws its page after each change; `settle` does.
struct DEXFixture {
  // The order of members matters: opened refers into f and needs it built first, and view comes
  // last so that it is destroyed before the model it shows.
  ModelFixture f;
  Model* m = nullptr;
  QList<::Page>& opened = f.app.pages;  // every page the app was asked for
  QList<QUrl> links;
  std::unique_ptr<DEXView> view;

  Model& model() {
    m = &f.make();
    // The app double only records a page request, so this hook writes the page back to the model.
    // It captures this, so the fixture must stay where it is while the model is in use.
    f.app.onOpenPage = [this](::Page p) { m->page = p; };
    return *m;
  }
  void settle() {
    // Pending events run before the render, so that it draws the state they leave behind.
    QCoreApplication::processEvents();
    if (view) view->render();
    // Widgets added to a shown page show on the next turn of the loop.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
};

// This fixture hides the global Page inside the namespace, which is why the app's page values are
// written ::Page throughout.
struct Page : ::testing::Test {
  DEXFixture p;
  OfflineHttpClient offline;
  DEXArtworkCache cache{offline, p.f.clock};
  DEXView* view = nullptr;

  Model& show() {
    Model& m = p.model();
    p.view = std::make_unique<DEXView>(
        m, [this](const QUrl& url) { p.links << url; }, cache);
    view = p.view.get();
    view->resize(388, 640);
    view->show();
    // The model is put on the DEX page before the first settle, so the first render already sees
    // it there.
    m.page = ::Page::dex;
    p.settle();
    return m;
  }
};

TEST(DEXView, StatesInOrderOfPrecedence) {
  DEXFixture p;
  Model& m = p.model();
  // Each step below adds a value without clearing the earlier ones, so every result shows that the
  // new state wins over those before it: results over offer, offer over token, token over entry.
  EXPECT_EQ(DEXView::state(m), DEXView::State::entry);
  m.dex->target = QUrl("https://dexscreener.com/search?q=WETH");
  EXPECT_EQ(DEXView::state(m), DEXView::State::token);
  m.proposedAsset = QStringLiteral("$WETH");
  EXPECT_EQ(DEXView::state(m), DEXView::State::offer);
  m.dex->stage = DEXStage{DEXStage::Selection{}};
  EXPECT_EQ(DEXView::state(m), DEXView::State::results);

  // An address has 42 characters and is split into lines of 22 and 20. It also gets the smaller
  // size, 16 instead of the 22 of a ticker.
  EXPECT_EQ(DEXView::offer(weth).text, weth.left(22) + u'\n' + weth.right(20));
  EXPECT_EQ(DEXView::offer(weth).size, 16);
  EXPECT_EQ(DEXView::offer(QStringLiteral("$WETH")).text, QStringLiteral("$WETH"));
  EXPECT_EQ(DEXView::offer(QStringLiteral("$WETH")).size, 22);

  m.dex->query = mixed;
  // The address comes from the query and is brought to lower case. A ticker gives none, and the
  // page then has no token to draw a card for.
  EXPECT_EQ(DEXView::address(m), weth);
  m.dex->query = QStringLiteral("$WETH");
  EXPECT_EQ(DEXView::address(m), std::nullopt);
}

TEST_F(Page, EveryStateScrollsWithThePanelsSlimBar) {
  Model& m = show();
  EXPECT_EQ(stockScrollBars(*view), "") << "entry";
  // The states are reached in rising precedence, so nothing has to be reset between the checks.
  lookup(m, weth);
  p.settle();
  EXPECT_EQ(stockScrollBars(*view), "") << "token";
  m.proposedAsset = QStringLiteral("$WETH");
  p.settle();
  EXPECT_EQ(stockScrollBars(*view), "") << "offer";
  m.dex->stage = DEXStage{DEXStage::Selection{}};
  p.settle();
  EXPECT_EQ(stockScrollBars(*view), "") << "results";
}

TEST_F(Page, TheTokenStateShowsTheCardForTheLowerCaseAddress) {
  Model& m = show();
  EXPECT_EQ(view->shown(), DEXView::State::entry);
  EXPECT_TRUE(view->findChild<DEXEntry*>()->isVisible());

  lookup(m, mixed);
  p.settle();
  EXPECT_EQ(view->shown(), DEXView::State::token);
  auto* card = view->findChild<TokenChart*>();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->address(), weth);
  EXPECT_TRUE(view->findChild<DEXActions*>());
  EXPECT_FALSE(view->findChild<DEXEntry*>()->isVisible());

  // An error shows without a new card; another address brings a fresh card.
  m.dex->error = QStringLiteral("Token format");
  p.settle();
  // Comparing the pointer, not the address, shows that the card was kept. A rebuilt card would
  // show the same address but lose what it had loaded.
  EXPECT_EQ(view->findChild<TokenChart*>(), card);
  EXPECT_TRUE(visibleTexts(*view).contains(QStringLiteral("Token format")));
  lookup(m, QStringLiteral("0x1111111111111111111111111111111111111111"));
  p.settle();
  // The second turn gives the replacement time to become visible.
  p.settle();
  // The old card may still be a child of the view at this point, so the fresh one is picked by
  // being visible.
  TokenChart* fresh = nullptr;
  for (TokenChart* c : view->findChildren<TokenChart*>())
    if (c->isVisible()) fresh = c;
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh->address(), weth);

  // "DEX Screener" opens the lookup's search page; "New search" resets.
  button(*view, QStringLiteral("DEX Screener"))->click();
  EXPECT_EQ(p.links, QList<QUrl>{m.dex->target.get().value()});
  button(*view, QStringLiteral("New search"))->click();
  p.settle();
  EXPECT_EQ(view->shown(), DEXView::State::entry);
  // A reset has to clear both sides: the lookup's target, which decides the state, and the
  // market's token, which the card and the action rows work from.
  EXPECT_FALSE(m.dex->target.get());
  EXPECT_EQ(m.market->token(), QString());
}

TEST_F(Page, ATickerQueryShowsNoCard) {
  Model& m = show();
  // The target alone is enough for the token state. The card and the rows also need an address,
  // which a ticker query does not give.
  m.dex->target = QUrl("https://dexscreener.com/search?q=WETH");
  m.dex->query = QStringLiteral("$WETH");
  p.settle();
  EXPECT_EQ(view->shown(), DEXView::State::token);
  EXPECT_FALSE(view->findChild<TokenChart*>());
  EXPECT_FALSE(view->findChild<DEXActions*>());
}

TEST_F(Page, TheOfferSearchesOrStepsBack) {
  Model& m = show();
  previewAsset(m, mixed);
  p.settle();
  EXPECT_EQ(view->shown(), DEXView::State::offer);
  EXPECT_TRUE(visibleTexts(*view).contains(DEXView::offer(mixed).text));
  // The address's two lines stand inside their tile with room around them.
  for (QLabel* l : view->findChildren<QLabel*>())
    if (l->isVisible() && l->text() == DEXView::offer(mixed).text) {
      // Two lines of text plus 32 pixels of room: with a line spacing of 20, the label must be at
      // least 72 high.
      EXPECT_GE(l->height(), 2 * l->fontMetrics().lineSpacing() + 32);
    }
  button(*view, QStringLiteral("New search"))->click();
  p.settle();
  EXPECT_EQ(view->shown(), DEXView::State::entry);
  // Stepping back has to drop the proposed asset, because as long as it is set the offer comes
  // before the entry.
  EXPECT_FALSE(m.proposedAsset.get());

  previewAsset(m, mixed);
  p.settle();
  button(*view, QStringLiteral("Search · GeckoTerminal"))->click();
  p.settle();
  EXPECT_EQ(view->shown(), DEXView::State::token);
  // The query keeps the spelling that was offered, while the market gets the lower-case form.
  EXPECT_EQ(m.dex->query.get(), mixed);
  EXPECT_EQ(m.market->token(), weth);
}

TEST(DEXResults, LooksOfEachStage) {
  ScopedQtLocale english("en_US");  // the liquidity is written in the user's locale
  DEXFixture p;
  Model& m = p.model();
  using Look = DEXResults::Look;
  // An address under a plain label is shortened to its first six and last four characters. A label
  // that is a ticker, as on the next assertion, is shown instead of the address.
  EXPECT_EQ(DEXResults::mentionTitle({QStringLiteral("0xabcdef0000000000000000000000000000001234"), "CA"}),
            QStringLiteral("0xabcd…1234"));
  EXPECT_EQ(DEXResults::mentionTitle({weth, "$WETH"}), QStringLiteral("$WETH"));

  Look l = DEXResults::look(m, {DEXStage::Selection{}});
  EXPECT_EQ(l.title, QStringLiteral("Token mentions · 0"));
  EXPECT_TRUE(l.rows.isEmpty());

  const Venue v{QStringLiteral("0xaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"), "base", "Uniswap V3", 1, {}, {}, {}};
  l = DEXResults::look(
      m, {DEXStage::Contracts{"WETH",
                              {{weth, "Wrapped Ether", 1234567, {v}, "https://x/a.png"},
                               {QStringLiteral("0x1111111111111111111111111111111111111111"), "Other", {}, {}, {}}}}});
  EXPECT_EQ(l.title, QStringLiteral("$WETH"));
  ASSERT_EQ(l.rows.size(), 2);
  EXPECT_EQ(l.rows[0].liquidity, QStringLiteral("Liquidity · $1.23M"));
  {
    // The liquidity text is made when look is called, so the German form needs a new call inside
    // this scope. The look made above keeps its English text for the checks that follow.
    ScopedQtLocale german("de_DE");
    const DEXStage one{DEXStage::Contracts{"WETH", {{weth, "Wrapped Ether", 1234567, {v}, {}}}}};
    EXPECT_EQ(DEXResults::look(m, one).rows[0].liquidity, QStringLiteral("Liquidity · $1,23\u00A0Mio."));
  }
  EXPECT_EQ(l.rows[0].venues, QList<Venue>{v});
  // An unknown liquidity gives no text at all, so the row does not claim a liquidity of $0.
  EXPECT_EQ(l.rows[1].liquidity, std::nullopt);

  // The post has an empty first field, which leaves the title empty. Of its two mentions the
  // address is drawn at normal size and the ticker large.
  l = DEXResults::look(m, {DEXStage::Post{"", {weth, "$WETH"}}});
  EXPECT_EQ(l.title, QString());
  EXPECT_FALSE(l.kol);
  EXPECT_FALSE(l.rows[0].large);
  EXPECT_TRUE(l.rows[1].large);

  l = DEXResults::look(m, {DEXStage::Loading{DEXInput::token("$WETH")}});
  EXPECT_EQ(l.subject, QStringLiteral("$WETH"));
  l = DEXResults::look(m, {DEXStage::Loading{DEXInput::post("alice", "123")}});
  EXPECT_EQ(l.subject, QStringLiteral("@alice · FxTwitter"));
  l = DEXResults::look(m, {DEXStage::Loading{DEXInput::profile("alice")}});
  // A profile gives no subject while it loads, unlike a ticker or a post.
  EXPECT_FALSE(l.subject);

  // The same failed post offers a different way on, depending on this switch: reading it once
  // while it is off, a plain retry while it is on.
  p.f.app.freeXOn = false;
  l = DEXResults::look(m, {DEXStage::Failure{DEXInput::post("alice", "123"), "gone"}});
  EXPECT_EQ(l.way, Look::Way::readOnce);
  EXPECT_EQ(l.title, QStringLiteral("@alice"));
  p.f.app.freeXOn = true;
  EXPECT_EQ(DEXResults::look(m, {DEXStage::Failure{DEXInput::post("alice", "123"), "gone"}}).way, Look::Way::retry);
  // Without an input there is nothing to repeat, so no way on is offered and the title falls back
  // to DEX.
  l = DEXResults::look(m, {DEXStage::Failure{std::nullopt, "gone"}});
  EXPECT_EQ(l.way, Look::Way::none);
  EXPECT_EQ(l.title, QStringLiteral("DEX"));
  EXPECT_FALSE(l.search);
  // The search link does not depend on the failure itself: it appears as soon as the model has a
  // target to open.
  m.dex->target = QUrl("https://dexscreener.com/search?q=WETH");
  EXPECT_TRUE(DEXResults::look(m, {DEXStage::Failure{std::nullopt, "gone"}}).search);
}

TEST_F(Page, ResultRowsHandTheirChoiceBack) {
  ScopedQtLocale english("en_US");
  Model& m = show();
  const Venue v{QStringLiteral("0xaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"), "base", "Uniswap V3", 1, {}, {}, {}};
  m.dex->stage = DEXStage{DEXStage::Contracts{"WETH", {{weth, "Wrapped Ether", 1234567, {v}, std::nullopt}}}};
  p.settle();
  EXPECT_EQ(view->shown(), DEXView::State::results);
  EXPECT_TRUE(visibleTexts(*view).contains(QStringLiteral("Liquidity · $1.23M")));
  // The row is found by name and full address together, which tells apart tokens that share a
  // name.
  QAbstractButton* row = button(*view, QStringLiteral("Wrapped Ether · ") + weth);
  ASSERT_TRUE(row);
  row->click();
  p.settle();
  EXPECT_EQ(m.market->token(), weth);
  // The venues travel with the choice, so the market gets the pools the search already found along
  // with the token.
  EXPECT_EQ(m.market->venues(), QList<Venue>{v});
  // The token state can only show if the choice also cleared the stage, because results come
  // before it.
  EXPECT_EQ(view->shown(), DEXView::State::token);

  m.dex->stage = DEXStage{DEXStage::Failure{DEXInput::token(weth), QStringLiteral("No matches")}};
  p.settle();
  EXPECT_TRUE(visibleTexts(*view).contains(QStringLiteral("No matches")));
  // Retry looks up the input stored in the failure, here the address, and clears the stage so that
  // the results give way to the token.
  button(*view, QStringLiteral("Retry"))->click();
  p.settle();
  EXPECT_EQ(m.dex->query.get(), weth);
  EXPECT_FALSE(m.dex->stage.get());
}

TEST_F(Page, ActionRowsOfferTheAuthorAndTheLinks) {
  Model& m = show();
  Market& market = *m.market;
  const QUrl fomo = *fomoAddress(weth);
  using Look = DEXActions::Look;
  Look l = DEXActions::look(m, market, fomo);
  EXPECT_EQ(l.address, weth);
  EXPECT_TRUE(l.insightX);
  EXPECT_FALSE(l.author);

  m.dex->author = QStringLiteral("alice");
  // The author shows only when the market has both candles and the pool they belong to. The steps
  // below add one at a time to show that neither is enough.
  EXPECT_FALSE(DEXActions::look(m, market, fomo).author);  // nothing on view yet
  market.bars = QList<Candle>{*Candle::from({1'800'000'000, 1, 1, 1, 1, 0})};
  EXPECT_FALSE(DEXActions::look(m, market, fomo).author);  // candles without their pool
  market.venue = Venue{QStringLiteral("0xaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"), "base", "X", {}, {}, {}, {}};
  market.pair = QStringLiteral("weth / USDC");
  // The looks above may already have asked, so the record is emptied before the questions that are
  // checked.
  p.f.app.mentionsAsked.clear();
  // The double answers in upper case. Getting WETH back for the pair "weth / USDC" shows that the
  // text comes from the answer and not from the pair.
  p.f.app.mentionAnswer = [](const QString& base) -> std::optional<QString> { return base.toUpper(); };
  l = DEXActions::look(m, market, fomo);
  EXPECT_EQ(l.author, QStringLiteral("alice"));
  EXPECT_EQ(l.mentions, QStringLiteral("WETH"));
  // Once there is a quote, its pair comes before the market's own, so the question is now about
  // PONS.
  market.quote = DEXQuote{QStringLiteral("PONS / WETH"), {}, {}, {}, {}, 1, {}};
  EXPECT_EQ(DEXActions::look(m, market, fomo).mentions, QStringLiteral("PONS"));
  // Each look asks once, with the part of the pair before the slash in its original case.
  EXPECT_EQ(p.f.app.mentionsAsked, (QStringList{"weth", "PONS"}));
  EXPECT_EQ(DEXActions::base(QStringLiteral("NOSLASH")), QStringLiteral("NOSLASH"));

  // Both icons ship with the app.
  EXPECT_TRUE(DEXActions::icon(QStringLiteral("insightx")));
  EXPECT_TRUE(DEXActions::icon(QStringLiteral("fomo")));
  EXPECT_FALSE(DEXActions::icon(QStringLiteral("missing")));
}

TEST(DEXFlow, OpenAuthorReviewsTheVerifiedPostOnlyWhenItIsTheirs) {
  DEXFixture p;
  Model& m = p.model();
  p.f.app.freeXOn = true;
  // The evidence names Alice with a capital while the test asks for alice, so the match must
  // ignore case.
  m.dex->evidence =
      VerifiedPost{{.screen_name = QStringLiteral("Alice")}, XResult::Post{QStringLiteral("1790000000000000001")}};
  openAuthor(m, QStringLiteral("alice"));
  openAuthor(m, QStringLiteral("bob"));
  // The evidence still belongs to alice, but with the switch off her post is not reviewed and she
  // is scanned like bob.
  p.f.app.freeXOn = false;
  openAuthor(m, QStringLiteral("alice"));
  // A scan, not a submitted "@" handle: that would open the ZodivA view instead.
  EXPECT_EQ(p.f.app.reviewedPosts, (QStringList{"1790000000000000001"}));
  EXPECT_EQ(p.f.app.scans, (QStringList{"bob", "alice"}));
  EXPECT_TRUE(p.f.app.reviews.isEmpty());
  // Both ways, review and scan, end on the scanner page, so three calls open it three times.
  EXPECT_EQ(p.opened, (QList<::Page>{::Page::scanner, ::Page::scanner, ::Page::scanner}));
}

}  // namespace
