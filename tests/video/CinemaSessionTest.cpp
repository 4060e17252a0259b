// The inline streaming page's rules on a scripted engine: what each view may load, pop-ups, the
// failure rules and the shut-down.
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeWebView.h"
#include "support/QtPrinters.h"
#include "video/CinemaSession.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

NavigationAction main(const char* url) {
  return NavigationAction{QUrl(QString::fromUtf8(url)), true, true, false};
}
NavigationAction frame(const char* url) {
  return NavigationAction{QUrl(QString::fromUtf8(url)), true, false, false};
}
NavigationAction window(const char* url) {
  return NavigationAction{QUrl(QString::fromUtf8(url)), false, false, true};
}

struct Session {
  FakeClock clock;
  std::vector<FakeWebView*> webs;
  std::shared_ptr<CinemaStore> store = std::make_shared<CinemaStore>();
  bool engine;  // whether the engine's module loads
  std::unique_ptr<CinemaSession> s;
  explicit Session(MovieService service = MovieService::netflix, bool engine = true) : engine(engine) {
    s = std::make_unique<CinemaSession>(
        service, store, QSize(448, 252),
        [this](const WebView::Settings& settings) -> std::unique_ptr<WebView> {
          if (!this->engine) return nullptr;
          auto web = std::make_unique<FakeWebView>(settings);
          webs.push_back(web.get());
          return std::unique_ptr<WebView>(std::move(web));
        },
        clock);
  }
  FakeWebView& page() { return *webs.at(0); }
  FakeWebView& popup() { return *webs.at(1); }
  // The page shows `url`, loaded.
  void show(const char* url) {
    page().start();
    page().commit(QUrl(QString::fromUtf8(url)));
    page().finish(page().count);
  }
};

TEST(CinemaSession, ANewSessionLoadsNothingUntilItStarts) {
  Session t;
  EXPECT_TRUE(t.s->busy.get());
  EXPECT_FALSE(t.s->failed.get());
  EXPECT_EQ(t.s->host.get(), "www.netflix.com");
  EXPECT_TRUE(t.page().loads.empty());
  EXPECT_EQ(t.page().zoom, 0.8);
  EXPECT_EQ(t.store->web, t.page().store());
  EXPECT_EQ(Session(MovieService::apple).page().zoom, 0.68);
  // Start: the start page, then a link of its own service, never one of the other.
  t.s->start(std::nullopt);
  ASSERT_EQ(t.page().loads.size(), 1u);
  EXPECT_EQ(t.page().loads[0].url, QUrl("https://www.netflix.com/"));
  EXPECT_EQ(t.page().loads[0].timeout, Seconds(25));
  t.s->start(CinemaLink::from("https://tv.apple.com/us/movie/x/umc.cmc.sample"));
  EXPECT_EQ(t.page().loads.size(), 1u);
  t.s->start(CinemaLink::from("https://www.netflix.com/title/801001"));
  ASSERT_EQ(t.page().loads.size(), 2u);
  EXPECT_EQ(t.page().loads[1].url, QUrl("https://www.netflix.com/watch/801001"));
}

