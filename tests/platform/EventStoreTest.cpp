// The calendar's module: a store whose module is missing or cannot be used answers as a machine
// without calendars, later and on the main thread, and never fails.
#include "platform/EventStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

TEST(CalendarModule, AModuleThatCannotBeUsedLeavesAMachineWithoutCalendars) {
  QTemporaryDir dir;
  QFile text(dir.filePath("veltrax-calendar.so"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a library\n");
  text.close();
  Dl_info qt{};
  ASSERT_TRUE(dladdr(reinterpret_cast<void*>(&qVersion), &qt));
  const struct {
    QString path;
    const char* what;
  } modules[] = {{dir.filePath("absent/veltrax-calendar.so"), "missing"},
                 {text.fileName(), "no library"},
                 {QFile::decodeName(qt.dli_fname), "no entry point"}};
  const Date now = dateFromSeconds(1.7e9);
  for (const auto& m : modules) {
    const std::shared_ptr<EventStore> store = EventStore::fromModule(m.path);
    std::optional<EventStore::Answer> answer;
    std::optional<bool> granted;
    store->events(now, now + std::chrono::hours(1), [&](EventStore::Answer a) { answer = std::move(a); });
    store->requestFullAccess([&](bool g) { granted = g; });
    EXPECT_FALSE(answer) << m.what << ": answered at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer && granted; }, 5000)) << m.what;
    EXPECT_FALSE(answer->fullAccess) << m.what;
    EXPECT_TRUE(answer->events.empty()) << m.what;
    EXPECT_FALSE(*granted) << m.what;
  }
}

}  // namespace
