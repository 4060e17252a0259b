#include "platform/HttpClient.h"
#include "platform/ServiceHosts.h"
#include "platform/fake/FakeClock.h"
#include "support/TestHttpServer.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
  HttpRequest request(const QString& path) {
    HttpRequest r;
    r.url = server.url(path);
    return r;
  }
  TaskOutcome<HttpResponse> run(HttpRequest r, CancelToken token = {}) {
    return awaitTask(client.send(std::move(r), std::move(token)));
  }
  static std::optional<HttpError::Kind> errorKind(const TaskOutcome<HttpResponse>& outcome) {
    auto e = outcome.errorAs<HttpError>();
    return e ? std::optional(e->kind) : std::nullopt;
  }

  FakeClock clock;
  TestHttpServer server;
  NetworkHttpClient client{clock};
};

TEST_F(HttpClientTest, StatusesComeBackAsReplies) {
  struct Case {
    const char* path;
    TestHttpReply reply;
    int status;
    QByteArray body;
  };
  const Case cases[] = {
      {"/quote", TestHttpReply::json(R"({"price":1.5})"), 200, R"({"price":1.5})"},
      {"/unknown", {}, 404, "not found"},
      {"/login", TestHttpReply::json(R"({"error":"key"})", 401), 401, R"({"error":"key"})"},
      {"/busy", TestHttpReply::json(R"({"error":"later"})", 503), 503, R"({"error":"later"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    if (c.status != 404) server.serve("GET", c.path, c.reply);
    auto outcome = run(request(c.path));
    ASSERT_TRUE(outcome.finished);
    ASSERT_FALSE(outcome.error) << errorKind(outcome).has_value();
    const HttpResponse& response = *outcome.value;
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.body, c.body);
    EXPECT_EQ(response.url, server.url(c.path));
    EXPECT_EQ(response.header("content-TYPE"), c.status == 404 ? "text/plain" : "application/json");
  }
}

TEST_F(HttpClientTest, SendsTheRequestAsBuilt) {
  struct Case {
    QByteArray method;
    const char* path;
    HttpHeaders headers;
    QByteArray body;
    QByteArray accept;
  };
  const Case cases[] = {
      {"GET", "/search?q=a%20b&n=2", {}, {}, "application/json"},
      {"POST",
       "/orders",
       {{"Content-Type", "application/json"}, {"Authorization", "Bearer k1"}, {"accept", "text/plain"}},
       R"({"n":1})",
       "text/plain"},
      {"PATCH", "/orders/7", {{"Content-Type", "application/json"}}, R"({"n":2})", "application/json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method.constData());
    const QByteArray path = QByteArray(c.path).left(QByteArray(c.path).indexOf('?'));
    server.serve(c.method, path, TestHttpReply::json("{}"));
    HttpRequest r = request(c.path);
    r.method = c.method;
    r.headers = c.headers;
    r.body = c.body;
    auto outcome = run(r);
    ASSERT_TRUE(outcome.finished && outcome.value);
    EXPECT_EQ(outcome.value->status, 200);

    const TestHttpRequest& seen = server.requests().back();
    EXPECT_EQ(seen.method, c.method);
    EXPECT_EQ(seen.path, c.path);
    EXPECT_EQ(seen.body, c.body);
    EXPECT_EQ(seen.header("Accept"), c.accept);
    for (const auto& [name, value] : c.headers) {
      if (name.compare("accept", Qt::CaseInsensitive) != 0) {
        EXPECT_EQ(seen.header(name), value) << name.constData();
      }
    }
  }
}

TEST_F(HttpClientTest, RedirectsFollowOnlyWhenAllowed) {
  struct Case {
    int status;
    bool follow;
  };
  const Case cases[] = {{302, true}, {302, false}, {307, false}, {308, true}};
  server.serve("GET", "/new", TestHttpReply::json(R"({"moved":true})"));
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.status << (c.follow ? " followed" : " refused"));
    server.serve("GET", "/old", TestHttpReply::redirect(c.status, "/new"));
    const std::size_t before = server.requests().size();
    HttpRequest r = request("/old");
    r.followRedirects = c.follow;
    auto outcome = run(r);
    ASSERT_TRUE(outcome.finished && outcome.value);
    const HttpResponse& response = *outcome.value;
    if (c.follow) {
      EXPECT_EQ(response.status, 200);
      EXPECT_EQ(response.body, R"({"moved":true})");
      EXPECT_EQ(response.url, server.url("/new"));
      EXPECT_EQ(server.requests().size(), before + 2);
    } else {
      EXPECT_EQ(response.status, c.status);
      EXPECT_EQ(response.header("Location"), "/new");
      EXPECT_EQ(response.url, server.url("/old"));
      EXPECT_EQ(server.requests().size(), before + 1);
    }
  }
}

