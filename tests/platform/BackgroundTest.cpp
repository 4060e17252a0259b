// Work on the pool and its way back: the result comes on the caller's thread, and never to a
// receiver deleted while the work ran.
#include "platform/Background.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace {

// The pool thread writes worker and result's source value, while the second callback writes result
// on the test's own thread.
TEST(Background, HandsTheResultBackOnTheCallersThread) {
  QObject context;
  std::optional<int> result;
  QThread* worker = nullptr;
  QThread* receiver = nullptr;
  Background::run<int>(
      [&] {
        worker = QThread::currentThread();
        return 7;
      },
      &context,
      [&](int value) {
        receiver = QThread::currentThread();
        result = value;
      });
  // The result arrives through this thread's event loop, so the wait has to keep the loop turning;
  // a plain blocking wait would hold the delivery back.
  ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
  EXPECT_EQ(*result, 7);
  EXPECT_NE(worker, QThread::currentThread());
  EXPECT_EQ(receiver, QThread::currentThread());
}

TEST(Background, NothingComesBackToADeletedReceiver) {
  std::promise<void> release;
  // A shared future can be copied, so the work keeps its own copy.
  auto released = release.get_future().share();
  std::atomic<bool> worked{false};
  bool called = false;
  auto* context = new QObject;
  Background::run<int>(
      [released, &worked] {
        (void)released.wait_for(std::chrono::seconds(5));
        worked = true;
        return 1;
      },
      context, [&](int) { called = true; });
  // The work is still blocked on released here, so the receiver is gone before there is any result
  // to deliver.
  delete context;
  release.set_value();
  ASSERT_TRUE(QTest::qWaitFor([&] { return worked.load(); }, 5000));
  // worked is set before the work returns its value, so the loop turns a little longer to let a
  // wrong delivery show itself.
  QTest::qWait(20);
  EXPECT_FALSE(called);
}

}  // namespace
