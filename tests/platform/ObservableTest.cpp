/*
 * Checks when an observable field calls its listeners, by assigning to local fields and counting
 * or recording the calls. A listener added with observe stays silent until the first assignment,
 * while sink and combineLatest deliver the current value on attaching, so expected counts include
 * that first call. Subscriptions are kept in locals because dropping one ends its delivery.
 */
#include "platform/Observable.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

TEST(Observable, ObserverRunsAfterEveryAssignmentButNotForTheInitialValue) {
  ObservableObject owner;
  int runs = 0;
  Published<int> field(&owner, 1);
  field.observe([&] { ++runs; });
  EXPECT_EQ(runs, 0);
  field = 1;
  field = 2;
  EXPECT_EQ(runs, 2);
}

TEST(Observable, ReceiversAddedOrCancelledDuringASendWaitForTheNextOne) {
  ObservableObject owner;
  Published<int> field(&owner, 0);
  std::vector<int> late;
  Subscription lateSub, self;
  int selfCalls = 0;
  self = field.sink([&](const int&) {
    ++selfCalls;
    // The first call comes from inside sink, before self has been assigned, so the cancel waits
    // for the second one, sent by field = 1.
    if (selfCalls == 2) self.cancel();  // cancelling itself mid-send must be safe
  });
  auto adder = field.sink([&](const int& v) {
    // The field still reads 0 while 1 is being sent, so the late sink records 0, misses 1 and then
    // gets 2.
    if (v == 1) lateSub = field.sink([&](const int& x) { late.push_back(x); });
  });
  field = 1;
  field = 2;
  EXPECT_EQ(selfCalls, 2);
  EXPECT_EQ(late, (std::vector<int>{0, 2}));  // its own first value, then only later sends
}

TEST(Observable, CombineLatestFiresOnceAtFirstThenWithTheNewValues) {
  ObservableObject owner;
  Published<int> a(&owner, 1);
  Published<bool> b(&owner, false);
  std::vector<std::tuple<int, bool>> seen;
  auto sub = combineLatest([&](int x, bool y) { seen.emplace_back(x, y); }, a, b);
  a = 5;
  b = true;
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], std::make_tuple(1, false));
  EXPECT_EQ(seen[1], std::make_tuple(5, false));
  EXPECT_EQ(seen[2], std::make_tuple(5, true));
  sub.cancel();
  a = 9;
  EXPECT_EQ(seen.size(), 3u);
}

TEST(Observable, DroppingTheSubscriptionStopsDeliveryEvenAfterTheFieldDies) {
  Subscription kept;
  int calls = 0;
  {
    ObservableObject owner;
    Published<int> field(&owner, 0);
    {
      // sub ends with this block and counts just the 0 delivered on attaching; kept adds the
      // second call, with 1.
      auto sub = field.sink([&](const int&) { ++calls; });
    }
    field = 1;
    kept = field.sink([&](const int&) { ++calls; });
  }
  kept.cancel();  // the stream is gone; cancelling must not touch it
  EXPECT_EQ(calls, 2);
}

}  // namespace
