/*
 * Runs the network HTTP client against servers on the loopback interface and checks both what
 * reaches the server and what comes back to the caller. Most tests set up a reply, send a request
 * and wait for the task's outcome, which holds either a response or an error. In the fixture's
 * tests the client runs on a fake clock that moves only when a test advances it, so time-outs come
 * on demand while the sockets run in real time. The server's lists of requests and deliveries grow
 * over a whole test, so cases in a loop compare against a count or index, or look at the last
 * entry. The closing tests cover the shared client, the base addresses read from settings and the
 * loading of the module that holds the client.
 */
#include "platform/HttpClient.h"
#include "platform/ServiceHosts.h"
#include "platform/fake/FakeClock.h"
#include "support/TestHttpServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
  HttpRequest request(const QString& path) {
    HttpRequest r;
    r.url = server.url(path);
    return r;
  }
  // Takes the request by value, so a test can still compare with its own copy afterwards, as the
  // redirect test does with r.body. A failure does not throw here: it arrives in the outcome and
  // is read with errorAs.
  TaskOutcome<HttpResponse> run(HttpRequest r, CancelToken token = {}) {
    return awaitTask(client.send(std::move(r), std::move(token)));
  }
  // None stands for success as well as for an error of another type, such as Cancelled, so
  // comparing the result with a kind fails in both cases.
  static std::optional<HttpError::Kind> errorKind(const TaskOutcome<HttpResponse>& outcome) {
    auto e = outcome.errorAs<HttpError>();
    return e ? std::optional(e->kind) : std::nullopt;
  }

  FakeClock clock;
  TestHttpServer server;
  // Declared last because it is built from the clock, and because members go in reverse order: the
  // client is destroyed before the server and the clock.
  NetworkHttpClient client{clock};
};

TEST_F(HttpClientTest, StatusesComeBackAsReplies) {
  struct Case {
    const char* path;
    TestHttpReply reply;
    int status;
    QByteArray body;
  };
  std::vector<Case> cases = {
      {"/quote", TestHttpReply::json(R"({"price":1.5})"), 200, R"({"price":1.5})"},
      {"/unknown", {}, 404, "not found"},
  };
  // Qt files some of these under errors of its own (a 400 or 418 as an invalid operation, a 407 as
  // a proxy failure); each is still the server's answer.
  for (int status : {400, 401, 403, 404, 407, 418, 422, 429, 500, 502, 503}) {
    const QByteArray body = R"({"error":)" + QByteArray::number(status) + "}";
    cases.push_back({"/status", TestHttpReply::json(body, status), status, body});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.path << " " << c.status);
    // The paths are C strings, so one side has to be a string_view: a plain == would compare
    // pointers. /unknown is left unserved, and its 404 with a text body is the test server's own
    // answer.
    if (c.path != std::string_view("/unknown")) server.serve("GET", c.path, c.reply);
    auto outcome = run(request(c.path));
    ASSERT_TRUE(outcome.finished);
    if (!outcome.value) {
      // Reported without ending the test, so that the remaining statuses are still tried.
      ADD_FAILURE() << "failed: " << (outcome.errorAs<HttpError>() ? outcome.errorAs<HttpError>()->what() : "?");
      continue;
    }
    const HttpResponse& response = *outcome.value;
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.body, c.body);
    EXPECT_EQ(response.url, server.url(c.path));
    // The odd spelling checks that header names are looked up without regard to case.
    EXPECT_EQ(response.header("content-TYPE"),
              c.path == std::string_view("/unknown") ? "text/plain" : "application/json");
  }
}

