/*
 * Serves one framed request per connection on a Unix socket, and sends one as a blocking client.
 * listen() takes the name's lock, clears a stale socket file, binds and starts a notifier; from
 * there accept(), readable(), answer() and flush() carry a connection until drop() closes it. Impl
 * owns the connections, while notifier and timer callbacks hold weak pointers, so a late callback
 * finds nothing to act on. request() shares the address, peer check and framing helpers but waits
 * with poll() against deadlines instead of using the event loop.
 */
#include "platform/LocalPort.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using SteadyClock = std::chrono::steady_clock;

// Both ends apply this bound: answer() checks the handler's reply against it, and request() checks
// the announced length before allocating a buffer of that size.
constexpr quint32 maxReply = 64 * 1024;

struct DeleteLater {
  void operator()(QObject* object) const { object->deleteLater(); }
};
// Notifiers may be dropped from inside their own signal, so they go through deleteLater.
using Notifier = std::unique_ptr<QSocketNotifier, DeleteLater>;

// Sole owner of a descriptor, with -1 for none. Moving leaves -1 behind, so each descriptor is
// closed once, and every early return below closes what it had opened.
class Fd {
public:
  Fd() = default;
  explicit Fd(int f) : fd(f) {}
  Fd(Fd&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      reset();
      fd = std::exchange(other.fd, -1);
    }
    return *this;
  }
  ~Fd() { reset(); }
  int get() const { return fd; }
  explicit operator bool() const { return fd >= 0; }
  void reset() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }

private:
  int fd = -1;
};

std::optional<sockaddr_un> address(const QString& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const QByteArray encoded = QFile::encodeName(path);
  // The comparison is >= because the zeroed structure must keep one byte for the closing NUL: with
  // the 108-byte sun_path of Linux, 107 encoded bytes fit and 108 do not.
  if (encoded.isEmpty() || std::size_t(encoded.size()) >= sizeof addr.sun_path) return std::nullopt;
  std::memcpy(addr.sun_path, encoded.constData(), encoded.size());
  return addr;
}

// The name must be one path component. A slash or ".." would lead out of the port folder, and a
// NUL would cut the path short in the system calls.
bool validName(const QString& name) {
  return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(QChar(0));
}

std::optional<QString> pathFor(const QString& name, bool create) {
  if (!validName(name)) return std::nullopt;
  const std::optional<QString> dir = LocalPort::folder(create);
  if (!dir) return std::nullopt;
  return *dir + u'/' + name;
}

// The kernel supplies these credentials, not the peer's messages. Both ends use them: accept() for
// the client, request() for the listener.
std::optional<uid_t> peerUID(int fd) {
  ucred cred{};
  socklen_t length = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || length != sizeof cred) return std::nullopt;
  return cred.uid;
}

void appendU32(QByteArray& out, quint32 value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}
// Copies the bytes because a position inside a buffer need not be aligned for a quint32.
quint32 readU32(const char* bytes) {
  quint32 value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// Whether a listener answers at `addr`. Only a refused connection proves the file stale; any
// other failure (a full backlog, say) may hide a live listener.
enum class Probe { live, stale, gone };
Probe probe(const sockaddr_un& addr) {
  Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  // Without a socket nothing is proved, so the answer is live: listen() then gives up instead of
  // unlinking a file that may be in use.
  if (!fd) return Probe::live;
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) return Probe::live;
  if (errno == ECONNREFUSED) return Probe::stale;
  if (errno == ENOENT) return Probe::gone;
  return Probe::live;
}

