/*
 * Checks the status line and the project list that ScannerModel::projectsFor leaves behind for a
 * handle. A good reply replaces the list, even with nothing, while a failed one keeps the projects
 * already shown. A newer lookup cancels the older one, whose late reply may change neither.
 */
#include "ScannerDoubles.h"
#include "scanner/ScannerModel.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(ProjectsFor, StatusLineAndCancellation) {
  struct Case {
    const char* name;
    QByteArray list;
    int status;
    QString line;
    qsizetype projects;  // starting from one shown project
  };
  const Case cases[] = {
      {"found", R"([{"slug":"a","twitter":"Alice"}])", 200, "", 1},
      {"nothing", R"([{"slug":"a","twitter":"bob"}])", 200, "No matches", 0},
      {"tvl as text", R"([{"slug":"a","twitter":"alice","tvl":"1"}])", 200, "Unavailable", 1},
      {"status", "[]", 500, "Unavailable", 1},
  };
  for (const Case& c : cases) {
    ScannerRig r;
    r.projectsTransport->responder = [&c](const HttpRequest&) { return reply(c.status, c.list); };
    ScannerModel& s = *r.s;
    // Starting with one project tells a kept list from a cleared one: "No matches" ends with 0
    // projects, "Unavailable" with 1.
    s.projects = {XProject{QStringLiteral("shown"), {}, {}, {}, {}, {}, {}}};
    s.projectsFor("alice");
    EXPECT_EQ(s.status.get(), c.line) << c.name;
    EXPECT_EQ(s.projects->size(), c.projects) << c.name;
  }

  ScannerRig r;
  r.projectsTransport->hold = true;
  ScannerModel& s = *r.s;
  s.projectsFor("alice");
  s.projectsFor("bob");
  EXPECT_EQ(s.status.get(), QStringLiteral("…"));
  ASSERT_EQ(r.projectsTransport->open().size(), 2u);
  EXPECT_TRUE(r.projectsTransport->open()[0].token.cancelled());
  r.projectsTransport->open()[0].held->answer(reply(200, R"([{"slug":"a","twitter":"alice"}])"));
  EXPECT_EQ(s.status.get(), QStringLiteral("…"));  // the old lookup changes nothing
  EXPECT_TRUE(s.projects->isEmpty());
  // alice's request has been answered and is no longer open, so index 0 is now bob's.
  r.projectsTransport->open()[0].held->answer(reply(200, R"([{"slug":"b","twitter":"bob"}])"));
  EXPECT_EQ(s.status.get(), QString());
  EXPECT_EQ(s.projects->size(), 1);
}

}  // namespace
