/*
 * Drives a Unix socket listener from outside and checks whom it serves, what it reads and where it
 * agrees to bind. A request is an 8-byte header, id then payload length, followed by the payload;
 * the handler's answer comes back on the same connection. The listener works from the test
 * thread's event loop, so a check that waits for it must keep that loop running, and a blocking
 * client needs a thread or process of its own. The folder tests need no socket: they put
 * differently shaped things where the runtime or fallback folder should be and look at what is
 * chosen.
 */
#include "platform/LocalPort.h"
#include "platform/fake/FakeClock.h"
#include "support/QtPrinters.h"
#include "support/ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <future>

#include <poll.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Zeroing the struct first is what ends the path with a NUL, since only the path's own bytes are
// copied. The encoded path must be shorter than sun_path.
sockaddr_un addressOf(const QString& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const QByteArray p = QFile::encodeName(path);
  std::memcpy(addr.sun_path, p.constData(), p.size());
  return addr;
}

// A raw client, to say exactly what the listener gets.
int connectTo(const QString& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_un addr = addressOf(path);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    // No descriptor is left open on failure, so callers need only check for a negative result.
    return -1;
  }
  return fd;
}

// A socket bound at `path`; listening when `live`.
int bindAt(const QString& path, bool live) {
  // Binding creates the socket file, and closing the descriptor does not remove it. That is how a
  // caller gets a stale socket: bind without listening, then close.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_un addr = addressOf(path);
  EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
  if (live) {
    EXPECT_EQ(::listen(fd, 4), 0);
  }
  return fd;
}

// Both numbers go out in the machine's own byte order, id first. On a little-endian machine
// header(1, 16) is 01 00 00 00 10 00 00 00.
QByteArray header(quint32 id, quint32 length) {
  QByteArray out(reinterpret_cast<const char*>(&id), 4);
  out.append(reinterpret_cast<const char*>(&length), 4);
  return out;
}

// Whether the listener ended the stream, serving events meanwhile.
bool endedWithin(int fd, int ms) {
  // The wait runs the event loop between tries, and neither poll nor recv may block inside it, or
  // the listener on this thread could never close the connection.
  return QTest::qWaitFor(
      [fd] {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) return false;
        char c;
        const ssize_t n = ::recv(fd, &c, 1, MSG_DONTWAIT);
        // Zero bytes is an orderly end. A close with bytes still unread on the listener's side
        // shows up as ECONNRESET, which is an end as well. A byte of data is not, and it is
        // consumed here.
        return n == 0 || (n < 0 && errno == ECONNRESET);
      },
      ms);
}

// Passes only when there is nothing to read and no hang-up, so reply bytes waiting in the socket
// make it false too.
bool openAfterEvents(int fd) {
  QTest::qWait(20);
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) == 0;
}

// `request` blocks, and the listener runs on this thread: ask from a worker thread and serve
// events until it has its answer.
std::optional<QByteArray> ask(const QString& name, quint32 id, const QByteArray& payload) {
  // The worker gets copies of the arguments. The 5 s allowed for the wait exceed the 1 s and 2 s
  // given to the request together, so a request that keeps to its times is ready before get(),
  // which would block without serving events.
  auto reply = std::async(std::launch::async, [=] { return LocalPort::request(name, id, payload, 1s, 2s); });
  EXPECT_TRUE(QTest::qWaitFor([&] { return reply.wait_for(0s) == std::future_status::ready; }, 5000));
  return reply.get();
}