// Checks that method, path, headers and body arrive unchanged, and how Accept is chosen: a value
// the caller set wins in whatever case its name is written, otherwise acceptJSON adds
// application/json, and with neither the header is absent.
TEST_F(HttpClientTest, SendsTheRequestAsBuilt) {
  struct Case {
    QByteArray method;
    const char* path;
    HttpHeaders headers;
    QByteArray body;
    bool acceptJSON;
    std::optional<QByteArray> accept;
  };
  const Case cases[] = {
      {"GET", "/search?q=a%20b&n=2", {}, {}, true, "application/json"},
      {"POST",
       "/orders",
       {{"Content-Type", "application/json"}, {"Authorization", "Bearer k1"}, {"accept", "text/plain"}},
       R"({"n":1})",
       true,
       "text/plain"},
      {"PATCH", "/orders/7", {{"Content-Type", "application/json"}}, R"({"n":2})", true, "application/json"},
      {"GET", "/archive", {}, {}, false, std::nullopt},
      {"GET", "/archive", {{"Accept", "text/html"}}, {}, false, "text/html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.method.constData() << " " << c.path);
    const QByteArray path = QByteArray(c.path).left(QByteArray(c.path).indexOf('?'));
    server.serve(c.method, path, TestHttpReply::json("{}"));
    HttpRequest r = request(c.path);
    r.method = c.method;
    r.headers = c.headers;
    r.body = c.body;
    r.acceptJSON = c.acceptJSON;
    auto outcome = run(r);
    ASSERT_TRUE(outcome.finished && outcome.value);
    EXPECT_EQ(outcome.value->status, 200);

    const TestHttpRequest& seen = server.requests().back();
    EXPECT_EQ(seen.method, c.method);
    // The recorded path includes the query as it was encoded: the first case must arrive with %20
    // and not with a space.
    EXPECT_EQ(seen.path, c.path);
    EXPECT_EQ(seen.body, c.body);
    EXPECT_EQ(seen.header("Accept"), c.accept);
    for (const auto& [name, value] : c.headers) {
      // Accept was compared above with the expected value, which need not come from the caller's
      // headers.
      if (name.compare("accept", Qt::CaseInsensitive) != 0) {
        EXPECT_EQ(seen.header(name), value) << name.constData();
      }
    }
  }
}

// A redirect that is not followed is an ordinary reply: its status and Location come back, and one
// request is counted. A followed one gives the reply of /new and its address, and counts two.
TEST_F(HttpClientTest, RedirectsFollowOnlyWhenAsked) {
  struct Case {
    int status;
    std::optional<bool> follow;  // none: the request's default
    QByteArray method = "GET";
    QByteArray location = "/new";
    // What reaches /new when followed.
    QByteArray methodThere = "GET";
    bool bodyThere = false;
  };
  // The method and body at the target depend on the status: 302 and 303 turn a POST into a GET
  // without a body, while 307 and 308 repeat the method and the body.
  const Case cases[] = {
      {302, std::nullopt},
      {302, false},
      {307, false},
      {302, true},
      {308, true},
      {303, true, "POST", "/new", "GET", false},
      {302, true, "POST", "/new", "GET", false},
      {307, true, "POST", "/new", "POST", true},
      {308, true, "PUT", "/new", "PUT", true},
      // Not followed: no HTTP target.
      {302, true, "GET", "file:///etc/hostname"},
      {301, true, "GET", "ftp://127.0.0.1/new"},
  };
  // /new answers all three methods, so a wrong method after a redirect shows up as a mismatch in
  // methodThere and not as a 404.
  for (const QByteArray method : {"GET", "POST", "PUT"})
    server.serve(method, "/new", TestHttpReply::json(R"({"moved":true})"));
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.status << " " << c.method.constData() << " to " << c.location.constData()
                                    << (c.follow ? (*c.follow ? " followed" : " refused") : " by default"));
    server.serve(c.method, "/old", TestHttpReply::redirect(c.status, c.location));
    const std::size_t before = server.requests().size();
    HttpRequest r = request("/old");
    r.method = c.method;
    if (c.method != "GET") {
      r.headers = {{"Content-Type", "application/json"}};
      r.body = R"({"n":1})";
    }
    // Left alone when the case names no choice, so that the first case tests the default, which is
    // not to follow.
    if (c.follow) r.followRedirects = *c.follow;
    auto outcome = run(r);
    ASSERT_TRUE(outcome.finished && outcome.value);
    const HttpResponse& response = *outcome.value;
    // The file and ftp targets ask to be followed too but belong in the other branch: the redirect
    // itself is handed back instead of an error.
    if (c.follow.value_or(false) && c.location == "/new") {
      EXPECT_EQ(response.status, 200);
      EXPECT_EQ(response.body, R"({"moved":true})");
      EXPECT_EQ(response.url, server.url("/new"));
      ASSERT_EQ(server.requests().size(), before + 2);
      const TestHttpRequest& there = server.requests().back();
      EXPECT_EQ(there.method, c.methodThere);
      EXPECT_EQ(there.body, c.bodyThere ? r.body : QByteArray());
      // Content-Type describes the body, so it has to go when the body is dropped. The GET cases
      // never had one.
      EXPECT_EQ(there.header("Content-Type").has_value(), c.bodyThere);
    } else {
      EXPECT_EQ(response.status, c.status);
      EXPECT_EQ(response.header("Location"), c.location);
      EXPECT_EQ(response.url, server.url("/old"));
      EXPECT_EQ(server.requests().size(), before + 1);
    }
  }
}

