/*
 * Takes named locks in a temporary runtime directory and checks who can hold them, when they come
 * free and which names are refused. Each test points XDG_RUNTIME_DIR at its own folder, so its
 * locks cannot meet those of another test or of a running program. The refusal reason tells a lock
 * that is already held from a place where none can be made. Release is tried both by dropping the
 * holder and by killing a forked process.
 */
#include "platform/ProcessLock.h"
#include "support/ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Runtime {
  QTemporaryDir dir;
  // Reads dir while it is being initialised, so dir has to stay declared above it.
  ScopedEnv env{"XDG_RUNTIME_DIR", dir.path().toUtf8()};
};

TEST(ProcessLock, OneHolderAtATimeUntilItGoes) {
  Runtime runtime;
  ProcessLock::Refusal refusal = ProcessLock::Refusal::none;
  auto first = ProcessLock::take(QStringLiteral("app.lock"), &refusal);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->path(), runtime.dir.filePath(QStringLiteral("app.lock")));
  EXPECT_FALSE(ProcessLock::take(QStringLiteral("app.lock"), &refusal));
  EXPECT_EQ(refusal, ProcessLock::Refusal::held);
  EXPECT_TRUE(ProcessLock::take(QStringLiteral("other.lock")));

  // A program started meanwhile does not inherit it: it would hold it past our end.
  QProcess child;
  child.start(QStringLiteral("sleep"), {QStringLiteral("5")});
  ASSERT_TRUE(child.waitForStarted());
  first.reset();
  EXPECT_TRUE(ProcessLock::take(QStringLiteral("app.lock")));
  child.kill();
  child.waitForFinished();
}

TEST(ProcessLock, AHolderKilledLeavesItFree) {
  Runtime runtime;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The child holds the lock while it sleeps in pause. SIGKILL then ends it without running a
    // destructor, so the release rests on the end of the process alone.
    auto lock = ProcessLock::take(QStringLiteral("app.lock"));
    const char byte = lock ? 1 : 0;
    (void)!::write(ready[1], &byte, 1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  // Blocks until the child has tried for the lock, so the attempt below cannot run ahead of it.
  // The byte is 1 only if the child got it.
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 1);
  ProcessLock::Refusal refusal = ProcessLock::Refusal::none;
  EXPECT_FALSE(ProcessLock::take(QStringLiteral("app.lock"), &refusal));
  EXPECT_EQ(refusal, ProcessLock::Refusal::held);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  EXPECT_TRUE(ProcessLock::take(QStringLiteral("app.lock")));
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST(ProcessLock, NoSafePlaceNoLock) {
  Runtime runtime;
  ProcessLock::Refusal refusal = ProcessLock::Refusal::none;
  for (const QString& name : {QStringLiteral(""), QStringLiteral(".."), QStringLiteral("a/b")}) {
    EXPECT_FALSE(ProcessLock::take(name, &refusal)) << name.toStdString();
    EXPECT_EQ(refusal, ProcessLock::Refusal::unavailable);
  }
  // Something else stands at the lock's place.
  ASSERT_TRUE(QDir(runtime.dir.path()).mkdir(QStringLiteral("taken")));
  EXPECT_FALSE(ProcessLock::take(QStringLiteral("taken"), &refusal));
  EXPECT_EQ(refusal, ProcessLock::Refusal::unavailable);
  // The link's target is never created, so this is a dangling link, and take must refuse it rather
  // than create a file through it.
  ASSERT_TRUE(
      QFile::link(runtime.dir.filePath(QStringLiteral("elsewhere")), runtime.dir.filePath(QStringLiteral("link"))));
  EXPECT_FALSE(ProcessLock::take(QStringLiteral("link"), &refusal));
  EXPECT_EQ(refusal, ProcessLock::Refusal::unavailable);
}

}  // namespace
