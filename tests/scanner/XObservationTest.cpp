/*
 * Checks the record kept for each account, its handles with their dates, its tracked post ids and
 * those found deleted, from stored JSON through updates and back to JSON. Loading and decoding are
 * fed good and damaged data, `record` and `note` are run on small lists and on full ones, and
 * encoding is proved by decoding its output. Most tests are tables whose rows each begin with a
 * fresh store or a copy of the starting record, so no row depends on the one before. Stored dates
 * count seconds from 2001, which is 978307200 s after 1970, hence that number in the date checks.
 */
#include "scanner/XObservation.h"

#include <gtest/gtest.h>

namespace {

TEST(XObservation, LoadKeepsValidAccountsAndRefusesBadData) {
  struct Case {
    const char* name;
    std::optional<SettingValue> stored;
    bool testing;
    qsizetype accounts;
  };
  // Three accounts are stored but only "12345" is kept: the keys "1" and "abc" are dropped without
  // losing the rest. The unknown member "x" is passed over.
  const QByteArray good =
      R"({"12345":{"aliases":[{"name":"alice","date":700000000.5}],"postIDs":["11"],"deleted":["12"],"x":1},
          "1":{"aliases":[],"postIDs":[],"deleted":[]},"abc":{"aliases":[],"postIDs":[],"deleted":[]}})";
  // Damage to the JSON or to a member's type costs the whole load, not just the account it is in.
  // The row at index 7 is used again below, so a new row belongs after it.
  const Case cases[] = {
      {"good", good, false, 1},
      {"testing", good, true, 0},
      {"nothing", std::nullopt, false, 0},
      {"not data", QStringLiteral("text"), false, 0},
      {"not JSON", QByteArray("{"), false, 0},
      {"a record without deleted", QByteArray(R"({"12345":{"aliases":[],"postIDs":[]}})"), false, 0},
      {"a date as text", QByteArray(R"({"12345":{"aliases":[{"name":"a","date":"x"}],"postIDs":[],"deleted":[]}})"),
       false, 0},
      {"spaces, escapes and unknown members",
       QByteArray(
           R"( { "12345" : { "aliases" : [ { "name" : "a\u00e9\"\ud83d\ude00" , "date" : -1.5e2 ,)"
           R"( "x" : [ 1, { "y" : null }, false ] } ] , "postIDs" : [ ] , "deleted" : [ "1" ] , "z" : true } } )"),
       false, 1},
      {"text after the object", good + "x", false, 0},
      {"cut short", QByteArray(R"({"12345":{"aliases":[)"), false, 0},
      {"a raw line break in a name",
       QByteArray("{\"12345\":{\"aliases\":[{\"name\":\"a\nb\",\"date\":1}],\"postIDs\":[],\"deleted\":[]}}"), false,
       0},
      {"a number with a leading zero",
       QByteArray(R"({"12345":{"aliases":[{"name":"a","date":01}],"postIDs":[],"deleted":[]}})"), false, 0},
      {"an array at the top", QByteArray("[]"), false, 0},
  };
  for (const Case& c : cases) {
    MemorySettingsStore store;
    // For the "nothing" row the name is never set, which is the state of a first run.
    if (c.stored) store.set(XObservation::storageName, *c.stored);
    const auto loaded = XObservation::load(store, c.testing);
    EXPECT_EQ(loaded.size(), c.accounts) << c.name;
  }
  MemorySettingsStore store;
  store.set(XObservation::storageName, good);
  const XObservation o = XObservation::load(store, false).value("12345");
  ASSERT_EQ(o.aliases.size(), 1);
  EXPECT_EQ(o.aliases[0].name, QStringLiteral("alice"));
  // 978307200 + 700000000.5 gives 1678307200.5 s since 1970, so the half second must be kept.
  EXPECT_DOUBLE_EQ(secondsSince1970(o.aliases[0].date), 978307200 + 700000000.5);
  EXPECT_EQ(o.postIDs, QStringList{"11"});
  EXPECT_EQ(o.deleted, QStringList{"12"});

  store.set(XObservation::storageName, cases[7].stored.value());
  const XObservation escaped = XObservation::load(store, false).value("12345");
  EXPECT_EQ(escaped.aliases.value(0).name, QString::fromUtf8("aé\"\U0001F600"));
  // The stored -1.5e2 means 150 s before 2001: a negative date with an exponent is valid.
  EXPECT_DOUBLE_EQ(secondsSince1970(escaped.aliases.value(0).date), 978307200 - 150);
}

}  // namespace