// Gives each test a private runtime folder of its own and points XDG_RUNTIME_DIR at it. The order
// of the members counts: the folder must exist before the variable and the socket path are derived
// from it, and the variable is restored before the folder is deleted.
class LocalPortTest : public ::testing::Test {
protected:
  QTemporaryDir runtime;  // created 0700
  ScopedEnv env{"XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())};
  QString name = QStringLiteral("test.port");
  QString at = runtime.path() + u'/' + name;

  struct Call {
    quint32 id;
    QByteArray payload;
  };
  std::vector<Call> calls;
  // The handler notes the call in the fixture before it answers. It holds `this`, so a port using
  // it must be gone before the fixture is; ports local to a test body are.
  LocalPort::Handler recorder(std::optional<QByteArray> reply) {
    return [this, reply](quint32 id, const QByteArray& payload) {
      calls.push_back({id, payload});
      return reply;
    };
  }
};

TEST_F(LocalPortTest, RequestGetsTheHandlersReplyOrNothingForARefusal) {
  const struct {
    std::optional<QByteArray> reply;
    QByteArray payload;
  } cases[] = {
      {QByteArray("\x01", 1), QByteArray("{\"asset\":\"$WETH\"}")},
      {QByteArray("longer reply"), QByteArray()},
      {QByteArray(), QByteArray("x")},  // an empty reply reads like a refusal
      {std::nullopt, QByteArray("refused")},
  };
  // The port lives for one round, and its destructor removes the socket, so the next round can
  // listen under the same name.
  for (const auto& c : cases) {
    calls.clear();
    auto port = LocalPort::listen(name, recorder(c.reply));
    ASSERT_TRUE(port);
    EXPECT_EQ(port->path(), at);
    // A refusal reaches the client as an empty reply, not as nullopt; nullopt is what a client
    // gets when nobody listens.
    EXPECT_EQ(ask(name, 7, c.payload), c.reply.value_or(QByteArray()));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].id, 7u);
    EXPECT_EQ(calls[0].payload, c.payload);
  }
}

TEST_F(LocalPortTest, NoListenerMeansNoReply) {
  EXPECT_EQ(LocalPort::request(name, 1, "x", 1s, 2s), std::nullopt);
  {
    auto port = LocalPort::listen(name, recorder(QByteArray("y")));
    ASSERT_TRUE(port);
  }
  EXPECT_FALSE(QFile::exists(at));  // the port removed its own socket
  EXPECT_EQ(LocalPort::request(name, 1, "x", 1s, 2s), std::nullopt);
}

TEST_F(LocalPortTest, AnnouncingMoreThanTheLimitEndsTheConnectionUnread) {
  LocalPortLimits limits;
  limits.maxPayload = 16;
  auto port = LocalPort::listen(name, recorder(QByteArray("ok")), Clock::system(), limits);
  ASSERT_TRUE(port);
  // The limit itself, the first length above it, and the largest a header can announce, which
  // would be -1 if it were ever read as a signed number.
  for (const quint32 length : {16u, 17u, 0xFFFFFFFFu}) {
    calls.clear();
    const int fd = connectTo(at);
    ASSERT_GE(fd, 0);
    // Only the header: the listener must decide before any payload comes.
    const QByteArray h = header(1, length);
    ASSERT_EQ(::send(fd, h.constData(), h.size(), MSG_NOSIGNAL), h.size());
    if (length <= limits.maxPayload) {
      // At the limit the listener has to wait for the payload: the connection is neither closed
      // nor answered yet.
      EXPECT_TRUE(openAfterEvents(fd)) << length;
      const QByteArray payload(length, 'p');
      ASSERT_EQ(::send(fd, payload.constData(), payload.size(), MSG_NOSIGNAL), payload.size());
      EXPECT_TRUE(QTest::qWaitFor([&] { return calls.size() == 1; }, 2000));
    } else {
      EXPECT_TRUE(endedWithin(fd, 2000)) << length;
      EXPECT_TRUE(calls.empty());
    }
    ::close(fd);
  }
}

