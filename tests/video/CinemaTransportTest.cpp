// The page transport on a scripted page: which calls go out when, and which replies count.
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeWebView.h"
#include "support/QtPrinters.h"
#include "video/CinemaTransport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const QUrl watch("https://www.netflix.com/watch/801001");

QVariant reply(std::initializer_list<double> values) {
  QVariantList out;
  for (double v : values) out << v;
  return out;
}

struct Page {
  FakeClock clock;
  FakeWebView web{WebView::Settings{QSize(448, 252), Qt::black, true, false, nullptr}};
  CinemaTransport transport{clock};
  Page() { web.current = watch; }
  QString lastAction() const {
    const QString& s = web.scripts.back().source;
    return s.mid(s.lastIndexOf(u"})(\"") + 4).section(u'"', 0, 0);
  }
};

TEST(CinemaTransport, Replies) {
  using State = CinemaTransport::State;
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const struct {
    QVariant reply;
    std::optional<State> state;
  } cases[] = {
      {reply({1, 95, 0.1, 0.2, 0.5, 0.4}), State{true, 95, QRectF(0.1, 0.2, 0.5, 0.4)}},
      {reply({0, 0, 0, 0, 1, 1}), State{false, 0, QRectF(0, 0, 1, 1)}},
      {reply({2, 9007199254740992.0, -4, 4, 4, -4}), State{true, 9007199254740992LL, QRectF(-4, 4, 4, -4)}},
      {reply({1, 95, 0.1, 0.2, 0.5}), std::nullopt},
      {reply({1, 95, 0.1, 0.2, 0.5, 0.4, 1}), std::nullopt},
      {reply({1, nan, 0, 0, 1, 1}), std::nullopt},
      {reply({1, 5, 0, inf, 1, 1}), std::nullopt},
      // Finite, yet no whole number of seconds or no box on the page.
      {reply({1, 1e20, 0, 0, 1, 1}), std::nullopt},
      {reply({1, -1, 0, 0, 1, 1}), std::nullopt},
      {reply({1, 5, 0, 0, 4.5, 1}), std::nullopt},
      {QVariant(), std::nullopt},
      {QVariant(QVariantList{1, 5, 0, 0, QStringLiteral("1"), 1}), std::nullopt},
      {QVariant(QVariantList{true, 5, 0, 0, 1, 1}), std::nullopt},
      {QVariant(QStringLiteral("[1,5,0,0,1,1]")), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(State::read(c.reply), c.state) << c.reply.toString().toStdString();
}

TEST(CinemaTransport, PollsWhileAttachedAndNeverOverlapsAPoll) {
  Page p;
  p.transport.focused = false;
  p.transport.attach(&p.web);
  EXPECT_TRUE(p.transport.focused.get());
  ASSERT_EQ(p.web.scripts.size(), 1u);
  EXPECT_EQ(p.lastAction(), "status");
  EXPECT_TRUE(
      p.web.scripts[0].source.endsWith(u"})(\"status\",true,[\"www.netflix.com\",\"netflix.com\",\"tv.apple.com\"])"));
  EXPECT_EQ(p.web.activations, 0);
  // While it waits, ticks issue nothing.
  p.clock.advance(Seconds(1.3));
  EXPECT_EQ(p.web.scripts.size(), 1u);
  p.web.reply(reply({1, 95, 0.1, 0.2, 0.5, 0.4}));
  EXPECT_EQ(p.transport.state.get(), (CinemaTransport::State{true, 95, QRectF(0.1, 0.2, 0.5, 0.4)}));
  p.clock.advance(Seconds(0.65));
  ASSERT_EQ(p.web.scripts.size(), 1u);
  // The same reply again announces nothing.
  int announced = 0;
  auto counting = QObject::connect(&p.transport, &ObservableObject::objectWillChange, [&] { ++announced; });
  p.web.reply(reply({1, 95, 0.1, 0.2, 0.5, 0.4}));
  EXPECT_EQ(announced, 0);
  QObject::disconnect(counting);
  // A press goes out at once, with the activation key first, and only its reply counts.
  p.clock.advance(Seconds(0.65));
  p.transport.command(CinemaTransport::Action::forward);
  ASSERT_EQ(p.web.scripts.size(), 2u);
  EXPECT_EQ(p.lastAction(), "forward");
  EXPECT_EQ(p.web.activations, 1);
  p.web.reply(reply({0, 10, 0, 0, 1, 1}));
  EXPECT_TRUE(p.transport.reading());
  EXPECT_EQ(p.transport.state.get()->seconds, 95);
  p.web.reply(reply({0, 105, 0, 0, 1, 1}));
  EXPECT_FALSE(p.transport.reading());
  EXPECT_EQ(p.transport.state.get()->seconds, 105);
  // A malformed reply takes the buttons away.
  p.clock.advance(Seconds(0.65));
  p.web.reply(reply({0, 105, 0, 0, 1}));
  EXPECT_FALSE(p.transport.state.get());
  // Detached: no more calls, and a late reply is void.
  p.clock.advance(Seconds(0.65));
  p.transport.detach();
  p.clock.advance(Seconds(5));
  ASSERT_EQ(p.web.scripts.size(), 1u);
  p.web.reply(reply({0, 1, 0, 0, 1, 1}));
  EXPECT_FALSE(p.transport.state.get());
  EXPECT_EQ(p.clock.pending(), 0u);
}

TEST(CinemaTransport, APlayBeforeTheActivationArrivesIsSentAgain) {
  Page p;
  p.transport.attach(&p.web);
  p.web.reply(reply({1, 4, 0, 0, 1, 1}));
  p.transport.command(CinemaTransport::Action::toggle);
  p.web.reply(QStringLiteral("inactive"));
  EXPECT_TRUE(p.transport.reading());
  EXPECT_TRUE(p.transport.state.get()->paused);
  // Polls wait for it; the key goes again at once and the next try 50 ms later.
  p.clock.advance(Seconds(0.049));
  EXPECT_TRUE(p.web.scripts.empty());
  p.clock.advance(Seconds(0.001));
  ASSERT_EQ(p.web.scripts.size(), 1u);
  EXPECT_EQ(p.lastAction(), "toggle");
  EXPECT_EQ(p.web.activations, 2);
  p.web.reply(reply({0, 4, 0, 0, 1, 1}));
  EXPECT_FALSE(p.transport.reading());
  EXPECT_FALSE(p.transport.state.get()->paused);

  // A page never activated gives up after a second and keeps the last state; so does a detach.
  p.transport.command(CinemaTransport::Action::toggle);
  for (int i = 0; i <= 20; ++i) {
    ASSERT_EQ(p.web.scripts.size(), 1u) << i;
    p.web.reply(QStringLiteral("inactive"));
    p.clock.advance(Seconds(0.05));
  }
  EXPECT_FALSE(p.transport.reading());
  EXPECT_FALSE(p.transport.state.get()->paused);
  p.transport.command(CinemaTransport::Action::toggle);
  p.web.reply(QStringLiteral("inactive"));
  p.transport.detach();
  EXPECT_EQ(p.clock.pending(), 0u);
}

TEST(CinemaTransport, AReplyFromBeforeAnAttachIsVoid) {
  Page p;
  p.transport.attach(&p.web);
  p.transport.attach(&p.web);
  ASSERT_EQ(p.web.scripts.size(), 2u);
  p.web.reply(reply({1, 1, 0, 0, 1, 1}));
  EXPECT_FALSE(p.transport.state.get());
  EXPECT_TRUE(p.transport.reading());
  p.web.reply(reply({1, 2, 0, 0, 1, 1}));
  EXPECT_EQ(p.transport.state.get()->seconds, 2);
}

TEST(CinemaTransport, OnlyTitlePagesAreDriven) {
  Page p;
  p.web.current = QUrl("https://www.netflix.com/browse");
  p.transport.attach(&p.web);
  p.clock.advance(Seconds(2));
  EXPECT_TRUE(p.web.scripts.empty());
  // The page moves on to a watch page without a load: the next poll reads it.
  p.web.current = watch;
  p.clock.advance(Seconds(0.65));
  ASSERT_EQ(p.web.scripts.size(), 1u);
  p.web.reply(reply({0, 3, 0, 0, 1, 1}));
  ASSERT_TRUE(p.transport.state.get());
  p.web.current = QUrl("https://www.netflix.com/login");
  p.clock.advance(Seconds(0.65));
  EXPECT_FALSE(p.transport.state.get());
  EXPECT_TRUE(p.web.scripts.empty());
}

TEST(CinemaTransport, ActionsAndTheirTexts) {
  for (auto [action, text] : {std::pair{CinemaTransport::Action::status, "status"},
                              {CinemaTransport::Action::toggle, "toggle"},
                              {CinemaTransport::Action::rewind, "rewind"},
                              {CinemaTransport::Action::forward, "forward"}}) {
    EXPECT_EQ(CinemaTransport::rawValue(action), text);
    EXPECT_EQ(CinemaTransport::action(QString::fromLatin1(text)), action);
  }
  EXPECT_FALSE(CinemaTransport::action("Toggle"));
  // The fixed text carries no argument of its own.
  EXPECT_FALSE(CinemaTransport::script().contains(u"netflix"));
  EXPECT_TRUE(
      CinemaTransport::source(CinemaTransport::Action::toggle, false).startsWith(u"((action, focus, hosts) => {\n"));
}

}  // namespace