TEST(CinemaSession, WhatEachViewMayLoad) {
  Session t;
  const struct {
    NavigationAction action;
    bool allowed;
  } cases[] = {
      {main("https://www.netflix.com/browse"), true},  {main("https://help.netflix.com/"), true},
      {main("http://www.netflix.com/"), false},        {main("https://example.com/"), false},
      {main("https://tv.apple.com/"), false},          {main("about:blank"), false},
      {frame("https://cdn.example.com/player"), true}, {frame("about:blank"), true},
      {frame("http://cdn.example.com/"), false},       {frame("data:text/html,x"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(t.page().ask(c.action), c.allowed) << c.action.url.toString();
}

TEST(CinemaSession, APopUpOpensOverThePageAndClosesItself) {
  Session t;
  t.s->start(std::nullopt);
  t.show("https://www.netflix.com/watch/1");
  ASSERT_EQ(t.s->transport.page(), &t.page());
  // Only a new-window request of the page for one of the service's pages opens a pop-up.
  EXPECT_FALSE(t.page().askWindow(window("https://example.com/signin")));
  EXPECT_FALSE(t.page().askWindow(main("https://www.netflix.com/login")));
  WebView* popup = t.page().askWindow(window("about:blank"));
  ASSERT_TRUE(popup);
  EXPECT_EQ(t.s->child.get(), popup);
  EXPECT_EQ(t.popup().store(), t.page().store());
  EXPECT_TRUE(t.s->busy.get());
  EXPECT_EQ(t.s->transport.page(), nullptr);
  EXPECT_FALSE(t.page().askWindow(window("https://www.netflix.com/login")));
  EXPECT_FALSE(t.popup().askWindow(window("https://www.netflix.com/login")));
  // The pop-up may show a blank page; its commits set the host, the hidden page's do not.
  EXPECT_TRUE(t.popup().ask(main("about:blank")));
  t.popup().start();
  t.popup().commit(QUrl("https://help.netflix.com/login"));
  EXPECT_EQ(t.s->host.get(), "help.netflix.com");
  t.page().commit(QUrl("https://www.netflix.com/watch/2"));
  t.page().failWith(1, -105);
  EXPECT_EQ(t.s->host.get(), "help.netflix.com");
  EXPECT_FALSE(t.s->failed.get());
  t.popup().finish(0);
  EXPECT_FALSE(t.s->busy.get());
  EXPECT_EQ(t.s->transport.page(), nullptr);
  // Refresh reloads only the pop-up while it shows an accepted page.
  t.s->refresh();
  EXPECT_EQ(t.popup().reloads, 1);
  EXPECT_EQ(t.page().reloads, 0);
  t.popup().close();
  EXPECT_EQ(t.s->child.get(), nullptr);
  EXPECT_EQ(t.s->host.get(), "www.netflix.com");
  EXPECT_FALSE(t.s->failed.get());
  EXPECT_EQ(t.s->busy.get(), false);
  EXPECT_EQ(t.s->transport.page(), &t.page());
  EXPECT_EQ(t.webs[1]->blanks, 1);
}

TEST(CinemaSession, Failures) {
  Session t;
  t.s->start(std::nullopt);
  // A cancellation only ends the load.
  t.page().start();
  t.page().failWith(1, WebView::cancelled);
  EXPECT_FALSE(t.s->busy.get());
  EXPECT_FALSE(t.s->failed.get());
  // A refusal before any page was shown fails; after one, the page stays as it was.
  EXPECT_FALSE(t.page().ask(main("https://example.com/")));
  t.page().failWith(1, WebView::cancelled);
  EXPECT_TRUE(t.s->failed.get());
  t.s->refresh();
  EXPECT_FALSE(t.s->failed.get());
  t.show("https://www.netflix.com/browse");
  EXPECT_FALSE(t.page().ask(main("https://example.com/")));
  t.page().failWith(2, WebView::cancelled);
  EXPECT_FALSE(t.s->failed.get());
  // Any other error and a crashed renderer fail, and detach the transport.
  t.show("https://www.netflix.com/watch/1");
  ASSERT_TRUE(t.s->transport.page());
  t.page().failWith(3, -105);
  EXPECT_TRUE(t.s->failed.get());
  EXPECT_FALSE(t.s->transport.page());
  t.s->back([] {});
  t.show("https://www.netflix.com/watch/1");
  t.page().crash();
  EXPECT_TRUE(t.s->failed.get());
}

TEST(CinemaSession, WithoutTheEngineRetryAsksForItAgain) {
  Session t(MovieService::netflix, false);
  EXPECT_FALSE(t.s->page());
  EXPECT_TRUE(t.s->failed.get());
  EXPECT_FALSE(t.s->busy.get());
  t.s->start(std::nullopt);
  t.s->refresh();
  EXPECT_TRUE(t.s->failed.get());
  EXPECT_TRUE(t.webs.empty());
  // Once the engine loads, Retry opens the page at the start page.
  t.engine = true;
  t.s->refresh();
  ASSERT_EQ(t.webs.size(), 1u);
  EXPECT_EQ(t.s->page(), &t.page());
  EXPECT_FALSE(t.s->failed.get());
  EXPECT_TRUE(t.s->busy.get());
  ASSERT_EQ(t.page().loads.size(), 1u);
  EXPECT_EQ(t.page().loads[0].url, QUrl("https://www.netflix.com/"));
  EXPECT_EQ(t.store->web, t.page().store());
  EXPECT_TRUE(t.page().decide);
}

TEST(CinemaSession, AnUnansweredLoadFailsAfter25Seconds) {
  Session t;
  t.s->start(std::nullopt);
  t.page().start();
  t.clock.advance(Seconds(24.9));
  EXPECT_FALSE(t.s->failed.get());
  t.clock.advance(Seconds(0.2));
  EXPECT_TRUE(t.s->failed.get());
  EXPECT_EQ(t.page().stops, 1);
  // A load that ended in time fails nothing later.
  t.s->refresh();
  t.show("https://www.netflix.com/");
  t.clock.advance(Seconds(30));
  EXPECT_FALSE(t.s->failed.get());
}

TEST(CinemaSession, RefreshBackAndStop) {
  Session t;
  t.s->start(CinemaLink::from("https://www.netflix.com/watch/7"));
  // On a page the service does not accept, Refresh starts from the landing page again.
  t.page().current = QUrl("https://example.com/");
  t.s->refresh();
  ASSERT_EQ(t.page().loads.size(), 2u);
  EXPECT_EQ(t.page().loads[1].url, QUrl("https://www.netflix.com/watch/7"));
  // Back: in the history, else the fallback.
  int fallbacks = 0;
  t.s->back([&] { ++fallbacks; });
  EXPECT_EQ(fallbacks, 1);
  t.page().history = true;
  t.s->failed = true;
  t.s->back([&] { ++fallbacks; });
  EXPECT_EQ(t.page().backs, 1);
  EXPECT_FALSE(t.s->failed.get());
  // With a pop-up open, Back closes it.
  t.show("https://www.netflix.com/watch/7");
  ASSERT_TRUE(t.page().askWindow(window("https://www.netflix.com/login")));
  t.s->back([&] { ++fallbacks; });
  EXPECT_EQ(t.s->child.get(), nullptr);
  EXPECT_EQ(fallbacks, 1);
  // Stopped: delegates dropped, media paused, an empty page; nothing acts any more.
  t.s->stop();
  EXPECT_FALSE(t.page().decide);
  EXPECT_EQ(t.page().pauses, 1);
  EXPECT_EQ(t.page().blanks, 1);
  EXPECT_FALSE(t.s->busy.get());
  t.s->start(std::nullopt);
  t.s->refresh();
  EXPECT_EQ(t.page().loads.size(), 2u);
  EXPECT_EQ(t.page().reloads, 0);
  t.s->stop();
  QCoreApplication::processEvents();
}

}  // namespace