TEST_F(LocalPortTest, ASilentPeerIsDroppedAfterItsTimeAndHoldsNobodyUp) {
  FakeClock clock;
  LocalPortLimits limits;
  limits.requestTime = Seconds(2);
  auto port = LocalPort::listen(name, recorder(QByteArray("ok")), clock, limits);
  ASSERT_TRUE(port);
  const int silent = connectTo(at);
  ASSERT_GE(silent, 0);
  ASSERT_EQ(::send(silent, "\x01\x00\x00", 3, MSG_NOSIGNAL), 3);  // part of a header, then nothing
  // Time may move only once the listener has accepted the peer and set its timer. Advancing the
  // fake clock earlier would start the 2 s from the later time.
  ASSERT_TRUE(QTest::qWaitFor([&] { return clock.pending() == 1; }, 2000));

  // A second client gets its full answer while the first still sits on its 3 of 8 header bytes.
  EXPECT_EQ(ask(name, 1, "meanwhile"), QByteArray("ok"));

  clock.advance(Seconds(1.9));
  EXPECT_TRUE(openAfterEvents(silent));
  // The two steps add up to 2.1 s and so straddle the limit of 2 s: still open at 1.9, dropped
  // now.
  clock.advance(Seconds(0.2));
  EXPECT_TRUE(endedWithin(silent, 2000));
  EXPECT_EQ(calls.size(), 1u);
  // Neither the served nor the dropped connection may leave a timer behind.
  EXPECT_EQ(clock.pending(), 0u);
  ::close(silent);
}

TEST_F(LocalPortTest, ConnectionsBeyondTheLimitAreDroppedAtOnce) {
  LocalPortLimits limits;
  limits.maxConnections = 2;
  auto port = LocalPort::listen(name, recorder(QByteArray("ok")), Clock::system(), limits);
  ASSERT_TRUE(port);
  // All three connects succeed in the kernel's queue before the listener runs, as no events are
  // served here. It then accepts them in this order, which makes the third the one too many.
  const int first = connectTo(at), second = connectTo(at), third = connectTo(at);
  EXPECT_TRUE(endedWithin(third, 2000));
  EXPECT_TRUE(openAfterEvents(first));
  EXPECT_TRUE(openAfterEvents(second));
  for (int fd : {first, second, third}) ::close(fd);
}

TEST_F(LocalPortTest, WhatStandsAtThePlaceDecidesWhetherListeningMayReplaceIt) {
  enum Kind { liveSocket, staleSocket, regularFile, symbolicLink, ourLivePort };
  const struct {
    Kind kind;
    bool listens;
  } cases[] = {
      {liveSocket, false}, {staleSocket, true}, {regularFile, false}, {symbolicLink, false}, {ourLivePort, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.kind));
    // Clears what the previous case left, as closing a plain descriptor does not unlink its socket
    // file.
    QFile::remove(at);
    int fd = -1;
    std::unique_ptr<LocalPort> first;
    switch (c.kind) {
      case liveSocket:
        fd = bindAt(at, true);
        break;
      // The file stays but nothing accepts on it, so it is the one kind here that may be replaced.
      case staleSocket:
        ::close(bindAt(at, false));
        break;
      case regularFile: {
        QFile f(at);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
        break;
      }
      case symbolicLink:
        // The target does not exist. A check that followed the link would find the place empty,
        // which is also why the test looks with lstat.
        ASSERT_TRUE(QFile::link(runtime.path() + QStringLiteral("/elsewhere"), at));
        break;
      case ourLivePort:
        first = LocalPort::listen(name, recorder(QByteArray("first")));
        ASSERT_TRUE(first);
        break;
    }
    struct stat before {};
    ASSERT_EQ(::lstat(QFile::encodeName(at).constData(), &before), 0);

    auto port = LocalPort::listen(name, recorder(QByteArray("second")));
    EXPECT_EQ(bool(port), c.listens);
    if (port) {
      EXPECT_EQ(ask(name, 1, "x"), QByteArray("second"));
    } else {
      struct stat after {};
      ASSERT_EQ(::lstat(QFile::encodeName(at).constData(), &after), 0);
      EXPECT_EQ(after.st_ino, before.st_ino);  // left exactly as it was
    }
    if (c.kind == liveSocket) {
      // Nobody calls accept on the bound socket; the kernel completes the connection from the
      // listen queue. Success therefore shows that the file still leads to that socket.
      const int client = connectTo(at);
      EXPECT_GE(client, 0);  // the live listener still answers on its file
      ::close(client);
    }
    if (first) {
      EXPECT_EQ(ask(name, 1, "x"), QByteArray("first"));
    }
    if (fd >= 0) ::close(fd);
  }
}

