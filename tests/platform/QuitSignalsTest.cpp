#include "platform/QuitSignals.h"

#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace {

bool handled(int number) {
  struct sigaction now {};
  ::sigaction(number, nullptr, &now);
  return now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN;
}

TEST(QuitSignals, EachSignalCallsBackFromTheEventLoopOnce) {
  for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(number);
    int calls = 0;
    {
      QuitSignals quit([&] { ++calls; });
      ASSERT_TRUE(quit.installed());
      ASSERT_TRUE(handled(number));  // else the signal below would end the tests
      ::raise(number);
      EXPECT_EQ(calls, 0);  // not inside the handler
      EXPECT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 5000));
      // The next one of the kind would end the process.
      EXPECT_FALSE(handled(number));
      EXPECT_EQ(calls, 1);
    }
    EXPECT_FALSE(handled(number));
  }
}

// Under nohup, SIGHUP stays ignored.
TEST(QuitSignals, ASignalIgnoredAtTheStartStaysIgnored) {
  const auto before = std::signal(SIGHUP, SIG_IGN);
  {
    QuitSignals quit([] {});
    struct sigaction now {};
    ::sigaction(SIGHUP, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    EXPECT_TRUE(handled(SIGTERM));
  }
  std::signal(SIGHUP, before);
}

}  // namespace
