#include "model/GroupSet.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(GroupSet, RoundTripsInTheStoredForm) {
  const QList<GroupSet> sets{{QUuid::createUuid(), "Work", {"/a.desktop", "/b.desktop"}},
                             {QUuid::createUuid(), "Ünï", {}}};
  const QByteArray data = GroupSet::encode(sets);
  EXPECT_EQ(GroupSet::decode(data), sets);
  EXPECT_TRUE(data.contains(sets[0].id.toString(QUuid::WithoutBraces).toUpper().toLatin1()));
  EXPECT_FALSE(data.contains(' '));
}

TEST(GroupSet, OneBadObjectMakesTheWholeValueUnreadable) {
  const char* good = R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","title":"a","paths":["/x"],"extra":1})";
  ASSERT_TRUE(GroupSet::decode(QByteArray("[") + good + "]"));
  for (const char* bad : {
           R"({"title":"a","paths":[]})",
           R"({"id":"{6F9619FF-8B86-D011-B42D-00C04FC964FF}","title":"a","paths":[]})",
           R"({"id":"not a uuid","title":"a","paths":[]})",
           R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","title":1,"paths":[]})",
           R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","title":"a","paths":[1]})",
           R"("text")",
       })
    EXPECT_FALSE(GroupSet::decode(QByteArray("[") + good + "," + bad + "]")) << bad;
  EXPECT_FALSE(GroupSet::decode("{}"));
  EXPECT_EQ(GroupSet::decode("[]"), QList<GroupSet>{});
}

}  // namespace
