// xHandle, the profile and post link readers and the post ID rules.
#include "model/ProfileEdge.h"
#include "model/PublicX.h"
#include "model/XHandle.h"
#include "platform/HttpClient.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The empty optional that stands for "no match" in the tables. A reader that returned an empty
// string instead would still fail the comparison, since an optional holding an empty QString is
// not equal to an empty optional.
const std::optional<QString> none;
std::optional<QString> some(const char* s) {
  return QString::fromUtf8(s);
}
// 19 digits, between the 14 and the 21 that the post link tables refuse.
const QString id19 = QStringLiteral("1790000000000000001");

// Each text is read twice. The strict column takes only https profile links; the manual one also
// takes a bare or @ name with blanks around it. The host matches in any case, while the name comes
// back as written, so Alice stays Alice. Reserved names such as home and i are no accounts in
// either mode, and a name may have 15 characters but not 16.
TEST(XHandle, ProfileLinksAlwaysTypedNamesOnlyWhenManual) {
  const struct {
    QString text;
    std::optional<QString> strict, manual;
  } cases[] = {
      {"@Alice_01", none, some("Alice_01")},
      {" alice \n", none, some("alice")},
      {"alice", none, some("alice")},
      {"https://x.com/Alice/", some("Alice"), some("Alice")},
      {"https://mobile.twitter.com/alice?s=20", some("alice"), some("alice")},
      {"HTTPS://WWW.X.COM/alice#top", some("alice"), some("alice")},
      {"http://x.com/alice", none, none},
      {"https://x.com/home", none, none},
      {"https://x.com/i", none, none},
      {"https://x.com/Explore", none, none},
      {"HOME", none, none},
      {"https://x.com/alice/status/" + id19, none, none},
      {"https://x.com/alice/media", none, none},
      {"https://example.com/alice", none, none},
      {"https://x.com/alice?a b", none, none},
      {"abcdefghijklmno", none, some("abcdefghijklmno")},
      {"abcdefghijklmnop", none, none},
      {"@@alice", none, none},
      {"al.ice", none, none},
      {"al ice", none, none},
      {"", none, none},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(xHandle(c.text), c.strict) << c.text;
    EXPECT_EQ(xHandle(c.text, true), c.manual) << c.text;
  }
  // The limit is taken before trimming.
  EXPECT_EQ(xHandle(QString(507, u' ') + QStringLiteral("alice"), true), some("alice"));  // 512 bytes
  // 595 blanks and 5 letters make 600, over the limit, though trimming first would leave a good
  // five-letter name.
  EXPECT_EQ(xHandle(QString(595, u' ') + QStringLiteral("alice"), true), none);
}

// Takes one tab after the name, which xHandle refuses, and only certain tabs: media passes, likes
// does not. The address must be plain: a user name in front of the host or a written port rules it
// out, even 443, the https default.
TEST(ProfileEdge, HandleReadsProfileLinksAndTheirTabs) {
  const struct {
    QString text;
    std::optional<QString> handle;
  } cases[] = {
      {"https://x.com/Alice", some("Alice")},
      {"https://x.com/alice/media/", some("alice")},
      {"https://mobile.x.com/alice/with_replies?s=1", some("alice")},
      {"https://twitter.com/alice/highlights", some("alice")},
      {"https://x.com/alice/articles", some("alice")},
      {"https://x.com/alice/likes", none},
      {"https://x.com/alice/media/extra", none},
      {"https://bob@x.com/alice/media", none},
      {"https://x.com:443/alice/media", none},
      {"https://x.com/i/media", none},
      {"x.com/alice/media", none},
      {"@alice", none},
  };
  for (const auto& c : cases) EXPECT_EQ(ProfileEdge::handle(c.text), c.handle) << c.text;
}