// Whole milliseconds for poll(), rounded down and capped at a minute. With 90 s left it gives
// 60000, and waitFor() goes round again for the rest; with 0.4 ms left it gives 0.
int remainingMs(SteadyClock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
  return left <= 0 ? 0 : int(std::min<long long>(left, 60'000));
}

// Waits until `fd` is ready for `events` or the deadline passes.
bool waitFor(int fd, short events, SteadyClock::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int left = remainingMs(deadline);
    const int n = ::poll(&p, 1, left);
    // Also true when poll() reports an error or a hang-up; the caller's next send or recv then
    // returns the actual result.
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
    // A zero from poll() alone is not a time-out, since the wait may have been capped or rounded
    // down; only the clock decides.
    if (n == 0 && SteadyClock::now() >= deadline) return false;
  }
}

// Reads exactly `count` bytes. Returns how many came before the end of the stream; none on a
// time-out or an error.
std::optional<qsizetype> receiveAll(int fd, char* into, qsizetype count, SteadyClock::time_point deadline) {
  qsizetype got = 0;
  while (got < count) {
    const ssize_t n = ::recv(fd, into + got, count - got, 0);
    if (n > 0) {
      got += n;
    } else if (n == 0) {
      return got;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (!waitFor(fd, POLLIN, deadline)) return std::nullopt;
    } else if (errno != EINTR) {
      return std::nullopt;
    }
  }
  return got;
}

}  // namespace

// Lives in a shared_ptr so that a callback can keep it alive while the handler destroys the
// LocalPort. Cleanup therefore hangs on close(), not on the last reference going away.
struct LocalPort::Impl : std::enable_shared_from_this<LocalPort::Impl> {
  struct Connection {
    Fd fd;
    Notifier reader;
    Notifier writer;
    TimerHandle deadline;
    QByteArray in;
    QByteArray out;
    qsizetype sent = 0;
    // Set once by drop(). Code that still holds the connection after a callback checks it before
    // touching the closed descriptor or the notifiers.
    bool dropped = false;
  };

  QString path;
  Fd listener;
  Fd lock;
  // Identity of the socket file bound by listen(). close() compares it, so a different file that
  // has since taken the path is left alone.
  dev_t device = 0;
  ino_t inode = 0;
  Handler handler;
  Clock& clock;
  LocalPortLimits limits;
  Notifier acceptor;
  TimerHandle acceptPause;
  std::vector<std::shared_ptr<Connection>> connections;
  bool closed = false;

  Impl(Clock& c, LocalPortLimits l) : clock(c), limits(l) {}

  // Separate from the constructor because weak_from_this() yields nothing until the shared_ptr
  // owns the object.
  void start() {
    acceptor.reset(new QSocketNotifier(listener.get(), QSocketNotifier::Read));
    std::weak_ptr<Impl> weak = weak_from_this();
    QObject::connect(acceptor.get(), &QSocketNotifier::activated, acceptor.get(), [weak] {
      if (auto self = weak.lock()) self->accept();
    });
  }

  void accept() {
    for (;;) {
      if (closed) return;
      Fd peer(::accept4(listener.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
      if (!peer) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) pauseAccepting();
        return;
      }
      // Here and at the user check below, continue destroys `peer`, which closes the connection;
      // the loop goes on until the queue is empty.
      if (int(connections.size()) >= limits.maxConnections) continue;
      const std::optional<uid_t> uid = peerUID(peer.get());
      if (!uid || *uid != ::getuid()) continue;
      add(std::move(peer));
    }
  }

  // Out of descriptors or memory: the pending connection stays queued and would wake the
  // notifier again at once, so look again a little later.
  void pauseAccepting() {
    acceptor->setEnabled(false);
    std::weak_ptr<Impl> weak = weak_from_this();
    acceptPause = clock.after(Seconds(1), [weak] {
      // close() resets the acceptor, so `closed` must be checked before it is used.
      if (auto self = weak.lock(); self && !self->closed) self->acceptor->setEnabled(true);
    });
  }

  void add(Fd peer) {
    auto connection = std::make_shared<Connection>();
    connection->fd = std::move(peer);
    connection->reader.reset(new QSocketNotifier(connection->fd.get(), QSocketNotifier::Read));
    std::weak_ptr<Impl> weakSelf = weak_from_this();
    std::weak_ptr<Connection> weakConnection = connection;
    QObject::connect(connection->reader.get(), &QSocketNotifier::activated, connection->reader.get(),
                     [weakSelf, weakConnection] {
                       auto self = weakSelf.lock();
                       auto c = weakConnection.lock();
                       if (self && c) self->readable(c);
                     });
    // One timer covers the whole request and is not extended by progress: a peer sending a byte
    // now and then is still dropped after requestTime.
    connection->deadline = clock.after(limits.requestTime, [weakSelf, weakConnection] {
      auto self = weakSelf.lock();
      auto c = weakConnection.lock();
      if (self && c) self->drop(c);
    });
    connections.push_back(std::move(connection));
  }

