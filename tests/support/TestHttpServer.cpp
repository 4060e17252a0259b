/*
 * Accepts loopback connections, reads one request from a socket, picks a reply and writes it back
 * whole or in timed pieces, then closes. Control runs from onConnection through onReadable and
 * respond to sendPiece, and a shared Connection record, captured by the socket's slots and timers,
 * carries the state between events. A request and its delivery record are appended together, so
 * one index serves both lists. Progress is announced through activity(), which makes waitUntil
 * test its condition again.
 */
#include "support/TestHttpServer.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

namespace {

// The first match wins when a name is repeated. A header present with an empty value gives an
// empty array, which is not the same as none.
std::optional<QByteArray> lookup(const TestHeaders& headers, QByteArrayView name) {
  for (const auto& [key, value] : headers)
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  return std::nullopt;
}

QByteArray reasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 204:
      return "No Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 303:
      return "See Other";
    case 307:
      return "Temporary Redirect";
    case 308:
      return "Permanent Redirect";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 407:
      return "Proxy Authentication Required";
    case 418:
      return "I'm a teapot";
    case 422:
      return "Unprocessable Content";
    case 429:
      return "Too Many Requests";
    case 500:
      return "Internal Server Error";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    default:
      // A status without a case above still gets a well-formed status line.
      return "Status";
  }
}

// The size is in hex and counts the data alone: 26 bytes go out as "1a", CRLF, the data, CRLF.
// Empty data would make the frame that ends the body, so sendPiece does not pass any.
QByteArray chunkFrame(const QByteArray& data) {
  return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
}

}  // namespace

std::optional<QByteArray> TestHttpRequest::header(QByteArrayView name) const {
  return lookup(headers, name);
}

struct TestHttpServer::Connection {
  QTcpSocket* socket = nullptr;
  QByteArray buffer;
  // An index rather than a pointer, because `delivered` may move its elements as later requests
  // are added.
  std::optional<std::size_t> index;  // set once the request has been read
  TestHttpReply reply;
  bool sendBody = true;
  qsizetype offset = 0;
  QTimer* pieceTimer = nullptr;
};

TestHttpServer::TestHttpServer() {
  connect(&listener, &QTcpServer::newConnection, this, &TestHttpServer::onConnection);
  // Port 0 lets the system pick a free port, so servers running side by side do not collide;
  // port() tells which one it was.
  if (!listener.listen(QHostAddress::LocalHost, 0))
    qFatal("test HTTP server cannot listen: %s", qPrintable(listener.errorString()));
}

TestHttpServer::~TestHttpServer() {
  // Sockets are the listener's children; they go first, while the records they write to still exist.
  for (auto& socket : sockets) {
    // Null when the socket was already deleted after its disconnect.
    if (!socket) continue;
    // Without this, deleting an open socket could still run the disconnected slot, which writes to
    // `delivered` and emits activity().
    socket->disconnect();
    delete socket.data();
  }
}

quint16 TestHttpServer::port() const {
  return listener.serverPort();
}

QUrl TestHttpServer::url(const QString& pathAndQuery) const {
  return QUrl(QStringLiteral("http://127.0.0.1:") + QString::number(port()) + pathAndQuery);
}

void TestHttpServer::serve(const QByteArray& method, const QByteArray& path, TestHttpReply reply) {
  routes[{method, path}] = std::move(reply);
}

