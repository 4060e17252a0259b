/*
 * Checks how posts are taken from a profile page, first one article at a time from its links and
 * text, then by a whole read over a fake accessibility tree. The fixture builds a focused window
 * with a toolbar and a web area, and each test hangs posts under that area before it reads.
 * Process 7 owns the nodes and starts in front; the tests move the front away before or during a
 * read to see the result dropped.
 */
#include "platform/fake/FakeAccessibility.h"
#include "platform/fake/FakeClock.h"
#include "xpage/VisibleProfile.h"

#include <gtest/gtest.h>

namespace {

using Item = VisibleProfile::Item;

// 1790000000000000001 >> 22 is 426769256591; plus the epoch of the ids, in ms.
const QString id = QStringLiteral("1790000000000000001");
// In seconds: 1715604231248 ms gives 1715604231.248.
const double idTime = (426769256591.0 + 1288834974657.0) / 1000.0;
const Date now = dateFromSeconds(1800000000);

// The default handle is "Alice" while most links say "alice", so accepted cases also show that
// case is ignored.
std::optional<Item> article(const QStringList& links, const QString& text, const QString& handle = "Alice") {
  return VisibleProfile::article(links, text, handle, now);
}

TEST(VisibleProfileArticle, TakesAPostWhoseLinksAllNameOnePostOfTheProfile) {
  const QString post = QStringLiteral("https://x.com/alice/status/") + id;
  EXPECT_EQ(article({post}, "gm"), (Item{id, "gm", idTime}));
  // Its time link and a photo link that goes on after the id, other links between.
  EXPECT_EQ(article({QStringLiteral("https://x.com/alice"), post, post + QStringLiteral("/photo/1"),
                     QStringLiteral("https://example.com/")},
                    "gm")
                ->id,
            id);
  // Host and handle in other case, the mobile host and a query after the id still name the same
  // post.
  EXPECT_EQ(
      article({QStringLiteral("https://MOBILE.twitter.com/ALICE/status/") + id + QStringLiteral("?s=20")}, "gm")->id,
      id);
  // A quoted post of another account, or another post of the same one: not taken.
  EXPECT_FALSE(article({post, QStringLiteral("https://x.com/bob/status/1790000000000000002")}, "gm"));
  // The same author is not enough: two different ids in one article refuse it.
  EXPECT_FALSE(article({post, QStringLiteral("https://x.com/alice/status/1790000000000000002")}, "gm"));
  EXPECT_FALSE(article({QStringLiteral("https://x.com/bob/status/") + id}, "gm"));
  EXPECT_FALSE(article({}, "gm"));
  EXPECT_FALSE(article({post}, ""));
  EXPECT_FALSE(article({post}, "RT @bob: gm"));
  EXPECT_FALSE(article({QStringLiteral("http://x.com/alice/status/") + id}, "gm"));
  EXPECT_FALSE(article({QStringLiteral("https://x.com/alice/status/12345678901234")}, "gm"));  // 14 digits
  // Beyond 64 bits, and a time 60 s or more ahead.
  EXPECT_FALSE(article({QStringLiteral("https://x.com/alice/status/99999999999999999999")}, "gm"));
  // The inverse of the id's time: milliseconds since the ids' epoch, moved above the low 22 bits.
  // This one is exactly 60 s after `now` and is refused; taking off 1 << 22 goes back one
  // millisecond, to 59.999 s ahead, which is accepted.
  const quint64 ahead = quint64((1800000060000ULL - 1288834974657ULL)) << 22;
  EXPECT_FALSE(article({QStringLiteral("https://x.com/alice/status/") + QString::number(ahead)}, "gm"));
  EXPECT_TRUE(article({QStringLiteral("https://x.com/alice/status/") + QString::number(ahead - (1ULL << 22))}, "gm"));
  // Long text is cut to 10000 characters, not refused.
  EXPECT_EQ(article({post}, QString(12000, u'a'))->text.size(), 10000);
}

// A browser window with the profile page's web area.
struct Profile {
  FakeAccessibility ax;
  FakeClock clock;
  // Shared with the reader, so a test can change the front process while a read is under way.
  std::shared_ptr<std::atomic<qint64>> front = std::make_shared<std::atomic<qint64>>(7);
  // Keeps the nodes alive as long as the fixture.
  std::vector<std::shared_ptr<FakeAccessibility::Node>> nodes;
  std::shared_ptr<FakeAccessibility::Node> area;