  // The single way a connection ends; repeated calls do nothing. Callers must pass a shared_ptr of
  // their own, not a reference to an element of `connections`, because the erase at the end would
  // change that element while it is in use.
  void drop(const std::shared_ptr<Connection>& c) {
    if (c->dropped) return;
    c->dropped = true;
    c->deadline.cancel();
    // A notifier must be off before its descriptor closes.
    if (c->reader) c->reader->setEnabled(false);
    if (c->writer) c->writer->setEnabled(false);
    c->reader.reset();
    c->writer.reset();
    c->fd.reset();
    std::erase(connections, c);
  }

  // Collects the request over as many wake-ups as it takes. For a 5-byte payload, `wanted` is 8
  // until the header is in, then 13, so the next recv asks for at most 5 bytes.
  void readable(const std::shared_ptr<Connection>& c) {
    constexpr qsizetype header = 8;
    char buffer[4096];
    for (;;) {
      if (c->dropped) return;
      // Read no further than the announced request, so a peer cannot make us buffer more.
      const qsizetype wanted = c->in.size() < header ? header : header + qsizetype(readU32(c->in.constData() + 4));
      const qsizetype chunk = std::min<qsizetype>(wanted - c->in.size(), sizeof buffer);
      const ssize_t n = ::recv(c->fd.get(), buffer, chunk, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      if (n <= 0) return drop(c);  // the peer left before its request was complete
      c->in.append(buffer, n);
      // Checked the moment the header is complete, before any payload byte is read, so `in` never
      // grows past 8 + maxPayload.
      if (c->in.size() == header && readU32(c->in.constData() + 4) > limits.maxPayload) return drop(c);
      // An empty payload is complete at 8 bytes and is answered at once. Looping again would make
      // a recv of zero bytes, whose result of 0 would look like the peer leaving.
      if (c->in.size() >= header && c->in.size() == header + qsizetype(readU32(c->in.constData() + 4)))
        return answer(c);
    }
  }

  void answer(const std::shared_ptr<Connection>& c) {
    // A connection carries one request. With the reader off, later input cannot start readable()
    // again while the handler runs or the reply is being sent.
    c->reader->setEnabled(false);
    c->deadline.cancel();
    const quint32 messageID = readU32(c->in.constData());
    const QByteArray payload = c->in.mid(8);
    c->in.clear();
    // Both are held by the caller, so the handler may destroy the port meanwhile.
    std::optional<QByteArray> reply;
    try {
      // An exception counts as a refusal and does not travel on into the event loop.
      reply = handler(messageID, payload);
    } catch (...) {
      reply.reset();
    }
    // The handler may have destroyed the port, in which case close() has already dropped this
    // connection and its descriptor is gone.
    if (closed || c->dropped) return;
    if (!reply || quint32(reply->size()) > maxReply) return drop(c);
    // Even an empty reply sends four length bytes, which distinguishes it on the wire from a
    // refusal, where the stream ends with none.
    appendU32(c->out, quint32(reply->size()));
    c->out.append(*reply);
    // Sending a reply also gets bounded time.
    std::weak_ptr<Impl> weakSelf = weak_from_this();
    std::weak_ptr<Connection> weakConnection = c;
    c->deadline = clock.after(limits.requestTime, [weakSelf, weakConnection] {
      auto self = weakSelf.lock();
      auto connection = weakConnection.lock();
      if (self && connection) self->drop(connection);
    });
    flush(c);
  }

  // Sends from `sent` onwards and can be entered again: when the socket is full it returns, and
  // the write notifier calls it to continue where it stopped.
  void flush(const std::shared_ptr<Connection>& c) {
    while (c->sent < c->out.size()) {
      // MSG_NOSIGNAL turns a departed peer into an error return; otherwise SIGPIPE would by
      // default end the process.
      const ssize_t n = ::send(c->fd.get(), c->out.constData() + c->sent, c->out.size() - c->sent, MSG_NOSIGNAL);
      if (n > 0) {
        c->sent += n;
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (!c->writer) {
          c->writer.reset(new QSocketNotifier(c->fd.get(), QSocketNotifier::Write));
          std::weak_ptr<Impl> weakSelf = weak_from_this();
          std::weak_ptr<Connection> weakConnection = c;
          QObject::connect(c->writer.get(), &QSocketNotifier::activated, c->writer.get(), [weakSelf, weakConnection] {
            auto self = weakSelf.lock();
            auto connection = weakConnection.lock();
            if (self && connection && !connection->dropped) self->flush(connection);
          });
        }
        c->writer->setEnabled(true);
        return;
      } else {
        return drop(c);
      }
    }
    // The reply is in the peer's queue; closing ends its stream after it.
    drop(c);
  }

  void close() {
    if (closed) return;
    // Set first, so that an accept() loop or an answer() further up the stack stops when control
    // returns to it.
    closed = true;
    acceptPause.cancel();
    if (acceptor) acceptor->setEnabled(false);
    acceptor.reset();
    while (!connections.empty()) {
      // A copy, not a reference, because drop() erases the element from the vector.
      const auto c = connections.back();
      drop(c);
    }
    listener.reset();
    // Remove the file only while it is still the socket this port bound.
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && st.st_dev == device && st.st_ino == inode)
      ::unlink(QFile::encodeName(path).constData());
    // Released last: another instance can take the name only once the listener is closed and its
    // file dealt with.
    lock.reset();
  }
};

