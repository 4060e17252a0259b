/*
 * Checks the JSON text that sets are stored as: encoding and decoding must undo each other, and
 * decoding yields either the whole list or nothing. Hand-written values cover forms the encoder
 * does not write, such as lower-case ids.
 */
#include "model/GroupSet.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(GroupSet, RoundTripsInTheStoredForm) {
  // The second set covers a title outside ASCII and an empty path list.
  const QList<GroupSet> sets{{QUuid::createUuid(), "Work", {"/a.desktop", "/b.desktop"}},
                             {QUuid::createUuid(), "Ünï", {}}};
  const QByteArray data = GroupSet::encode(sets);
  EXPECT_EQ(GroupSet::decode(data), sets);
  // QUuid prints lower-case digits but the stored id is upper-case, hence the conversion before
  // the search.
  EXPECT_TRUE(data.contains(sets[0].id.toString(QUuid::WithoutBraces).toUpper().toLatin1()));
  // No title or path above holds a space, so one could only come from JSON written with padding.
  EXPECT_FALSE(data.contains(' '));
}

// The nil UUID is a UUID text like any other: one set with it leaves every set readable.
TEST(GroupSet, TheNilUUIDAndLowerCaseAreIds) {
  const QByteArray data = R"([{"id":"00000000-0000-0000-0000-000000000000","title":"Nil","paths":[]},)"
                          R"({"id":"6f9619ff-8b86-d011-b42d-00c04fc964ff","title":"Low","paths":["/x"]}])";
  const std::optional<QList<GroupSet>> sets = GroupSet::decode(data);
  ASSERT_TRUE(sets);
  ASSERT_EQ(sets->size(), 2);
  // A null QUuid is also what fromString returns for unreadable text, so isNull alone can't tell a
  // bad id from this one.
  EXPECT_EQ(sets->at(0).id, QUuid());
  EXPECT_EQ(sets->at(1).id, QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF")));
  EXPECT_EQ(GroupSet::decode(GroupSet::encode(*sets)), sets);
}

// The good object passes on its own, unknown key included, so a refusal in the loop is due to the
// second object.
TEST(GroupSet, OneBadObjectMakesTheWholeValueUnreadable) {
  const char* good = R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","title":"a","paths":["/x"],"extra":1})";
  ASSERT_TRUE(GroupSet::decode(QByteArray("[") + good + "]"));
  // QUuid itself would accept the braced id; the stored form does not. In the FF8-B86 case the
  // hyphen sits one place late while the length stays right.
  for (const char* bad : {
           R"({"title":"a","paths":[]})",
           R"({"id":"{6F9619FF-8B86-D011-B42D-00C04FC964FF}","title":"a","paths":[]})",
           R"({"id":"not a uuid","title":"a","paths":[]})",
           R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FG","title":"a","paths":[]})",
           R"({"id":"6F9619FF8-B86-D011-B42D-00C04FC964FF","title":"a","paths":[]})",
           R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","title":1,"paths":[]})",
           R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","title":"a","paths":[1]})",
           R"("text")",
       })
    EXPECT_FALSE(GroupSet::decode(QByteArray("[") + good + "," + bad + "]")) << bad;
  // An empty array is a readable list of no sets, whereas a value that isn't an array gives no
  // list.
  EXPECT_FALSE(GroupSet::decode("{}"));
  EXPECT_EQ(GroupSet::decode("[]"), QList<GroupSet>{});
}

}  // namespace