TEST_F(HttpClientTest, BodyCapStopsTheTransfer) {
  struct Case {
    const char* name;
    TestHttpReply reply;
    qint64 cap;
    bool accepted;
    // The server must not have sent this much when the client hung up.
    qsizetype sentBelow;
  };
  const QByteArray big(2'000'000, 'x');
  const Case cases[] = {
      {"exactly the cap", {.body = QByteArray(1000, 'a')}, 1000, true, 0},
      {"one byte over", {.body = QByteArray(1001, 'a')}, 1000, false, 0},
      // A Content-Length over the cap fails before the body is read.
      {"announced", {.body = big, .pieceSize = 1000, .pieceInterval = 10ms}, 50'000, false, 50'000},
      // Without a length, the cap is met while reading.
      {"streamed", {.body = big, .pieceSize = 10'000, .pieceInterval = 5ms, .chunked = true}, 50'000, false,
       big.size() / 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.serve("GET", "/big", c.reply);
    HttpRequest r = request("/big");
    r.maxBytes = c.cap;
    auto outcome = run(r);
    ASSERT_TRUE(outcome.finished);
    if (c.accepted) {
      ASSERT_TRUE(outcome.value);
      EXPECT_EQ(outcome.value->body, c.reply.body);
      continue;
    }
    EXPECT_EQ(errorKind(outcome), HttpError::Kind::tooLarge);
    if (c.sentBelow > 0) {
      const std::size_t i = server.requests().size() - 1;
      ASSERT_TRUE(server.waitUntil([&] { return server.deliveries()[i].closedEarly || server.deliveries()[i].complete; }));
      EXPECT_TRUE(server.deliveries()[i].closedEarly);
      EXPECT_LT(server.deliveries()[i].bodyBytesSent, c.sentBelow);
    }
  }
}

TEST_F(HttpClientTest, TimeOutAndCancellationAreDistinct) {
  enum class Ending { timeOut, cancel };
  struct Case {
    const char* name;
    TestHttpReply reply;
    Ending ending;
  };
  // The first stalls before its headers; the second keeps sending, so no idle time-out would fire.
  const TestHttpReply stalled{.body = "{}", .delay = 60s};
  const TestHttpReply trickling{.body = QByteArray(10'000, 'x'), .pieceSize = 1, .pieceInterval = 20ms};
  const Case cases[] = {
      {"stalled, time-out", stalled, Ending::timeOut},
      {"trickling, time-out", trickling, Ending::timeOut},
      {"stalled, cancelled", stalled, Ending::cancel},
      {"trickling, cancelled", trickling, Ending::cancel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.serve("GET", "/slow", c.reply);
    const std::size_t i = server.requests().size();
    HttpRequest r = request("/slow");
    r.timeout = Seconds(10);
    CancelToken token;
    QCoro::Task<HttpResponse> task = client.send(r, token);
    ASSERT_TRUE(server.waitUntil([&] {
      return server.requests().size() > i && (c.reply.pieceSize == 0 || server.deliveries()[i].bodyBytesSent >= 3);
    }));
    clock.advance(Seconds(9.9));
    QCoreApplication::processEvents();
    ASSERT_FALSE(task.isReady());

    if (c.ending == Ending::timeOut)
      clock.advance(Seconds(0.2));
    else
      token.cancel();
    auto outcome = awaitTask(std::move(task));
    ASSERT_TRUE(outcome.finished);
    if (c.ending == Ending::timeOut) {
      EXPECT_EQ(errorKind(outcome), HttpError::Kind::timeout);
      EXPECT_FALSE(outcome.errorAs<Cancelled>());
    } else {
      EXPECT_TRUE(outcome.errorAs<Cancelled>());
      EXPECT_FALSE(outcome.errorAs<HttpError>());
    }
    EXPECT_TRUE(server.waitUntil([&] { return server.deliveries()[i].closedEarly; }));
    EXPECT_EQ(clock.pending(), 0u);
  }
}

TEST_F(HttpClientTest, CancelledTokenSendsNothing) {
  CancelToken token;
  token.cancel();
  auto outcome = run(request("/quote"), token);
  ASSERT_TRUE(outcome.finished);
  EXPECT_TRUE(outcome.errorAs<Cancelled>());
  EXPECT_FALSE(server.waitUntil([&] { return !server.requests().empty(); }, 50ms));
}

TEST_F(HttpClientTest, CookiesAreNeitherKeptNorSent) {
  server.serve("GET", "/login", {.status = 302, .headers = {{"Set-Cookie", "session=abc; Path=/"}, {"Location", "/me"}}});
  server.serve("GET", "/me", {.headers = {{"Set-Cookie", "seen=1; Path=/"}}, .body = "{}"});
  for (const char* path : {"/login", "/me"}) {
    auto outcome = run(request(path));
    ASSERT_TRUE(outcome.finished && outcome.value) << path;
    EXPECT_EQ(outcome.value->status, 200);
  }
  ASSERT_EQ(server.requests().size(), 3u);
  for (const auto& seen : server.requests()) EXPECT_FALSE(seen.header("Cookie")) << seen.path.constData();
}

TEST_F(HttpClientTest, FailuresWithoutAnHTTPReply) {
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
  const quint16 freePort = closed.serverPort();
  closed.close();

  struct Case {
    QString url;
    HttpError::Kind kind;
  };
  const Case cases[] = {
      {QStringLiteral("http://127.0.0.1:%1/quote").arg(freePort), HttpError::Kind::transport},
      {QStringLiteral("file:///etc/hostname"), HttpError::Kind::notHTTP},
      {QStringLiteral("data:application/json,{}"), HttpError::Kind::notHTTP},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url.toStdString());
    HttpRequest r;
    r.url = QUrl(c.url);
    auto outcome = run(r);
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(errorKind(outcome), c.kind);
  }
}

TEST(SharedHttpClientTest, IsOneClientOnTheSystemClock) {
  TestHttpServer server;
  server.serve("GET", "/quote", TestHttpReply::json("{}"));
  HttpClient& shared = HttpClient::shared();
  EXPECT_EQ(&shared, &HttpClient::shared());
  HttpRequest r;
  r.url = server.url("/quote");
  r.timeout = Seconds(5);
  auto outcome = awaitTask(shared.send(r, {}));
  ASSERT_TRUE(outcome.finished && outcome.value);
  EXPECT_EQ(outcome.value->status, 200);
}

TEST(ServiceHostsTest, FallsBackForBadValues) {
  const QUrl fallback("https://api.example.org/v1");
  struct Case {
    std::optional<SettingValue> stored;
    QUrl expected;
  };
  const Case cases[] = {
      {std::nullopt, fallback},
      {QString("http://127.0.0.1:8080/base"), QUrl("http://127.0.0.1:8080/base")},
      {QString("HTTPS://Mirror.example.net"), QUrl("https://mirror.example.net")},
      {QString(""), fallback},
      {QString("mirror.example.net"), fallback},
      {QString("ftp://mirror.example.net"), fallback},
      {QString("file:///etc/passwd"), fallback},
      {QString("https://"), fallback},
      {QString("https://exa mple.net"), fallback},
      {qint64(8080), fallback},
      {QByteArray("https://mirror.example.net"), fallback},
  };
  for (const auto& c : cases) {
    MemorySettingsStore settings;
    if (c.stored) settings.set("hosts.quotes", *c.stored);
    EXPECT_EQ(ServiceHosts::baseURL(settings, "hosts.quotes", fallback), c.expected)
        << (c.stored ? settings.string("hosts.quotes").value_or("(not text)").toStdString() : "(missing)");
  }
}

}  // namespace
