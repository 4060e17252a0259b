// The public X records as they decode, and the rules on entries: own posts, attribution to a
// handle, and the verdict on a tracked post.
#include "model/PublicX.h"
#include "platform/JsonReader.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QString id19 = QStringLiteral("1790000000000000001");
// A fixed present, so the limits on future timestamps can be tested to the second; posts stamped
// 1.7e9 lie well before it.
const Date now = dateFromSeconds(1'800'000'000.0);

QJsonObject json(const char* text) {
  return JsonReader::object(JsonReader::parse(QByteArray(text)));
}

// Goes through the real JSON reader, so a wrongly typed field throws here just as it would in a
// response.
PublicX::Entry entry(const char* text) {
  return PublicX::Entry::read(json(text));
}

TEST(PublicXRecords, EntryRepostMarkAndLenientAuthor) {
  struct Case {
    const char* json;
    bool repost;
    bool author;
  };
  // Null and a missing reposted_by both mean no repost, while an empty object or a plain string
  // already marks one. An author needs both id and screen_name, the id as a string: the number 12
  // loses the author but not the entry.
  for (const Case& c :
       {Case{R"({"reposted_by":null,"author":{"id":"12","screen_name":"a"}})", false, true},
        Case{R"({"author":{"id":"12","screen_name":"a"}})", false, true},
        Case{R"({"reposted_by":{"id":"9"}})", true, false}, Case{R"({"reposted_by":{}})", true, false},
        Case{R"({"reposted_by":"someone"})", true, false}, Case{R"({"author":{"id":"12"}})", false, false},
        Case{R"({"author":null})", false, false}, Case{R"({"author":"alice"})", false, false},
        Case{R"({"author":{"id":12,"screen_name":"a"}})", false, false}}) {
    const PublicX::Entry e = entry(c.json);
    EXPECT_EQ(e.repost, c.repost) << c.json;
    EXPECT_EQ(e.author.has_value(), c.author) << c.json;
  }
  // The rest of the entry stays when its author is broken; a wrongly typed field fails it all.
  EXPECT_EQ(entry(R"({"id":"12","text":"gm","author":{"screen_name":"a"}})").text, QStringLiteral("gm"));
  for (const char* bad : {R"({"id":12})", R"({"created_timestamp":"1700000000"})", R"({"text":["gm"]})"})
    EXPECT_THROW(entry(bad), JsonError) << bad;
}

TEST(PublicXRecords, ResponseNeedsItsCodeAndKeepsExtraMembersOut) {
  // Followers written as 65000000.0 is taken because it is whole; 1.5 is refused below. A null
  // name reads as absent, and the unknown banner_url is passed over.
  const PublicX::Response r = PublicX::Response::read(json(R"({
      "code":200,"message":"OK","cursor":{"top":"a","bottom":"b"},
      "user":{"id":"783214","screen_name":"X","name":null,"followers":65000000.0,"banner_url":"u",
              "about_account":{"username_changes":{"count":2,"last_changed_at":"2024-05-01T12:00:00.000Z"}}},
      "results":[{"id":"1","type":"status"}]})"));
  ASSERT_TRUE(r.user);
  EXPECT_EQ(r.user->followers, 65000000);
  EXPECT_FALSE(r.user->name);
  ASSERT_TRUE(r.user->changes());
  EXPECT_EQ(r.user->changes()->count, 2);
  ASSERT_TRUE(r.results);
  EXPECT_EQ(r.results->size(), 1);
  // Stricter than an entry's author: a user without a screen_name fails the whole response. The
  // code must be a whole number, and results an array of objects.
  for (const char* bad :
       {R"({"message":"OK"})", R"({"code":"200"})", R"({"code":200.5})", R"({"code":200,"user":{"id":"1"}})",
        R"({"code":200,"user":{"id":"12","screen_name":"a","followers":1.5}})", R"({"code":200,"results":{}})",
        R"({"code":200,"results":[1]})"})
    EXPECT_THROW(PublicX::Response::read(json(bad)), JsonError) << bad;
}

TEST(PublicXRecords, LastChangeReadsWithOrWithoutFractionButNeedsAZone) {
  struct Case {
    std::optional<QString> text;
    std::optional<double> seconds;
  };
  // The offset counts: 14:00 at +02:00 is 12:00 UTC, hence the same 1714564800. Refused are a
  // missing zone, a space for the T, a bare date, a day that doesn't exist and the form without
  // separators.
  for (const Case& c : {Case{"2024-05-01T12:00:00.000Z", 1714564800.0}, Case{"2024-05-01T12:00:00Z", 1714564800.0},
                        Case{"2024-05-01T12:00:00.5Z", 1714564800.5}, Case{"2024-05-01T14:00:00+02:00", 1714564800.0},
                        Case{"2024-05-01T12:00:00", std::nullopt}, Case{"2024-05-01 12:00:00Z", std::nullopt},
                        Case{"2024-05-01", std::nullopt}, Case{"2024-02-30T12:00:00Z", std::nullopt},
                        Case{"20240501T120000Z", std::nullopt}, Case{std::nullopt, std::nullopt}}) {
    const std::optional<Date> last = PublicX::Changes{1, c.text}.last();
    EXPECT_EQ(last ? std::optional(secondsSince1970(*last)) : std::nullopt, c.seconds) << c.text.value_or("none");
  }
}

TEST(PublicXRules, OriginalTakesOnlyTheAccountsOwnDatedPosts) {
  const PublicX::Profile account{"12", "alice"};
  // Passes every rule. Each case below changes one field of a copy, so a refusal can be put down
  // to that field.
  const PublicX::Entry good{id19, "status", "twitter", {}, "gm $AI", 1.7e9, PublicX::Owner{"12", "alice"}, false};
  struct Case {
    const char* name;
    std::function<void(PublicX::Entry&)> change;
    bool kept;
  };
  // The clock tolerance includes its limit: 60 seconds ahead is kept, 61 is not. The repost prefix
  // is matched by case, so "rt @" stays an ordinary post.
  const Case cases[] = {
      {"own post", [](PublicX::Entry&) {}, true},
      {"another provider", [](PublicX::Entry& e) { e.provider = "bluesky"; }, false},
      {"a tombstone", [](PublicX::Entry& e) { e.type = "tombstone"; }, false},
      {"a repost", [](PublicX::Entry& e) { e.repost = true; }, false},
      {"another author", [](PublicX::Entry& e) { e.author->id = "13"; }, false},
      {"no author", [](PublicX::Entry& e) { e.author.reset(); }, false},
      {"a one-digit id", [](PublicX::Entry& e) { e.id = "1"; }, false},
      {"empty text", [](PublicX::Entry& e) { e.text = ""; }, false},
      {"RT @", [](PublicX::Entry& e) { e.text = "RT @bob: gm"; }, false},
      {"rt @ in lower case", [](PublicX::Entry& e) { e.text = "rt @bob: gm"; }, true},
      {"timestamp 0", [](PublicX::Entry& e) { e.created_timestamp = 0; }, false},
      {"60 s ahead", [](PublicX::Entry& e) { e.created_timestamp = secondsSince1970(now) + 60; }, true},
      {"61 s ahead", [](PublicX::Entry& e) { e.created_timestamp = secondsSince1970(now) + 61; }, false},
  };
  for (const Case& c : cases) {
    PublicX::Entry e = good;
    c.change(e);
    EXPECT_EQ(e.original(account, now).has_value(), c.kept) << c.name;
  }
  PublicX::Entry longer = good;
  // Text that is too long is cut, not refused: 12,000 characters come back as 10,000.
  longer.text = QString(12'000, u'a');
  EXPECT_EQ(longer.original(account, now)->text->size(), 10'000);
  EXPECT_EQ(good.original(account, now), (XResult::Post{id19, 1.7e9, QStringLiteral("gm $AI"), false}));
}

TEST(PublicXRules, AttributedNeedsAnUnprotectedAuthorOfTheHandle) {
  // The author is spelt Alice while most cases ask for alice, so acceptance depends on comparing
  // handles without regard to case. The protected mark is unset here, and unset counts as not
  // protected.
  const PublicX::Entry post{id19, "status", "twitter", {}, "gm", 1.7e9, PublicX::Owner{"12", "Alice", "A", 5}, false};
  struct Case {
    const char* name;
    std::function<void(PublicX::Entry&)> change;
    QString handle;
    bool accepted;
  };
  // For the reserved word the handle asked for is changed along with the name. The two agree, so
  // the refusal comes from the word itself and not from a mismatch.
  const Case cases[] = {
      {"the handle in another case", [](PublicX::Entry&) {}, "alice", true},
      {"another handle", [](PublicX::Entry&) {}, "bob", false},
      {"protected", [](PublicX::Entry& e) { e.author->protected_ = true; }, "alice", false},
      {"not protected", [](PublicX::Entry& e) { e.author->protected_ = false; }, "alice", true},
      {"a bad author id", [](PublicX::Entry& e) { e.author->id = "x1"; }, "alice", false},
      {"a reserved word as the name", [](PublicX::Entry& e) { e.author->screen_name = "home"; }, "home", false},
      {"no own post", [](PublicX::Entry& e) { e.repost = true; }, "alice", false},
  };
  for (const Case& c : cases) {
    PublicX::Entry e = post;
    c.change(e);
    if (c.accepted) {
      const auto [profile, kept] = PublicX::attributed(e, c.handle, now);
      // The profile keeps the author's own spelling, not the handle that was asked for. The
      // protected mark is carried over as it came, unset or false.
      EXPECT_EQ(profile, (PublicX::Profile{"12", "Alice", "A", 5, std::nullopt, e.author->protected_})) << c.name;
      EXPECT_EQ(kept.id, id19) << c.name;
    } else {
      // A refusal is thrown as a Problem, so callers get no half-filled pair.
      EXPECT_THROW(PublicX::attributed(e, c.handle, now), PublicX::Problem) << c.name;
    }
  }
}

TEST(PublicXRules, AvailabilityOfATrackedPost) {
  using A = PublicX::Availability;
  // The fields not given keep their defaults, so this tombstone has no author.
  const PublicX::Entry deleted{id19, "tombstone", "twitter", "deleted"};
  // A repost with "RT @" text would not pass original(), yet it counts as present: the verdict is
  // about whether the post is still there, not whether it is the owner's own writing.
  const PublicX::Entry present{id19, "status", "twitter", {}, "RT @bob", 1.0, PublicX::Owner{"12", "alice"}, true};
  struct Case {
    const char* name;
    PublicX::Entry entry;
    A verdict;
  };
  // Takes the entry by value, so the shared base entries stay as they are for the other cases.
  auto with = [](PublicX::Entry e, auto change) {
    change(e);
    return e;
  };
  // Deleted needs the reason "deleted" and no sign of another owner: a missing author is accepted,
  // a different one gives unknown. What doesn't fit the id, provider or type asked about is
  // unknown too, never deleted.
  const Case cases[] = {
      {"deleted, no author", deleted, A::deleted},
      {"deleted by the owner",
       with(deleted,
            [](auto& e) {
              e.author = PublicX::Owner{"12", "alice"};
            }),
       A::deleted},
      {"deleted by another",
       with(deleted,
            [](auto& e) {
              // The id 13 differs from the owner's 12 passed to availability(), so this tombstone
              // says nothing about the tracked post.
              e.author = PublicX::Owner{"13", "bob"};
            }),
       A::unknown},
      {"a tombstone for another reason", with(deleted, [](auto& e) { e.reason = "suspended"; }), A::unknown},
      {"a repost of the owner is there", present, A::present},
      {"a post by another", with(present, [](auto& e) { e.author->id = "13"; }), A::unknown},
      {"another id", with(present, [](auto& e) { e.id = "1790000000000000002"; }), A::unknown},
      {"another provider", with(present, [](auto& e) { e.provider = "bluesky"; }), A::unknown},
      {"another type", with(present, [](auto& e) { e.type = "thread"; }), A::unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(PublicX::availability(c.entry, id19, "12"), c.verdict) << c.name;
}

}  // namespace