namespace {

QStringList names(const XObservation& o) {
  QStringList out;
  for (const auto& a : o.aliases) out.append(a.name);
  return out;
}

QStringList numbered(int from, int count) {
  QStringList out;
  for (int i = 0; i < count; ++i) out.append(QString::number(from + i));
  return out;
}

TEST(XObservation, RecordKeepsTheNewestHandleAndRebuildsThePostIDs) {
  const Date t0 = dateFromSeconds(1'800'000'000), t1 = dateFromSeconds(1'800'000'100);
  // Forty handles, h0 to h39, are as many as are kept, so one more pushes h39 out.
  XObservation many;
  for (int i = 0; i < 40; ++i) many.aliases.append({QStringLiteral("h%1").arg(i), t0});
  XObservation sixty;
  sixty.postIDs = numbered(100, 60);
  struct Case {
    const char* name;
    XObservation start;
    QString handle;
    QStringList ids;
    QStringList aliases;  // names only; checked from the front
    QStringList postIDs;
  };
  // In the first row the repeated 12, "x1" and the one-digit 9 are all left out. A handle is
  // compared with the newest alias only, so going back to an earlier one adds a second entry. In
  // "deleted stay out", 15 goes in front of 11, while 13 is removed though it was tracked and 14
  // is not let in. With sixty ids held, 99 goes in front and 159 drops off.
  const Case cases[] = {
      {"first sight", {}, "alice", {"12", "12", "x1", "9"}, {"alice"}, {"12"}},
      {"same handle in another case", {{{"alice", t0}}, {}, {}}, "Alice", {}, {"alice"}, {}},
      {"A then B then A", {{{"b", t0}, {"a", t0}}, {}, {}}, "a", {}, {"a", "b", "a"}, {}},
      {"a 41st handle", many, "new", {}, QStringList{"new"} + names(many).mid(0, 39), {}},
      {"deleted stay out", {{}, {"11", "13"}, {"13", "14"}}, "a", {"14", "15"}, {"a"}, {"15", "11"}},
      {"new first, oldest off the end", sixty, "a", {"99"}, {"a"}, QStringList{"99"} + numbered(100, 59)},
  };
  for (const Case& c : cases) {
    XObservation o = c.start;
    o.record(c.handle, c.ids, t1);
    EXPECT_EQ(names(o), c.aliases) << c.name;
    // The newest alias carries the new time even when the handle was already there, as in the row
    // where "Alice" leaves the spelling "alice" but renews its date.
    EXPECT_EQ(o.aliases.front().date, t1) << c.name;
    EXPECT_EQ(o.postIDs, c.postIDs) << c.name;
  }
}

TEST(XObservation, NoteRotatesOrMovesToDeleted) {
  using A = PublicX::Availability;
  // The deleted list already holds 60 ids, 1000 to 1059. Moving 12 to its front must drop 1059, so
  // the size stays 60.
  XObservation full{{}, {"11", "12", "13"}, numbered(1000, 60)};
  struct Case {
    const char* name;
    A verdict;
    QString id;
    QStringList postIDs, deletedFront;
    qsizetype deletedSize;
  };
  // Present and unknown are treated alike: the id goes to the end, which leaves the ids not noted
  // for longest in front. An id that isn't tracked changes nothing, even with the verdict deleted.
  const Case cases[] = {
      {"present rotates", A::present, "11", {"12", "13", "11"}, {"1000"}, 60},
      {"unknown rotates", A::unknown, "12", {"11", "13", "12"}, {"1000"}, 60},
      {"deleted moves, capped", A::deleted, "12", {"11", "13"}, {"12", "1000"}, 60},
      {"not tracked", A::deleted, "99", {"11", "12", "13"}, {"1000"}, 60},
  };
  for (const Case& c : cases) {
    XObservation o = full;
    o.note(c.verdict, c.id);
    EXPECT_EQ(o.postIDs, c.postIDs) << c.name;
    EXPECT_EQ(o.deleted.mid(0, c.deletedFront.size()), c.deletedFront) << c.name;
    EXPECT_EQ(o.deleted.size(), c.deletedSize) << c.name;
  }
}

TEST(XObservation, RefusesADatePastWhatADateHolds) {
  // Seconds from 2001; a Date ends some 8.2e9 s after it, and reaches 8.1e9 s before 1970.
  const struct {
    const char* date;
    bool read;
  } cases[] = {{"700000000.25", true}, {"8.2e9", true},  {"-9.1e9", true}, {"8.3e9", false},
               {"-9.3e9", false},      {"1e300", false}, {"-1e300", false}};
  // With the 978307200 s between 1970 and 2001 added, 8.2e9 becomes about 9.18e9 and is read,
  // while 8.3e9 becomes about 9.28e9 and is refused. A date out of range makes the whole decode
  // fail; it isn't cut to the nearest one that fits.
  for (const auto& c : cases) {
    const QByteArray data =
        QByteArray(R"({"12345":{"aliases":[{"name":"alice","date":)") + c.date + R"(}],"postIDs":[],"deleted":[]}})";
    const auto read = XObservation::decode(data);
    EXPECT_EQ(read.has_value(), c.read) << c.date;
    if (read && c.read) {
      EXPECT_DOUBLE_EQ(secondsSince1970(read->value("12345").aliases.front().date),
                       978307200 + QByteArray(c.date).toDouble());
    }
  }
}

TEST(XObservation, EncodesCompactlyWithDatesFrom2001) {
  // The first date is 700000000.25 s after 2001 and the second, at 1970, is stored as a negative
  // number. The second name has a quote, a backslash, a line break, a control character and a
  // non-ASCII letter, which must all survive the round trip.
  const QHash<QString, XObservation> all{
      {"12345", {{{"alice", dateFromSeconds(978307200) + std::chrono::milliseconds(700000000250)}}, {"11"}, {"12"}}},
      {"99", {{{QString::fromUtf8("q\"b\\s\n\x01é"), dateFromSeconds(0)}}, {}, {}}}};
  const QByteArray data = XObservation::encode(all);
  // The name's line break must be written as an escape, so no raw one may appear anywhere.
  EXPECT_FALSE(data.contains('\n'));
  EXPECT_FALSE(data.contains(": "));
  EXPECT_TRUE(data.contains(R"("date":700000000.25)")) << data.constData();
  EXPECT_EQ(XObservation::decode(data), all);

  // A save through the cache re-encodes what changed and leaves out what went.
  XObservation::EncodeCache cache;
  EXPECT_EQ(XObservation::encode(all, &cache), data);
  auto changed = all;
  // The cache still holds the text of the former "99", so this fails if that text is reused
  // without comparing the record.
  changed["99"].postIDs = {"55"};
  EXPECT_EQ(XObservation::decode(XObservation::encode(changed, &cache)), changed);
  changed.remove("12345");
  EXPECT_EQ(XObservation::decode(XObservation::encode(changed, &cache)), changed);
  // The removed account must leave the cache too, or it would grow with every account ever saved.
  EXPECT_EQ(cache.size(), 1);
}

}  // namespace
