#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for network tests. It runs on the test's thread, so the
// test must run an event loop (awaitTask, waitUntil) while the client talks to it.
//
// Each connection carries one exchange: the server answers with "Connection: close".

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

using TestHeaders = std::vector<std::pair<QByteArray, QByteArray>>;

struct TestHttpReply {
  int status = 200;
  // A Content-Length given here is sent as it is, in place of the real one.
  TestHeaders headers{};
  QByteArray body{};
  // Wait before the status line.
  std::chrono::milliseconds delay{0};
  // With a piece size, the body goes out in pieces, one per interval (the first at once).
  qsizetype pieceSize = 0;
  std::chrono::milliseconds pieceInterval{0};
  // Transfer-Encoding: chunked instead of a Content-Length.
  bool chunked = false;

  static TestHttpReply json(QByteArray body, int status = 200) {
    return {status, {{"Content-Type", "application/json"}}, std::move(body)};
  }
  static TestHttpReply redirect(int status, QByteArray location) { return {status, {{"Location", location}}, {}}; }
};

struct TestHttpRequest {
  QByteArray method;
  QByteArray path;  // with the query
  TestHeaders headers;
  QByteArray body;

  std::optional<QByteArray> header(QByteArrayView name) const;
};

// How the reply to one request went.
struct TestHttpDelivery {
  qsizetype bodyBytesSent = 0;  // body bytes handed to the socket
  bool complete = false;        // the whole body was sent
  bool closedEarly = false;     // the peer closed the connection before that
};

class TestHttpServer : public QObject {
  Q_OBJECT
public:
  TestHttpServer();
  ~TestHttpServer() override;

  quint16 port() const;
  // `pathAndQuery` starts with "/".
  QUrl url(const QString& pathAndQuery) const;

  // Replies to `method` on `path`. A path without a query also answers requests with one,
  // unless a route names that query exactly.
  void serve(const QByteArray& method, const QByteArray& path, TestHttpReply reply);
  // Asked first for every request, for replies that depend on the body; none falls back to the routes.
  std::function<std::optional<TestHttpReply>(const TestHttpRequest&)> responder;

  // In the order received; deliveries()[i] belongs to requests()[i].
  const std::vector<TestHttpRequest>& requests() const { return received; }
  const std::vector<TestHttpDelivery>& deliveries() const { return delivered; }

  // Runs the event loop until `done` holds or `limit` passes; false on the latter.
  bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5));

signals:
  // A request came in, a piece went out, or a connection closed.
  void activity();

private:
  struct Connection;
  void onConnection();
  void onReadable(const std::shared_ptr<Connection>& connection);
  void respond(const std::shared_ptr<Connection>& connection, const TestHttpReply& reply);
  void sendPiece(const std::shared_ptr<Connection>& connection);

  QTcpServer listener;
  std::map<std::pair<QByteArray, QByteArray>, TestHttpReply> routes;
  std::vector<TestHttpRequest> received;
  std::vector<TestHttpDelivery> delivered;
  std::vector<QPointer<QObject>> sockets;
};

// The outcome of a task awaited with a time limit.
template <class T>
struct TaskOutcome {
  bool finished = false;
  std::optional<T> value;
  std::exception_ptr error;

  // The value; rethrows the task's exception.
  T& get() {
    if (error) std::rethrow_exception(error);
    return *value;
  }
  // The exception the task ended with, when it has that type.
  template <class E>
  std::optional<E> errorAs() const {
    if (!error) return std::nullopt;
    try {
      std::rethrow_exception(error);
    } catch (const E& e) {
      return e;
    } catch (...) {
    }
    return std::nullopt;
  }
};

namespace testing_detail {
template <class T>
QCoro::Task<> collect(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> out, QPointer<QEventLoop> loop) {
  try {
    out->value.emplace(co_await std::move(task));
  } catch (...) {
    out->error = std::current_exception();
  }
  out->finished = true;
  if (loop) loop->quit();
}
}  // namespace testing_detail

// Runs the event loop until `task` ends or `limit` passes (then `finished` is false).
// Unlike QCoro::waitFor, it never hangs and it keeps the task's exception.
template <class T>
TaskOutcome<T> awaitTask(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  auto out = std::make_shared<TaskOutcome<T>>();
  QEventLoop loop;
  testing_detail::collect(std::move(task), out, QPointer<QEventLoop>(&loop));
  if (!out->finished) {
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return *out;
}