LocalPort::LocalPort(std::shared_ptr<Impl> i) : impl(std::move(i)) {}

LocalPort::~LocalPort() {
  // Explicit, because a callback in progress may hold Impl beyond this destructor.
  impl->close();
}

QString LocalPort::path() const {
  return impl->path;
}

std::unique_ptr<LocalPort> LocalPort::listen(const QString& name, Handler handler, Clock& clock,
                                             LocalPortLimits limits) {
  const std::optional<QString> path = pathFor(name, true);
  if (!path) return nullptr;
  const std::optional<sockaddr_un> addr = address(*path);
  if (!addr) return nullptr;
  const QByteArray encoded = QFile::encodeName(*path);

  auto impl = std::make_shared<Impl>(clock, limits);
  impl->path = *path;
  impl->handler = std::move(handler);

  // Whoever holds the lock owns the name, so the check below and the bind cannot race with
  // another instance starting at the same moment. The lock file stays: removing it would let
  // two processes lock two different files of the same name.
  impl->lock = Fd(::open((encoded + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  // The lock belongs to the open descriptor, so it ends with the process, even after a crash. If
  // another holder has it, LOCK_NB makes this fail at once instead of waiting.
  if (!impl->lock || ::flock(impl->lock.get(), LOCK_EX | LOCK_NB) != 0) return nullptr;

  struct stat st {};
  if (::lstat(encoded.constData(), &st) == 0) {
    // Anything but a socket at this path, a symbolic link included, is left untouched and the name
    // is given up.
    if (!S_ISSOCK(st.st_mode)) return nullptr;
    switch (probe(*addr)) {
      case Probe::live:
        return nullptr;
      case Probe::stale:
        // ENOENT is fine here: the file is already gone, which is what bind() needs.
        if (::unlink(encoded.constData()) != 0 && errno != ENOENT) return nullptr;
        break;
      case Probe::gone:
        break;
    }
  } else if (errno != ENOENT) {
    return nullptr;
  }

  impl->listener = Fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!impl->listener) return nullptr;
  if (::bind(impl->listener.get(), reinterpret_cast<const sockaddr*>(&*addr), sizeof *addr) != 0) return nullptr;
  if (::lstat(encoded.constData(), &st) != 0) return nullptr;
  impl->device = st.st_dev;
  impl->inode = st.st_ino;
  if (::listen(impl->listener.get(), 16) != 0) {
    ::unlink(encoded.constData());
    return nullptr;
  }
  impl->start();
  // make_unique cannot reach the private constructor.
  return std::unique_ptr<LocalPort>(new LocalPort(std::move(impl)));
}

std::optional<QByteArray> LocalPort::request(const QString& name, quint32 messageID, const QByteArray& payload,
                                             std::chrono::milliseconds sendTimeout,
                                             std::chrono::milliseconds receiveTimeout) {
  // The length must survive the 32-bit field: a payload of 4294967296 bytes would be announced as
  // 0.
  if (qsizetype(quint32(payload.size())) != payload.size()) return std::nullopt;
  const std::optional<QString> path = pathFor(name, false);
  if (!path) return std::nullopt;
  const std::optional<sockaddr_un> addr = address(*path);
  if (!addr) return std::nullopt;

  const auto sendDeadline = SteadyClock::now() + sendTimeout;
  Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) return std::nullopt;
  // A blocking connect waits while the listener's backlog is full; this bounds that wait.
  const auto ms = std::max<long long>(sendTimeout.count(), 1);
  // Splits milliseconds into seconds and microseconds: 1500 becomes 1 s and 500000 µs. The minimum
  // of 1 ms above matters because a zero timeval means no time limit at all.
  const timeval tv{time_t(ms / 1000), suseconds_t((ms % 1000) * 1000)};
  if (::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv) != 0) return std::nullopt;
  int connected;
  do {
    connected = ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&*addr), sizeof *addr);
  } while (connected != 0 && errno == EINTR && SteadyClock::now() < sendDeadline);
  if (connected != 0) return std::nullopt;
  const std::optional<uid_t> uid = peerUID(fd.get());
  // Checked before the first byte is sent, so the payload does not reach a listener run by another
  // user.
  if (!uid || *uid != ::getuid()) return std::nullopt;
  const int flags = ::fcntl(fd.get(), F_GETFL);
  // From here send and recv return EAGAIN instead of blocking, which lets waitFor() hold the whole
  // exchange to its deadlines rather than each call to its own time-out.
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags | O_NONBLOCK) != 0) return std::nullopt;

  QByteArray out;
  appendU32(out, messageID);
  appendU32(out, quint32(payload.size()));
  out.append(payload);
  qsizetype sent = 0;
  while (sent < out.size()) {
    const ssize_t n = ::send(fd.get(), out.constData() + sent, out.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += n;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!waitFor(fd.get(), POLLOUT, sendDeadline)) return std::nullopt;
    } else if (!(n < 0 && errno == EINTR)) {
      return std::nullopt;
    }
  }

  // Starts once the request is fully sent, so slow sending does not eat into it. Header and body
  // share this one deadline.
  const auto receiveDeadline = SteadyClock::now() + receiveTimeout;
  char header[4];
  const std::optional<qsizetype> got = receiveAll(fd.get(), header, sizeof header, receiveDeadline);
  if (!got) return std::nullopt;
  if (*got == 0) return QByteArray();  // refused: the stream ended without reply data
  if (*got != qsizetype(sizeof header)) return std::nullopt;
  const quint32 length = readU32(header);
  if (length > maxReply) return std::nullopt;
  QByteArray reply(qsizetype(length), Qt::Uninitialized);
  const std::optional<qsizetype> body = receiveAll(fd.get(), reply.data(), length, receiveDeadline);
  // A stream that ends inside the body is an error; the uninitialized buffer is returned only when
  // completely filled.
  if (!body || *body != qsizetype(length)) return std::nullopt;
  return reply;
}

bool LocalPort::safeFolder(const QString& dir) {
  struct stat st {};
  if (dir.isEmpty() || ::lstat(QFile::encodeName(dir).constData(), &st) != 0) return false;
  // The mask includes the setuid, setgid and sticky bits, so 01700 is turned down just as 0750 is.
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 07777) == 0700;
}

std::optional<QString> LocalPort::folder(bool create) {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (QDir::isAbsolutePath(runtime) && safeFolder(runtime)) return runtime;

  QString temp = qEnvironmentVariable("TMPDIR");
  if (!QDir::isAbsolutePath(temp)) temp = QStringLiteral("/tmp");
  const QString own = temp + QStringLiteral("/veltrax-") + QString::number(::getuid());
  const QByteArray encoded = QFile::encodeName(own);
  // When the folder exists already, mkdir fails and its mode is not changed; the check below
  // accepts or rejects it as it stands.
  if (create && ::mkdir(encoded.constData(), 0700) == 0) {
    // The umask may have taken bits away; the new folder is ours to set.
    if (::chmod(encoded.constData(), 0700) != 0) return std::nullopt;
  }
  if (safeFolder(own)) return own;
  return std::nullopt;
}