TEST_F(LocalPortTest, AHandlerMayDropThePortWhileAnswering) {
  std::unique_ptr<LocalPort> port;
  // `port` is captured by reference because it is still empty when the handler is made. After the
  // reset the handler touches no capture, only the value it returns.
  port = LocalPort::listen(name, [&](quint32, const QByteArray&) -> std::optional<QByteArray> {
    port.reset();
    return QByteArray("late");
  });
  ASSERT_TRUE(port);
  // The connection ends without the reply: the client reads the empty answer it would also get for
  // a refusal.
  EXPECT_EQ(ask(name, 1, "x"), QByteArray());
  EXPECT_FALSE(port);
  EXPECT_FALSE(QFile::exists(at));
}

// A child process connects with another effective user ID while keeping root's file access,
// which only root can arrange. Its exit status says whether it got reply data.
TEST_F(LocalPortTest, PeersOfAnotherUserAreDropped) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
  auto port = LocalPort::listen(name, recorder(QByteArray("ok")));
  ASSERT_TRUE(port);
  const sockaddr_un addr = addressOf(at);
  // User 0 is the control. It goes through the same child code and must be answered, so silence
  // for 65534 can be put down to the user ID.
  for (const uid_t uid : {uid_t(0), uid_t(65534)}) {
    calls.clear();
    const QByteArray request = header(1, 1) + "x";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit on every path, so the copied test runner, fixture and port
    // never run their destructors, which would delete the parent's socket and folder.
    if (child == 0) {
      if (uid != 0) {
        if (::seteuid(uid) != 0) ::_exit(3);
        // setfsuid answers with the previous value, so a second call tells whether the first took.
        ::setfsuid(0);
        if (::setfsuid(0) != 0) ::_exit(3);
      }
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) ::_exit(4);
      if (::send(fd, request.constData(), request.size(), MSG_NOSIGNAL) != request.size()) ::_exit(5);
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 3000) <= 0) ::_exit(6);
      char c;
      ::_exit(::recv(fd, &c, 1, 0) > 0 ? 0 : 1);
    }
    int status = 0;
    // Polls for the child instead of blocking in waitpid: the child waits for the listener, and
    // the listener needs this thread's events. The child's own 3 s end before these 5 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 5000));
    ASSERT_TRUE(WIFEXITED(status));
    // Statuses 3 to 6 mean that a step before the read failed. They differ from both expected
    // values, so a broken setup cannot pass for a dropped peer.
    EXPECT_EQ(WEXITSTATUS(status), uid == 0 ? 0 : 1) << uid;
    EXPECT_EQ(calls.size(), uid == 0 ? 1u : 0u) << uid;
  }
}

// The temporary folder, which holds our own folder, is a fresh one for each test.
class FolderTest : public ::testing::Test {
protected:
  QTemporaryDir base;
  ScopedEnv tmp{"TMPDIR", QFile::encodeName(base.path())};
  // The name carries the real user ID. It has to match the path the port derives from TMPDIR,
  // since the tests compare the two as strings.
  QString fallback = base.path() + QStringLiteral("/veltrax-") + QString::number(::getuid());
};

enum class Shape { private0700, open0755, group0750, sticky1700, symlinkToPrivate, regularFile, otherOwner, missing };

// The ASSERTs return from this function alone; the calling test goes on with whatever was made.
void make(const QString& dir, Shape shape) {
  const QByteArray p = QFile::encodeName(dir);
  switch (shape) {
    case Shape::missing:
      return;
    case Shape::regularFile: {
      QFile f(dir);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      return;
    }
    case Shape::symlinkToPrivate:
      ASSERT_EQ(::mkdir((p + ".real").constData(), 0700), 0);
      ASSERT_TRUE(QFile::link(dir + QStringLiteral(".real"), dir));
      return;
    default:
      break;
  }
  ASSERT_EQ(::mkdir(p.constData(), 0700), 0);
  const mode_t mode = shape == Shape::open0755     ? 0755
                      : shape == Shape::group0750  ? 0750
                      : shape == Shape::sticky1700 ? 01700
                                                   : 0700;
  // mkdir's mode is cut by the umask and chmod's is not, so the exact bits are set in a second
  // step.
  ASSERT_EQ(::chmod(p.constData(), mode), 0);
  if (shape == Shape::otherOwner) {
    ASSERT_EQ(::chown(p.constData(), 65534, 65534), 0);
  }
}