  std::shared_ptr<FakeAccessibility::Node> node(const QString& role, QRectF rect = QRectF(0, 0, 800, 600)) {
    auto n = std::make_shared<FakeAccessibility::Node>();
    n->pid = 7;
    n->attributes = {{"AXRole", role}, {"AXPosition", rect.topLeft()}, {"AXSize", rect.size()}};
    nodes.push_back(n);
    return n;
  }
  void adopt(const std::shared_ptr<FakeAccessibility::Node>& parent,
             const std::shared_ptr<FakeAccessibility::Node>& child) {
    // value() gives a copy of the list, so the longer list has to be stored again. Children keep
    // the order of adoption, which the order of texts and posts in the results depends on.
    auto kids = std::get<QList<AXElement>>(parent->attributes.value("AXChildren", QList<AXElement>{}));
    kids << ax.element(child);
    parent->attributes.insert("AXChildren", kids);
  }
  // The default address is a tab below the profile, with the handle in other case than read()
  // passes.
  Profile(const QString& url = QStringLiteral("https://x.com/Alice/media")) {
    auto window = node("AXWindow");
    auto toolbar = node("AXToolbar");
    adopt(window, toolbar);
    // The page covers y 80 to 600, which decides which posts count as on screen.
    area = node("AXWebArea", QRectF(0, 80, 800, 520));
    area->attributes.insert("AXURL", url);
    adopt(window, area);
    ax.focused[7] = ax.element(window);
  }
  // An article with a status link around its time text, then the body. Both texts are read in tree
  // order, so "gm" comes back as "2h\ngm". The link always names alice, whatever page the fixture
  // shows.
  std::shared_ptr<FakeAccessibility::Node> post(const QString& status, const QString& text, QRectF rect) {
    auto a = node("AXArticle", rect);
    auto link = node("AXLink");
    link->attributes.insert("AXURL", QStringLiteral("https://x.com/alice/status/") + status);
    auto time = node("AXStaticText");
    time->attributes.insert("AXValue", QStringLiteral("2h"));
    adopt(link, time);
    auto body = node("AXStaticText");
    body->attributes.insert("AXValue", text);
    adopt(a, link);
    adopt(a, body);
    adopt(area, a);
    return a;
  }
  QList<Item> read(const QString& handle = QStringLiteral("alice")) {
    return VisibleProfile::read(ax, 7, handle, VisibleProfile::Reading{&clock, front});
  }
};

TEST(VisibleProfileRead, ReadsThePostsOnScreenOfTheProfilePage) {
  Profile p;
  // It spans y 40 to 140 and the page starts at 80, so a post partly in view is taken. The next
  // one starts at 700, below the page's end at 600. The third is in view but repeats the first id,
  // and the first text stays.
  p.post(id, QStringLiteral("half above"), QRectF(0, 40, 800, 100));
  p.post(QStringLiteral("1790000000000000002"), QStringLiteral("below"), QRectF(0, 700, 800, 100));
  p.post(id, QStringLiteral("again"), QRectF(0, 300, 800, 100));
  const QList<Item> items = p.read();
  ASSERT_EQ(items.size(), 1);
  EXPECT_EQ(items[0].text, QStringLiteral("2h\nhalf above"));
  EXPECT_EQ(p.ax.timeouts.value(0), Seconds(0.12));

  // A group with the "tweet" class is a post too.
  Profile classed;
  // The role alone no longer marks it as an article; the class list has to.
  auto group = classed.post(QStringLiteral("1790000000000000003"), QStringLiteral("gm"), QRectF(0, 100, 800, 100));
  group->attributes.insert("AXRole", QStringLiteral("AXGroup"));
  group->attributes.insert("AXDOMClassList", QStringList{"css-1", "tweet"});
  EXPECT_EQ(classed.read().size(), 1);
}

TEST(VisibleProfileRead, ReadsNothingOfAnotherPageOrWithoutTheFront) {
  // A single post of the same account, the home timeline and another profile. The post itself
  // would be taken on alice's profile.
  for (const char* url :
       {"https://x.com/alice/status/1790000000000000001", "https://x.com/home", "https://x.com/bob"}) {
    Profile p{QString::fromLatin1(url)};
    p.post(id, QStringLiteral("gm"), QRectF(0, 100, 800, 100));
    EXPECT_TRUE(p.read().isEmpty()) << url;
  }
  Profile p;
  p.post(id, QStringLiteral("gm"), QRectF(0, 100, 800, 100));
  p.front->store(8);
  EXPECT_TRUE(p.read().isEmpty());
  p.front->store(7);
  // Texts are read only after the walk has begun, so the front was still right at the start. The
  // empty result shows that it is checked again later.
  p.ax.onRead = [&p](const QString& name) {
    if (name == u"AXValue") p.front->store(8);  // the browser left the front during the walk
  };
  EXPECT_TRUE(p.read().isEmpty());
  // Without this the hook would move the front again, and the last case would not test trust
  // alone.
  p.ax.onRead = {};
  p.front->store(7);
  p.ax.trusted = false;
  EXPECT_TRUE(p.read().isEmpty());
}

// All 14 lie in view and have ids of their own, ending in 10 to 23, so only the limit can drop
// any. The first twelve in tree order stay, 0 to 11.
TEST(VisibleProfileRead, TakesTwelvePostsAtMost) {
  Profile p;
  for (int i = 0; i < 14; ++i)
    p.post(QStringLiteral("17900000000000000%1").arg(10 + i), QStringLiteral("post %1").arg(i),
           QRectF(0, 100, 800, 40));
  const QList<Item> items = p.read();
  ASSERT_EQ(items.size(), 12);
  EXPECT_EQ(items.last().text, QStringLiteral("2h\npost 11"));
}

}  // namespace