// An origin is scheme, host and port together, so a change of port or host alone is enough to
// strip the secrets. The same-origin case guards the other side: there they must stay.
TEST_F(HttpClientTest, CredentialsNeverFollowARedirectToAnotherOrigin) {
  TestHttpServer elsewhere;
  elsewhere.serve("GET", "/new", TestHttpReply::json("{}"));
  server.serve("GET", "/new", TestHttpReply::json("{}"));
  struct Case {
    const char* name;
    QUrl target;
    bool credentialsKept;
  };
  const Case cases[] = {
      {"same origin", server.url("/new"), true},
      {"other port", elsewhere.url("/new"), false},
      {"other host", QUrl(QStringLiteral("http://localhost:%1/new").arg(server.port())), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.serve("GET", "/old", TestHttpReply::redirect(302, c.target.toEncoded()));
    HttpRequest r = request("/old");
    r.followRedirects = true;
    r.headers = {
        {"Authorization", "Bearer k1"}, {"X-API-Key", "k2"}, {"Proxy-Authorization", "Basic k3"}, {"X-Trace", "t1"}};
    // Headers listed here count as secret whatever their name. X-API-Key, Authorization and
    // Proxy-Authorization are given as ordinary headers above and have to be recognised by name.
    r.credentials = {{"X-Archive-Key", "k4"}};
    const std::size_t i = server.requests().size();
    auto outcome = run(r);
    ASSERT_TRUE(outcome.finished && outcome.value);
    EXPECT_EQ(outcome.value->status, 200);
    EXPECT_EQ(outcome.value->url, c.target);

    const TestHttpRequest& first = server.requests().at(i);
    // The port tells which server got the second request. The localhost case keeps the first
    // server's port, so its arrival is in that server's list.
    const std::vector<TestHttpRequest>& arrivals =
        c.target.port() == elsewhere.port() ? elsewhere.requests() : server.requests();
    ASSERT_FALSE(arrivals.empty());
    const TestHttpRequest& there = arrivals.back();
    EXPECT_EQ(there.path, "/new");
    for (const char* secret : {"Authorization", "X-API-Key", "Proxy-Authorization", "X-Archive-Key"}) {
      EXPECT_TRUE(first.header(secret)) << secret;
      EXPECT_EQ(there.header(secret).has_value(), c.credentialsKept) << secret;
    }
    // Ordinary headers still travel to the new origin, which shows that only the secrets were
    // removed.
    EXPECT_EQ(there.header("X-Trace"), "t1");
  }
}

TEST_F(HttpClientTest, EndlessRedirectsFail) {
  server.serve("GET", "/loop", TestHttpReply::redirect(302, "/loop"));
  HttpRequest r = request("/loop");
  r.followRedirects = true;
  auto outcome = run(r);
  ASSERT_TRUE(outcome.finished);
  EXPECT_EQ(errorKind(outcome), HttpError::Kind::transport);
  // The first request and the 20 redirects that were followed; the next redirect ends it with an
  // error.
  EXPECT_EQ(server.requests().size(), 21u);
}

// The cap is inclusive: 1000 bytes pass a cap of 1000 and 1001 do not. For the large bodies the
// test also looks at the server's side, since an error alone would not show that the download had
// stopped.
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
  // The paced bodies leave the client time to hang up. The streamed one passes its cap with the
  // sixth piece, 60,000 bytes against 50,000, and may go on to 1,000,000 before the case fails,
  // which leaves room for what the sockets hold. A limit of 0 skips the check for replies too
  // small to be cut short.
  const Case cases[] = {
      {"exactly the cap", {.body = QByteArray(1000, 'a')}, 1000, true, 0},
      {"one byte over", {.body = QByteArray(1001, 'a')}, 1000, false, 0},
      // A Content-Length over the cap fails before the body is read.
      {"announced", {.body = big, .pieceSize = 1000, .pieceInterval = 10ms}, 50'000, false, 50'000},
      // Without a length, the cap is met while reading.
      {"streamed",
       {.body = big, .pieceSize = 10'000, .pieceInterval = 5ms, .chunked = true},
       50'000,
       false,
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
      // The server learns of the closed connection later than the client reports its error.
      // Waiting for either ending lets a transfer that ran to its end fail in the check below
      // rather than in the wait.
      ASSERT_TRUE(
          server.waitUntil([&] { return server.deliveries()[i].closedEarly || server.deliveries()[i].complete; }));
      EXPECT_TRUE(server.deliveries()[i].closedEarly);
      EXPECT_LT(server.deliveries()[i].bodyBytesSent, c.sentBelow);
    }
  }
}

// Serves its first client one chunked body that does not end, as fast as the socket takes it, from
// a thread of its own so that the client's event loop does not pace it. It stops after `limit`
// bytes, so that a client that never stops cannot take the machine's memory.
class EndlessChunkedServer {
public:
  // Binding with port 0 lets the kernel choose a free port, which getsockname then reads back in
  // network byte order. If a step fails, port stays 0 and no thread starts; the caller has to
  // check for that, and the destructor copes with what was left open.
  explicit EndlessChunkedServer(qint64 limit) {
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener, 1) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      return;
    port = ntohs(address.sin_port);
    // Started last, since the thread uses the listener from its first line.
    worker = std::thread([this, limit] { serve(limit); });
  }
  ~EndlessChunkedServer() {
    // The order matters: the flag and the shutdowns make the thread leave its loop or a blocking
    // call, join waits for it, and only then are the descriptors closed. Closed earlier, their
    // numbers could be given to another socket while the thread still uses them.
    stopping = true;
    ::shutdown(listener, SHUT_RDWR);  // wakes accept()
    if (const int c = connection.load(); c >= 0) ::shutdown(c, SHUT_RDWR);
    if (worker.joinable()) worker.join();
    if (connection >= 0) ::close(connection);
    if (listener >= 0) ::close(listener);
  }

  quint16 port = 0;
  // Body bytes without the chunk framing, added once the kernel has taken a whole chunk. Some may
  // still sit in socket buffers, so this can run ahead of what the client has read. It is atomic
  // because the test reads it from another thread.
  std::atomic<qint64> sent{0};

private:
  // send may take only part of the bytes, so it is repeated from where it stopped. MSG_NOSIGNAL
  // turns a closed peer into an error return; without it SIGPIPE would end the test process when
  // the client hangs up.
  static bool sendAll(int fd, const QByteArray& bytes) {
    for (qsizetype at = 0; at < bytes.size();) {
      const ssize_t n = ::send(fd, bytes.constData() + at, size_t(bytes.size() - at), MSG_NOSIGNAL);
      if (n <= 0) return false;
      at += n;
    }
    return true;
  }
  void serve(qint64 limit) {
    const int c = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) return;
    // Published for the destructor, which shuts the connection down to wake this thread and later
    // closes it. That is why serve itself does not close it on any way out.
    connection = c;
    QByteArray head;
    char buffer[4096];
    // Reads up to the blank line that ends the request's headers. A request may arrive in several
    // parts, so the whole head is searched and not just the latest part.
    while (!head.contains("\r\n\r\n")) {
      const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      head.append(buffer, n);
    }
    if (!sendAll(c, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n")) return;
    constexpr qsizetype piece = 64 * 1024;
    // A chunk is its size in hexadecimal, a line break, the data and another line break: 65,536
    // bytes are announced as 10000. The closing chunk of size 0 is not sent, so the body has no
    // proper end even when the limit is reached.
    const QByteArray chunk = QByteArray::number(piece, 16) + "\r\n" + QByteArray(piece, ' ') + "\r\n";
    while (!stopping && sent < limit && sendAll(c, chunk)) sent += piece;
    ::shutdown(c, SHUT_RDWR);
  }

  int listener = -1;
  std::atomic<int> connection{-1};
  std::atomic<bool> stopping{false};
  std::thread worker;
};

// This process's resident set in bytes: now, or at its peak since the last resetPeakMemory().
qint64 memoryLine(std::string_view name) {
  // A line reads like "VmRSS:   1234 kB". stoll skips the blanks and stops at the unit, and the
  // kernel's kB are 1024 bytes, so this gives 1,263,616.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(name)) return std::stoll(line.substr(name.size())) * 1024;
  // Also the result when the file cannot be read, as the loop then ends at once.
  return -1;
}
qint64 residentMemory() {
  return memoryLine("VmRSS:");
}
qint64 peakMemory() {
  return memoryLine("VmHWM:");
}
// The kernel sets the peak back to the present resident set.
bool resetPeakMemory() {
  return bool(std::ofstream("/proc/self/clear_refs") << "5");
}

// Checks that the cap bounds memory and not just the size of the result. A client that read ahead
// without limit would still fail with tooLarge, but only after taking in far more than the cap.
TEST_F(HttpClientTest, AnEndlessBodyStaysWithinTheCapInMemory) {
  // Under ASan the transfer still runs, but its realloc always copies, its quarantine keeps freed
  // blocks resident and its shadow memory grows with every block, so the resident set does not show
  // what the client holds (44 MiB for the 10 MiB cap there).
#if defined(__SANITIZE_ADDRESS__)
  constexpr bool measured = false;
#else
  constexpr bool measured = true;
#endif
  // Qt's reading thread, left unbounded, queued the body far faster than readyRead came.
  constexpr qint64 slack = 16 << 20;
  for (const qint64 cap : {qint64(10) << 20, qint64(256) << 20}) {
    SCOPED_TRACE(cap);
    // The server's own limit is far above what passes: with a cap of 10 MiB it could send 522 MiB,
    // while the test allows less than 26. A client that does not hold back is therefore noticed
    // without filling the machine.
    EndlessChunkedServer endless(cap + (512 << 20));
    ASSERT_NE(endless.port, 0);
    HttpRequest r;
    r.url = QUrl(QStringLiteral("http://127.0.0.1:%1/endless").arg(endless.port));
    r.maxBytes = cap;
    // The peak has to be reset before the transfer, or memory used by an earlier case or test
    // would count as growth.
    ASSERT_TRUE(resetPeakMemory());
    const qint64 before = residentMemory();
    // The 100 s are the test's own patience. The request's time-out runs on the fake clock, which
    // stands still here, so it cannot end the transfer before the cap does.
    auto outcome = awaitTask(client.send(std::move(r), {}), 100s);
    const qint64 grown = peakMemory() - before;
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(errorKind(outcome), HttpError::Kind::tooLarge);
    // Whatever the allocator: Qt read from the socket only as fast as the body was counted.
    EXPECT_LT(endless.sent, cap + slack) << (endless.sent >> 20) << " MiB sent";
    if (measured) {
      EXPECT_LT(grown, cap + slack) << "peak " << (grown >> 20) << " MiB over a cap of " << (cap >> 20)
                                    << " MiB, after " << (endless.sent >> 20) << " MiB sent";
    }
  }
}

// `data` in the deflate coding, zlib-wrapped as the coding is defined (qCompress less its length).
QByteArray zlibDeflate(const QByteArray& data) {
  return qCompress(data, 9).mid(4);
}
// The raw deflate stream some servers send for it.
QByteArray rawDeflate(const QByteArray& data) {
  // Takes off the 2 bytes of zlib header and the 4 bytes of check sum at the end.
  return zlibDeflate(data).mid(2).chopped(4);
}

// `data` as a gzip member: header, raw deflate stream, CRC-32 and length.
QByteArray gzip(const QByteArray& data) {
  quint32 crc = 0xFFFFFFFFu;
  for (char c : data) {
    crc ^= quint8(c);
    // One step for each bit, lowest first. The bracket after the & is all ones when the low bit is
    // set and 0 otherwise, so the polynomial is applied only where a 1 is shifted out.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc = ~crc;
  // The length is given because the header contains zero bytes, at the first of which a plain C
  // string would end.
  QByteArray out("\x1f\x8b\x08\0\0\0\0\0\0\x03", 10);
  out += rawDeflate(data);
  // Both words go out with the lowest byte first: a length of 258 becomes 02 01 00 00. Together
  // they form the 8-byte trailer that some cases below cut off.
  for (quint32 word : {crc, quint32(data.size())})
    for (int i = 0; i < 4; ++i) out += char((word >> (8 * i)) & 0xFF);
  return out;
}

// A body counts only if its coded stream is complete and correct, whatever the status. Truncated,
// corrupt or trailing data fails the request instead of giving the part that could be decoded,
// even when the HTTP framing was in order.
TEST_F(HttpClientTest, BodiesAreDecodedToTheEndOfTheirStream) {
  const QByteArray json = R"({"pairs": [{"price": "1.5"}, {"price": "2.5"}]})";
  const QByteArray good = gzip(json);
  QByteArray badCRC = good;
  // The trailer is 4 bytes of check sum and 4 of length, so the sixth byte from the end lies in
  // the check sum. The data and the length stay right, and only a comparison of the sums can find
  // the error.
  badCRC[badCRC.size() - 6] = char(badCRC[badCRC.size() - 6] ^ 0x55);
  // The first 10 bytes are the valid gzip header, so the failure has to come from the deflate
  // decoder: the low bits of 0xff name a block type that deflate reserves.
  const QByteArray notDeflate = good.left(10) + QByteArray(400, '\xff');
  const QByteArray zeros(16 << 20, '\0');
  // Deflate shrinks a run of zeros about a thousandfold, so these 16 MiB travel as some 16 KiB.
  const QByteArray bomb = gzip(zeros);
  struct Case {
    const char* name;
    QByteArray encoding;                // Content-Encoding; none when empty
    QByteArray body;                    // as sent
    std::optional<QByteArray> decoded;  // none: the request fails
    int status = 200;
    HttpError::Kind failure = HttpError::Kind::transport;
    // Held against the decoded size: json.size() is accepted and json.size() - 1 is too small.
    qint64 cap = 1 << 20;
    qsizetype pieceSize = 0;
    bool chunked = false;
    QByteArray method = "GET";
    // The server must not have sent this much when the client hung up.
    qsizetype sentBelow = 0;
  };
  // Where a body is expected, the failure kind is given as {} only to reach the later fields and
  // is not looked at. "deflate" has to work with and without the zlib wrapping. A HEAD reply names
  // a coding but has no body, which must not be taken for a stream cut short.
  const Case cases[] = {
      {"gzip", "gzip", good, json},
      {"gzip under a 404", "gzip", good, json, 404},
      {"gzip's old name", "x-gzip", good, json},
      {"gzip, chunked, byte by byte", "gzip", good, json, 200, {}, 1 << 20, 1, true},
      {"two gzip members", "gzip", good + gzip("[1]"), json + "[1]"},
      {"deflate", "deflate", zlibDeflate(json), json},
      {"raw deflate", "deflate", rawDeflate(json), json},
      {"raw deflate, byte by byte", "deflate", rawDeflate(json), json, 200, {}, 1 << 20, 1},
      {"identity", "identity", json, json},
      {"exactly the cap, decoded", "gzip", good, json, 200, {}, json.size()},
      {"within a cap far above the bytes sent", "gzip", bomb, zeros, 200, {}, 32 << 20},
      {"HEAD", "gzip", good, QByteArray(), 200, {}, 1 << 20, 0, false, "HEAD"},
      // Framing complete, stream not.
      {"gzip without its trailer", "gzip", good.chopped(8), std::nullopt},
      {"gzip cut in its stream", "gzip", good.left(good.size() / 2), std::nullopt},
      {"gzip cut, chunked", "gzip", good.left(good.size() / 2), std::nullopt, 200, HttpError::Kind::transport, 1 << 20,
       7, true},
      {"gzip cut under a 404", "gzip", good.chopped(8), std::nullopt, 404},
      {"deflate cut", "deflate", zlibDeflate(json).chopped(4), std::nullopt},
      {"raw deflate cut", "deflate", rawDeflate(json).chopped(3), std::nullopt},
      {"one byte of deflate", "deflate", zlibDeflate(json).left(1), std::nullopt},
      // Corrupt.
      {"not deflate after the header", "gzip", notDeflate, std::nullopt},
      {"not deflate under a 404", "gzip", notDeflate, std::nullopt, 404},
      {"a wrong check sum", "gzip", badCRC, std::nullopt},
      {"a wrong check sum under a 404", "gzip", badCRC, std::nullopt, 404},
      {"bytes after the gzip member", "gzip", good + "\n", std::nullopt},
      {"bytes after the deflate stream", "deflate", zlibDeflate(json) + "x", std::nullopt},
      {"plain text said to be gzip", "gzip", json, std::nullopt},
      // Codings not asked for.
      {"brotli", "br", json, std::nullopt},
      {"brotli under a 404", "br", json, std::nullopt, 404},
      {"gzip twice", "gzip, gzip", gzip(good), std::nullopt},
      // A bomb ends at the cap, decoded, before the server has sent it all.
      {"one byte over the cap, decoded", "gzip", good, std::nullopt, 200, HttpError::Kind::tooLarge, json.size() - 1},
      {"a bomb over the cap", "gzip", bomb, std::nullopt, 200, HttpError::Kind::tooLarge, 1 << 20, 512, false, "GET",
       bomb.size() / 2},
      {"a bomb at once", "gzip", bomb, std::nullopt, 200, HttpError::Kind::tooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestHttpReply reply{c.status, {{"Content-Type", "application/json"}}, c.body, 0ms, c.pieceSize, 1ms, c.chunked};
    if (!c.encoding.isEmpty()) reply.headers.emplace_back("Content-Encoding", c.encoding);
    server.serve(c.method, "/coded", reply);
    HttpRequest r = request("/coded");
    r.method = c.method;
    r.maxBytes = c.cap;
    // The caller's wish is overridden: the server must see the codings the client can decode, as
    // checked below. If br were passed on, a server could answer with a body that the client
    // refuses.
    r.headers = {{"Accept-Encoding", "br"}};
    auto outcome = run(r, {});
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(server.requests().back().header("Accept-Encoding"), "gzip, deflate");
    if (c.decoded) {
      if (!outcome.value) {
        ADD_FAILURE() << "failed: " << (outcome.errorAs<HttpError>() ? outcome.errorAs<HttpError>()->what() : "?");
        continue;
      }
      EXPECT_EQ(outcome.value->status, c.status);
      // Compared as a truth value so that a failure prints the size and not 16 MiB of zeros.
      EXPECT_TRUE(outcome.value->body == *c.decoded) << outcome.value->body.size() << " bytes came back";
      // The header still names the coding although the body is already decoded, so a caller must
      // not decode it again.
      EXPECT_EQ(outcome.value->header("Content-Encoding"), c.encoding);
      // It gave the length as sent.
      EXPECT_EQ(outcome.value->header("Content-Length").has_value(), c.encoding == "identity");
      continue;
    }
    EXPECT_FALSE(outcome.value) << (outcome.value ? outcome.value->body.size() : 0) << " bytes came back";
    EXPECT_EQ(errorKind(outcome), c.failure)
        << (outcome.errorAs<HttpError>() ? outcome.errorAs<HttpError>()->what() : "?");
    if (c.sentBelow > 0) {
      const std::size_t i = server.requests().size() - 1;
      ASSERT_TRUE(
          server.waitUntil([&] { return server.deliveries()[i].closedEarly || server.deliveries()[i].complete; }));
      // 512 bytes go out each millisecond, and the 1 MiB cap is reached after about a sixteenth of
      // the bomb, so stopping within the first half leaves a wide margin.
      EXPECT_LT(server.deliveries()[i].bodyBytesSent, c.sentBelow);
    }
  }
}

// Both endings stop a transfer that is under way, before or after its headers, but give different
// errors: HttpError with the kind timeout, or Cancelled. Either way the connection must be closed
// and no timer left on the clock.
TEST_F(HttpClientTest, TimeOutAndCancellationAreDistinct) {
  enum class Ending { timeOut, cancel };
  struct Case {
    const char* name;
    TestHttpReply reply;
    Ending ending;
    std::optional<Seconds> timeout;  // none: the request's default, 12 s
  };
  // The first stalls before its headers; the second keeps sending, so no idle time-out would fire.
  const TestHttpReply stalled{.body = "{}", .delay = 60s};
  // 10,000 single bytes at 20 ms each take 200 s, so the body cannot finish during the test.
  const TestHttpReply trickling{.body = QByteArray(10'000, 'x'), .pieceSize = 1, .pieceInterval = 20ms};
  const Case cases[] = {
      {"stalled, time-out", stalled, Ending::timeOut, Seconds(10)},
      {"trickling, time-out", trickling, Ending::timeOut, Seconds(10)},
      {"stalled, default time-out", stalled, Ending::timeOut, std::nullopt},
      {"stalled, cancelled", stalled, Ending::cancel, Seconds(10)},
      {"trickling, cancelled", trickling, Ending::cancel, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.serve("GET", "/slow", c.reply);
    const std::size_t i = server.requests().size();
    HttpRequest r = request("/slow");
    if (c.timeout) r.timeout = *c.timeout;
    // Repeats the request's default of 12 s, so the two have to be changed together.
    const Seconds limit = c.timeout.value_or(Seconds(12));
    CancelToken token;
    QCoro::Task<HttpResponse> task = client.send(r, token);
    // Moves the clock only once the transfer has begun. A trickling reply must have sent 3 bytes,
    // so that the time-out falls within its body.
    ASSERT_TRUE(server.waitUntil([&] {
      return server.requests().size() > i && (c.reply.pieceSize == 0 || server.deliveries()[i].bodyBytesSent >= 3);
    }));
    // Goes to just before the limit, 9.9 s of 10, where nothing may have ended yet. The further
    // 0.2 s below then cross it.
    clock.advance(limit - Seconds(0.1));
    // Lets work that the clock's step may have queued run first; otherwise a task that ended too
    // soon could still look unfinished.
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
    // The time-out's timer has to be withdrawn after a cancellation too.
    EXPECT_EQ(clock.pending(), 0u);
  }
}

TEST_F(HttpClientTest, AnIdleLimitCountsOnlyTheWaitBetweenPieces) {
  const TestHttpReply stalled{.body = "{}", .delay = 60s};
  const TestHttpReply trickling{.body = QByteArray(10'000, 'x'), .pieceSize = 1, .pieceInterval = 20ms};
  server.serve("GET", "/stalled", stalled);
  server.serve("GET", "/trickling", trickling);
  HttpRequest r = request("/stalled");
  r.timeout = Seconds(30);
  // Far below the total of 30 s, so the failure after 5.1 s can only come from the idle limit.
  r.idleTimeout = Seconds(5);
  QCoro::Task<HttpResponse> silent = client.send(r, CancelToken());
  ASSERT_TRUE(server.waitUntil([&] { return server.requests().size() == 1; }));
  clock.advance(Seconds(4.9));
  QCoreApplication::processEvents();
  ASSERT_FALSE(silent.isReady());
  clock.advance(Seconds(0.2));
  auto outcome = awaitTask(std::move(silent));
  ASSERT_TRUE(outcome.finished);
  EXPECT_EQ(errorKind(outcome), HttpError::Kind::timeout);

  // Data keeps coming: 12 s pass in steps of 4 without a time-out.
  r.url = server.url("/trickling");
  CancelToken token;
  QCoro::Task<HttpResponse> busy = client.send(r, token);
  for (int step = 0; step < 3; ++step) {
    // At the first step this may still be the count of the stalled delivery. The wait below
    // therefore asks for a second delivery as well as for at least 3 more bytes.
    const qsizetype sent = server.deliveries().empty() ? 0 : server.deliveries().back().bodyBytesSent;
    ASSERT_TRUE(server.waitUntil(
        [&] { return server.deliveries().size() == 2 && server.deliveries()[1].bodyBytesSent > sent + 2; }));
    // Real time for the new bytes to reach the client and restart its idle wait. Without them two
    // steps would add up to 8 s of silence, past the limit of 5.
    QTest::qWait(30);
    clock.advance(Seconds(4));
    QCoreApplication::processEvents();
    ASSERT_FALSE(busy.isReady()) << step;
  }
  token.cancel();
  EXPECT_TRUE(awaitTask(std::move(busy)).errorAs<Cancelled>());
  EXPECT_EQ(clock.pending(), 0u);
}

TEST_F(HttpClientTest, CancelledTokenSendsNothing) {
  CancelToken token;
  token.cancel();
  auto outcome = run(request("/quote"), token);
  ASSERT_TRUE(outcome.finished);
  EXPECT_TRUE(outcome.errorAs<Cancelled>());
  // The wait is meant to run out: within 50 ms no request may arrive.
  EXPECT_FALSE(server.waitUntil([&] { return !server.requests().empty(); }, 50ms));
}

// The first case stores a cookie on a redirect, which the second request of the same chain would
// carry if cookies were kept. The second case would show one kept from an earlier request.
TEST_F(HttpClientTest, CookiesAreNeitherKeptNorSent) {
  server.serve("GET", "/login",
               {.status = 302, .headers = {{"Set-Cookie", "session=abc; Path=/"}, {"Location", "/me"}}});
  server.serve("GET", "/me", {.headers = {{"Set-Cookie", "seen=1; Path=/"}}, .body = "{}"});
  for (const char* path : {"/login", "/me"}) {
    HttpRequest r = request(path);
    r.followRedirects = true;
    auto outcome = run(r);
    ASSERT_TRUE(outcome.finished && outcome.value) << path;
    EXPECT_EQ(outcome.value->status, 200);
  }
  // /login, the /me it redirects to, and /me once more.
  ASSERT_EQ(server.requests().size(), 3u);
  for (const auto& seen : server.requests()) EXPECT_FALSE(seen.header("Cookie")) << seen.path.constData();
}

TEST_F(HttpClientTest, FailuresWithoutAnHTTPReply) {
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
  const quint16 freePort = closed.serverPort();
  // The port was free a moment ago and nobody listens on it now, so connecting to it is refused.
  closed.close();
  // Takes the request and hangs up without a word, as nginx's "return 444" does.
  QTcpServer hangUp;
  ASSERT_TRUE(hangUp.listen(QHostAddress::LocalHost, 0));
  // The socket is closed only after data has arrived, so the connection is lost after it was made,
  // which has a kind of its own apart from cannotConnect.
  QObject::connect(&hangUp, &QTcpServer::newConnection, &hangUp, [&hangUp] {
    while (QTcpSocket* socket = hangUp.nextPendingConnection())
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
        socket->readAll();
        socket->disconnectFromHost();
      });
  });

  struct Case {
    QString url;
    HttpError::Kind kind;
  };
  // Qt's network access can open file and data addresses by itself, so the client has to refuse
  // them by scheme; otherwise they would come back as if a server had answered.
  const Case cases[] = {
      {QStringLiteral("http://127.0.0.1:%1/quote").arg(freePort), HttpError::Kind::cannotConnect},
      {QStringLiteral("http://127.0.0.1:%1/quote").arg(hangUp.serverPort()), HttpError::Kind::connectionLost},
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
  // Only text with an http or https scheme and a host is used. The scheme may be in capitals, and
  // the host then compares in lower case. A byte array is not text, so it falls back even though
  // its bytes spell a good address.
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

// The module holds the client: none of it is in the process until a request is sent, and a module
// that cannot be used fails every request as the network would, for the feature to say so.
TEST(NetworkModule, TheFirstRequestLoadsTheModule) {
  // Has to name the very file the client loads, or the first check would pass without meaning and
  // the last would fail. The first check also needs a process in which nothing has loaded the
  // module yet.
  const QByteArray module = VELTRAX_NETWORK_MODULE;
  auto inProcess = [&] {
    // RTLD_NOLOAD gives a handle only if the library is already loaded and does not load it. A
    // handle adds a reference, which dlclose gives back, so asking does not keep the module in the
    // process.
    void* handle = dlopen(module.constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
  };
  TestHttpServer server;
  server.serve("GET", "/quote", TestHttpReply::json(R"({"price":1.5})"));
  NetworkHttpClient client;
  EXPECT_FALSE(inProcess()) << "the module is in the process before any request";
  HttpRequest request;
  request.url = server.url("/quote");
  const TaskOutcome<HttpResponse> outcome = awaitTask(client.send(request, CancelToken()));
  ASSERT_TRUE(outcome.value);
  EXPECT_EQ(outcome.value->body, R"({"price":1.5})");
  EXPECT_TRUE(inProcess());
}

TEST(NetworkModule, AModuleThatCannotBeUsedFailsEachRequestAsTransport) {
  QTemporaryDir dir;
  QFile junk(dir.filePath("veltrax-network.so"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly) && junk.write("not a library\n") > 0);
  junk.close();
  Dl_info qt{};
  // Finds the file of the Qt library that holds qVersion: a real library that loads but lacks the
  // module's entry point.
  ASSERT_TRUE(dladdr(reinterpret_cast<void*>(&qVersion), &qt));
  const struct {
    QString path;
    const char* what;
  } modules[] = {{dir.filePath("absent/veltrax-network.so"), "missing"},
                 {dir.filePath("veltrax-network.so"), "no library"},
                 {QFile::decodeName(qt.dli_fname), "no entry point"},
                 {QStringLiteral(VELTRAX_REFUSING_NETWORK_MODULE), "another version"}};
  HttpRequest request;
  request.url = QUrl("http://127.0.0.1:9/quote");
  for (const auto& m : modules) {
    const std::unique_ptr<HttpClient> client = HttpClient::fromModule(m.path);
    // Twice on the same client, so that a failed load is reported to the second request as well
    // and does not leave it waiting.
    for (int attempt = 0; attempt < 2; ++attempt) {
      const TaskOutcome<HttpResponse> outcome = awaitTask(client->send(request, CancelToken()));
      ASSERT_TRUE(outcome.finished) << m.what;
      const auto error = outcome.errorAs<HttpError>();
      ASSERT_TRUE(error) << m.what;
      // Not cannotConnect, the kind for a port where nobody listens: the request fails for want of
      // a module, before the address matters.
      EXPECT_EQ(error->kind, HttpError::Kind::transport) << m.what;
      EXPECT_FALSE(error->message.isEmpty()) << m.what;
    }
  }
}

}  // namespace
