#pragma once
// A named local message port between processes of the same user: one request, one reply.
//
// The port is a Unix stream socket in the user's private runtime folder. A request is a message
// ID and a payload; the listener answers with reply bytes or refuses by closing without any.
// On the wire (native byte order, both ends on one machine):
//   request: u32 message ID, u32 payload length, payload
//   reply:   u32 length, bytes; a refusal is the end of the stream before any byte.

#include "platform/Clock.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

struct LocalPortLimits {
  // Longest payload the listener reads; a longer announcement ends the connection unread.
  quint32 maxPayload = 4096;
  // Time a peer has to deliver its whole request.
  Seconds requestTime{2};
  // Connections served at once; further peers are dropped at once.
  int maxConnections = 8;
};

class LocalPort {
public:
  // Reply bytes for a request, or none to refuse it. Runs on the main thread; it may destroy
  // the port.
  using Handler = std::function<std::optional<QByteArray>(quint32 messageID, const QByteArray& payload)>;

  // Starts listening on the main thread under `name` in `folder(true)`. None when no safe folder
  // exists, when another live listener answers under the name, or when something that is not a
  // socket stands at its place. A socket file that nobody answers on is replaced.
  static std::unique_ptr<LocalPort> listen(const QString& name, Handler handler, Clock& clock = Clock::system(),
                                           LocalPortLimits limits = {});

  // Stops listening and removes the socket file this port created.
  ~LocalPort();
  LocalPort(const LocalPort&) = delete;
  LocalPort& operator=(const LocalPort&) = delete;

  // The socket's file.
  QString path() const;

  // Sends one request and waits for its reply: blocking, for a single-threaded helper process,
  // never for the app's main thread. `sendTimeout` bounds connecting and sending, then
  // `receiveTimeout` bounds waiting for the reply. The reply (empty when the listener refused),
  // or none when there is no such port, the listener is another user's, or a time-out or an
  // error ended the exchange.
  static std::optional<QByteArray> request(const QString& name, quint32 messageID, const QByteArray& payload,
                                           std::chrono::milliseconds sendTimeout,
                                           std::chrono::milliseconds receiveTimeout);

  // The private folder that holds the ports: $XDG_RUNTIME_DIR when it is safe, otherwise
  // "veltrax-<uid>" in the temporary folder ($TMPDIR or /tmp), created when `create` is set.
  // None when neither is safe.
  static std::optional<QString> folder(bool create);
  // Whether `dir` is a folder itself (not a symbolic link), owned by this user, of mode 0700.
  static bool safeFolder(const QString& dir);

private:
  struct Impl;
  explicit LocalPort(std::shared_ptr<Impl> impl);
  std::shared_ptr<Impl> impl;
};
