// The accessibility reader: its thread ends with the owner of what its jobs use, and a job reads
// no more of another program's tree than its budget, whatever child counts that program claims.
#include "platform/FrontTab.h"
#include "platform/atspi/AtspiReader.h"
#include "platform/x11/X11Accessibility.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <memory>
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

TEST(AtspiReader, AJobReadsABoundedPartOfAClaimedTree) {
  using Budget = AtspiReader::Budget;
  const int perNode = AXReadLimits{}.childrenPerNode, perJob = AXReadLimits{}.nodesPerJob;
  Budget budget;
  EXPECT_EQ(budget.take(-1), 0);  // the count's read failed
  EXPECT_EQ(budget.take(3), 3);
  EXPECT_EQ(budget.take(INT_MAX), perNode);
  EXPECT_EQ(budget.left, perJob - 3 - perNode);

  // Children that cannot be read are left out, and still count.
  int asked = 0;
  const auto some = Budget{}.children(4, [&asked](int i) {
    ++asked;
    return i % 2 ? std::make_shared<int>(i) : nullptr;
  });
  EXPECT_EQ(asked, 4);
  EXPECT_EQ(some.size(), 2u);

  // A program whose every node claims INT_MAX children, none of them a document: the front tab's
  // search through them ends after the job's budget of reads.
  struct Node {
    int depth = 0;
  };
  Budget job;
  int reads = 0;
  const auto children = [&](const std::shared_ptr<Node>& node) {
    return job.children(INT_MAX, [&](int) {
      ++reads;
      return std::make_shared<Node>(Node{node->depth + 1});
    });
  };
  const auto kind = [](const std::shared_ptr<Node>&) { return FrontTab::NodeKind::container; };
  EXPECT_FALSE(FrontTab::showingDocument(std::make_shared<Node>(), children, kind));
  EXPECT_EQ(reads, perJob);
  EXPECT_EQ(job.left, 0);
}

TEST(AtspiReader, AJobMaySetItsOwnCapsAndItsEnd) {
  using Budget = AtspiReader::Budget;
  int asked = 0;
  Budget walk(AXReadLimits{180, 1000, [&asked] { return asked >= 5; }});
  EXPECT_EQ(walk.take(181), 180);
  EXPECT_EQ(walk.left, 820);
  // Once the job has ended no further child is read: the rest of the list is not made up.
  const auto some = walk.children(10, [&asked](int i) {
    ++asked;
    return std::make_shared<int>(i);
  });
  EXPECT_EQ(some.size(), 5u);
}

}  // namespace
