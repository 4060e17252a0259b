// The accessibility reader's thread: it ends with the owner of what its jobs use.
#include "platform/atspi/AtspiReader.h"
#include "platform/x11/X11Accessibility.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

bool waitUntil(const std::atomic<bool>& flag) {
  QElapsedTimer waited;
  waited.start();
  while (!flag.load()) {
    if (waited.elapsed() > 5000) return false;
    QThread::yieldCurrentThread();
  }
  return true;
}

// No display: nothing is trusted, and no read leaves the process.
constexpr const char* noDisplay = ":97531";

TEST(AtspiReader, TheOwnerGoesOnlyOnceItsRunningJobHasEnded) {
  struct State {
    std::atomic<bool> started{false}, finished{false}, later{false};
  };
  auto state = std::make_shared<State>();
  auto owner = std::make_unique<X11Accessibility>(noDisplay, [] { return true; });
  Accessibility* ax = owner.get();
  ax->perform([state, ax] {
    state->started = true;
    // Long enough for the owner's destruction to begin while the job still runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    (void)ax->attribute(Accessibility::application(1), QStringLiteral("AXWindows"));
    state->finished = true;
  });
  ax->perform([state] { state->later = true; });
  ASSERT_TRUE(waitUntil(state->started));
  owner.reset();
  EXPECT_TRUE(state->finished);

  // The job not yet started when its owner went never runs; a new owner's jobs do.
  std::atomic<bool> ran{false};
  auto next = std::make_unique<X11Accessibility>(noDisplay, [] { return true; });
  next->perform([&ran] { ran = true; });
  EXPECT_TRUE(waitUntil(ran));
  next.reset();
  EXPECT_FALSE(state->later);
}

}  // namespace