// A missing folder is not safe to use as it stands, yet it is the one unsafe shape that
// folder(true) can turn into a good one by creating it.
const struct {
  Shape shape;
  bool safe;
} folderShapes[] = {
    {Shape::private0700, true}, {Shape::open0755, false},         {Shape::group0750, false},
    {Shape::sticky1700, false}, {Shape::symlinkToPrivate, false}, {Shape::regularFile, false},
    {Shape::otherOwner, false}, {Shape::missing, false},
};

TEST_F(FolderTest, TheRuntimeFolderIsUsedOnlyWhenPrivateElseOurOwnFolder) {
  for (const auto& c : folderShapes) {
    if (c.shape == Shape::otherOwner && ::geteuid() != 0) continue;  // needs root to give a folder away
    SCOPED_TRACE(int(c.shape));
    QTemporaryDir each;
    const QString d = each.path() + QStringLiteral("/d");
    make(d, c.shape);
    EXPECT_EQ(LocalPort::safeFolder(d), c.safe);
    ScopedEnv runtime("XDG_RUNTIME_DIR", QFile::encodeName(d));
    // Nothing has made the fallback folder at this point, and `false` forbids making it, so a
    // refused runtime folder leaves no folder to return.
    EXPECT_EQ(LocalPort::folder(false), c.safe ? std::optional(d) : std::nullopt);
  }
  // Unset or relative: our own folder, made only when asked to.
  for (const std::optional<QByteArray>& value : {std::optional<QByteArray>(), std::optional(QByteArray("run/user"))}) {
    ScopedEnv runtime("XDG_RUNTIME_DIR", value);
    // The first check after this needs the fallback absent, while the round before has just
    // created it.
    QDir(fallback).removeRecursively();
    EXPECT_EQ(LocalPort::folder(false), std::nullopt);
    EXPECT_EQ(LocalPort::folder(true), std::optional(fallback));
    EXPECT_TRUE(LocalPort::safeFolder(fallback));
  }
}

TEST_F(FolderTest, OurOwnFolderIsRefusedUnlessPrivateAndLeftAsItWas) {
  ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
  for (const auto& c : folderShapes) {
    if (c.shape == Shape::otherOwner && ::geteuid() != 0) continue;
    SCOPED_TRACE(int(c.shape));
    // The shapes need different removals: this one takes a directory, the next a regular file or a
    // link, and the last the folder a link pointed to.
    QDir(fallback).removeRecursively();
    QFile::remove(fallback);
    QDir(fallback + QStringLiteral(".real")).removeRecursively();
    make(fallback, c.shape);
    struct stat before {};
    const bool existed = ::lstat(QFile::encodeName(fallback).constData(), &before) == 0;
    // Under this mask a plain mkdir with 0700 would give 0500, so the mode must be set explicitly.
    // The mask belongs to the whole process and is put back right after the call, before an ASSERT
    // can leave the test.
    const mode_t oldMask = ::umask(0277);  // a new folder still gets exactly 0700
    EXPECT_EQ(LocalPort::folder(true).has_value(), c.safe || c.shape == Shape::missing);
    ::umask(oldMask);
    struct stat after {};
    ASSERT_EQ(::lstat(QFile::encodeName(fallback).constData(), &after), 0);
    if (existed)
      EXPECT_EQ(after.st_mode, before.st_mode);
    else
      EXPECT_EQ(after.st_mode & 07777, 0700u);
  }
}

}  // namespace