// Widest of the account readers: typed names, links without a scheme, and post links, from which
// it takes the author. A post link under /i/ names no author and gives nothing. The path word is
// matched by case, so Status fails where status passes.
TEST(ProfileEdge, ManualHandleReadsWhatPeopleTypeForAnAccount) {
  const struct {
    QString text;
    std::optional<QString> handle;
  } cases[] = {
      {"@alice", some("alice")},
      {"alice", some("alice")},
      {"x.com/alice", some("alice")},
      {"x.com/alice/highlights", some("alice")},
      {"https://x.com/alice/status/" + id19, some("alice")},
      {"x.com/alice/status/" + id19, some("alice")},
      {"  mobile.twitter.com/alice/status/" + id19 + "?s=20\n", some("alice")},
      {"x.com/i/status/" + id19, none},
      {"x.com/alice/status/12345678901234", none},
      {"https://x.com/alice/status/" + id19 + "/?s=20", some("alice")},
      {"https://x.com/alice/status/12345678901234", none},         // 14 digits
      {"https://x.com/alice/status/123456789012345678901", none},  // 21 digits
      {"http://x.com/alice/status/" + id19, none},
      {"https://x.com/alice/Status/" + id19, none},
      {"https://x.com/i/status/" + id19, none},
      {"https://x.com:8443/alice/status/" + id19, none},
      {"https://x.com.evil.example/alice/status/" + id19, none},
      {QString(513, u'a'), none},
  };
  for (const auto& c : cases) EXPECT_EQ(ProfileEdge::manualHandle(c.text), c.handle) << c.text;
}

// validID looks only at the form of an ID, 2 to 20 digits, while statusID wants a whole post link
// and refuses the 14-digit ID that validID would let pass.
TEST(PublicX, ValidIDAndStatusID) {
  // The 20-digit value is above 9223372036854775807, the largest signed 64-bit number, so a parse
  // into qint64 could not replace the check on the text.
  for (const char* good : {"12", "00", "12345678901234567890"}) EXPECT_TRUE(PublicX::validID(QString(good))) << good;
  // A blank or a sign in front is refused, although number parsers such as strtoll skip or accept
  // them.
  for (const char* bad : {"1", "123456789012345678901", " 12", "+12", "-12", "1a", ""})
    EXPECT_FALSE(PublicX::validID(QString(bad))) << bad;
  // QChar::isDigit is true for these characters, so the check has to compare with 0 to 9 itself.
  EXPECT_FALSE(PublicX::validID(QString::fromUtf8("١٢٣")));  // other digit scripts

  // The ID counts only inside a link that names its author: the bare ID in the last row gives
  // nothing, and neither does the link under /i/.
  const struct {
    QString text;
    std::optional<QString> id;
  } cases[] = {
      {"https://x.com/alice/status/" + id19, id19},
      {"x.com/alice/status/" + id19, id19},
      {" www.x.com/alice/status/" + id19 + "/\n", id19},
      {"x.com/alice/status/12345678901234", none},
      {"x.com/i/status/" + id19, none},
      {"x.com:8443/alice/status/" + id19, none},
      {"https://www.twitter.com/alice/status/" + id19 + "/", id19},
      {"https://x.com/alice", none},
      {"@alice", none},
      {id19, none},
  };
  for (const auto& c : cases) EXPECT_EQ(PublicX::statusID(c.text), c.id) << c.text;
}

TEST(PublicX, IssueGivesOneShortText) {
  // The generic parameter keeps each error's own type; with a common base type the copy held by
  // the exception_ptr would be sliced and issue could not tell the kinds apart.
  auto text = [](auto error) { return PublicX::issue(std::make_exception_ptr(error)); };
  EXPECT_EQ(text(PublicX::Problem::http(429)), QString::fromUtf8("Unavailable · HTTP 429"));
  // Zero is printed like any other status, so the suffix depends on the problem being an HTTP one
  // and not on a nonzero number.
  EXPECT_EQ(text(PublicX::Problem::http(0)), QString::fromUtf8("Unavailable · HTTP 0"));
  EXPECT_EQ(text(PublicX::Problem::invalid()), QStringLiteral("Unavailable"));
  // The detail of an HttpError, here an address with its query, must stay out of the text. A
  // timeout has a sentence of its own; the other kinds below share the plain word.
  EXPECT_EQ(text(HttpError(HttpError::Kind::timeout, "https://host/secret?q=1")),
            QStringLiteral("The request timed out."));
  EXPECT_EQ(text(HttpError(HttpError::Kind::transport, "refused")), QStringLiteral("Unavailable"));
  EXPECT_EQ(text(HttpError(HttpError::Kind::connectionLost, "https://host/a")), QStringLiteral("Unavailable"));
  EXPECT_EQ(text(Cancelled{}), QStringLiteral("Unavailable"));
  EXPECT_EQ(text(std::runtime_error("x")), QStringLiteral("Unavailable"));
}

}  // namespace