bool TestHttpServer::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  QDeadlineTimer deadline(limit);
  // The condition is tested before the deadline, so one that becomes true during the last wait
  // still counts. A condition that changes without activity() is noticed at the next activity or
  // at the limit.
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QEventLoop loop;
    connect(this, &TestHttpServer::activity, &loop, &QEventLoop::quit);
    QTimer::singleShot(std::chrono::milliseconds(deadline.remainingTime()), &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

void TestHttpServer::onConnection() {
  // One newConnection signal may stand for several waiting sockets, so the queue is emptied.
  while (QTcpSocket* socket = listener.nextPendingConnection()) {
    sockets.emplace_back(socket);
    auto connection = std::make_shared<Connection>();
    connection->socket = socket;
    connect(socket, &QTcpSocket::readyRead, socket, [this, connection] { onReadable(connection); });
    connect(socket, &QTcpSocket::disconnected, socket, [this, connection] {
      if (connection->pieceTimer) connection->pieceTimer->stop();
      // A peer that leaves before its request was read in full has no delivery record to mark.
      // After a complete reply the close is the expected one.
      if (connection->index && !delivered[*connection->index].complete)
        delivered[*connection->index].closedEarly = true;
      connection->socket->deleteLater();
      emit activity();
    });
  }
}

void TestHttpServer::onReadable(const std::shared_ptr<Connection>& connection) {
  QTcpSocket* socket = connection->socket;
  if (connection->index) {
    socket->readAll();  // one exchange per connection
    return;
  }
  // A request may arrive in several reads. The buffer is kept and parsed again from its start
  // until the head and the whole body are there.
  connection->buffer += socket->readAll();
  const qsizetype headEnd = connection->buffer.indexOf("\r\n\r\n");
  if (headEnd < 0) return;

  const QList<QByteArray> lines = connection->buffer.left(headEnd).split('\n');
  TestHttpRequest request;
  // Trimming drops the CR left by splitting at LF. "GET /a?x=1 HTTP/1.1" gives the method "GET"
  // and the path "/a?x=1"; value() yields an empty array for a missing part.
  const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
  request.method = start.value(0);
  request.path = start.value(1);
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray line = lines[i].trimmed();
    const qsizetype colon = line.indexOf(':');
    if (colon > 0) request.headers.emplace_back(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
  }
  // A missing or unreadable length counts as 0, so such a request is taken to have no body.
  const qsizetype length = request.header("Content-Length").value_or("0").toLongLong();
  const qsizetype bodyStart = headEnd + 4;
  // With the head ending at 60, the body starts at 64, and a length of 5 needs 69 bytes in the
  // buffer.
  if (connection->buffer.size() - bodyStart < length) return;
  request.body = connection->buffer.mid(bodyStart, length);
  connection->buffer.clear();

  const QByteArray path = request.path.left(request.path.indexOf('?'));
  // The target with its query is tried first, then the part before the "?": "/a?x=1" prefers a
  // route of that name to "/a".
  auto route = routes.find({request.method, request.path});
  if (route == routes.end()) route = routes.find({request.method, path});
  std::optional<TestHttpReply> answered = responder ? responder(request) : std::nullopt;
  const TestHttpReply reply = answered ? *answered
                              : route != routes.end()
                                  ? route->second
                                  : TestHttpReply{404, {{"Content-Type", "text/plain"}}, "not found"};

  // Taken before the push below, so it is the position the new request and its delivery record
  // get.
  connection->index = received.size();
  connection->sendBody = request.method != "HEAD";
  received.push_back(std::move(request));
  delivered.emplace_back();
  // Sent before the reply, so a test can see a request whose answer is still delayed.
  emit activity();

  // The lambda copies the reply, which is a local here. The socket is the timer's context, so a
  // socket deleted in the meantime cancels the answer.
  if (reply.delay.count() > 0)
    QTimer::singleShot(reply.delay, socket, [this, connection, reply] { respond(connection, reply); });
  else
    respond(connection, reply);
}

void TestHttpServer::respond(const std::shared_ptr<Connection>& connection, const TestHttpReply& reply) {
  // Kept in the connection because later pieces read it after the caller's reply is gone.
  connection->reply = reply;
  QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
  for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
  if (reply.chunked)
    head += "Transfer-Encoding: chunked\r\n";
  else if (!lookup(reply.headers, "Content-Length"))
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
  head += "Connection: close\r\n\r\n";
  connection->socket->write(head);

  if (reply.pieceSize > 0 && connection->sendBody) {
    connection->pieceTimer = new QTimer(connection->socket);
    connect(connection->pieceTimer, &QTimer::timeout, connection->socket,
            [this, connection] { sendPiece(connection); });
    // Started before the first piece is sent, so that sendPiece can stop it again when that piece
    // is the whole body.
    connection->pieceTimer->start(reply.pieceInterval);
  }
  sendPiece(connection);
}

void TestHttpServer::sendPiece(const std::shared_ptr<Connection>& connection) {
  QTcpSocket* socket = connection->socket;
  // The peer may have gone during the delay or between pieces. The delivery record then stays as
  // the disconnected slot left it.
  if (socket->state() != QAbstractSocket::ConnectedState) return;
  const TestHttpReply& reply = connection->reply;
  TestHttpDelivery& delivery = delivered[*connection->index];

  // A body of 10 bytes with pieces of 4 goes out as 4, 4 and 2. A HEAD reply sends 0 bytes, though
  // its head still states the body's length.
  const qsizetype size = !connection->sendBody ? 0
                         : reply.pieceSize > 0 ? std::min(reply.pieceSize, reply.body.size() - connection->offset)
                                               : reply.body.size();
  const QByteArray piece = reply.body.mid(connection->offset, size);
  if (!piece.isEmpty()) {
    socket->write(reply.chunked ? chunkFrame(piece) : piece);
    connection->offset += piece.size();
    delivery.bodyBytesSent += piece.size();
  }
  // An empty body and a HEAD reply are complete on the first call.
  if (!connection->sendBody || connection->offset >= reply.body.size()) {
    if (reply.chunked && connection->sendBody) socket->write("0\r\n\r\n");
    delivery.complete = true;
    if (connection->pieceTimer) connection->pieceTimer->stop();
    // Closes once the bytes already written have gone out.
    socket->disconnectFromHost();
  }
  emit activity();
}
