#include "platform/fake/FakeAccessibility.h"
#include "platform/fake/FakeClock.h"
#include "xpage/XContracts.h"

#include <gtest/gtest.h>

namespace {

using M = DEXInput::Mention;

// A scripted element of the walk's protocol; it counts the reads of its text.
struct Fake final : XContracts::Node, std::enable_shared_from_this<Fake> {
  XContracts::NodeInfo node;
  std::vector<std::shared_ptr<Fake>> kids;
  std::optional<QString> address;
  std::optional<QString> later;  // the address from the second read on
  mutable int urlReads = 0;
  std::optional<QString> value;
  std::function<std::optional<QRectF>(AXRange)> ranges;
  mutable int textReads = 0;

  std::optional<XContracts::NodeInfo> info() const override { return node; }
  std::vector<std::shared_ptr<const XContracts::Node>> children() const override { return {kids.begin(), kids.end()}; }
  std::optional<QString> url() const override { return ++urlReads > 1 && later ? later : address; }
  std::optional<QString> text() const override {
    ++textReads;
    return value;
  }
  std::optional<QRectF> bounds(AXRange r) const override { return ranges ? ranges(r) : std::nullopt; }

  Fake* add(std::shared_ptr<Fake> child) {
    kids.push_back(child);
    return child.get();
  }
};

std::shared_ptr<Fake> make(const QString& role, std::optional<QRectF> rect = QRectF(0, 0, 800, 600),
                           const QString& subrole = {}) {
  auto f = std::make_shared<Fake>();
  f->node = {role, subrole, rect, false};
  return f;
}
std::shared_ptr<Fake> text(const QString& value, QRectF rect = QRectF(20, 120, 300, 20)) {
  auto f = make("AXStaticText", rect);
  f->value = value;
  return f;
}

const QString A = QStringLiteral("0xAbCdEf0123456789abcdef0123456789ABCDEF01");
const QString B = QStringLiteral("0x3333333333333333333333333333333333333333");

// A window with one web area of the home page: the tests hang posts under `page`.
struct Desk {
  std::shared_ptr<Fake> window = make("AXWindow", QRectF(0, 0, 800, 600));
  Fake* page;
  Desk(QRectF area = QRectF(0, 80, 800, 600), const QString& url = QStringLiteral("https://x.com/home")) {
    Fake* toolbar = window->add(make("AXToolbar"));
    toolbar->add(text(QStringLiteral("CA ") + B));
    page = window->add(make("AXGroup"))->add(make("AXWebArea", area));
    page->address = url;
  }
  Fake* post(const QString& content, QRectF rect = QRectF(10, 100, 500, 200)) {
    Fake* article = page->add(make("AXArticle", rect));
    article->add(text(content, QRectF(rect.x() + 5, rect.y() + 5, 400, 20)));
    return article;
  }
  std::optional<XContracts::Page> scan(std::function<bool()> valid = [] { return true; }) {
    return XContracts::scan(*window, valid);
  }
};

TEST(XContractsScan, ReadsTheVisiblePostsOfAnAllowedPage) {
  Desk d;
  d.post(QStringLiteral("$pepe: ") + A);
  d.post(QStringLiteral("again ") + A.toLower() + QStringLiteral(" and CA ") + B);
  d.page->add(text(QStringLiteral("outside any post ") + QStringLiteral("0x4444444444444444444444444444444444444444")));
  const auto page = d.scan();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->viewport, QRectF(0, 80, 800, 520));  // clipped to the window
  EXPECT_EQ(page->items, (QList<M>{{A, "$PEPE"}, {B, "CA"}}));
  EXPECT_EQ(page->action(), DEXInput::addresses(page->items));

  Desk one;
  one.post(A);
  EXPECT_EQ(one.scan()->action(), DEXInput::token(A));
  Desk none;
  none.post(QStringLiteral("gm"));
  EXPECT_EQ(none.scan(), (XContracts::Page{QRectF(0, 80, 800, 520), {}}));
  EXPECT_FALSE(none.scan()->action());
}

TEST(XContractsScan, GivesNothingForTheWrongWindow) {
  Desk refused(QRectF(0, 80, 800, 600), QStringLiteral("https://x.com/messages/1"));
  refused.post(A);
  EXPECT_FALSE(refused.scan());
  EXPECT_EQ(refused.page->kids[0]->kids[0]->textReads, 0);

  Desk two;
  two.post(A);
  two.window->add(make("AXWebArea", QRectF(0, 0, 400, 400)))->address = QStringLiteral("https://x.com/home");
  EXPECT_FALSE(two.scan());
  Desk small;  // a second web area of 50 points is no page
  small.post(A);
  small.window->add(make("AXWebArea", QRectF(0, 0, 50, 400)));
  EXPECT_TRUE(small.scan());

  Desk outside(QRectF(900, 0, 300, 300));
  outside.post(A, QRectF(900, 10, 200, 100));
  EXPECT_FALSE(outside.scan());
  Desk noAddress;
  noAddress.page->address.reset();
  EXPECT_FALSE(noAddress.scan());
}

TEST(XContractsScan, SkipsWhatCanHoldNoPostText) {
  Desk d;
  Fake* article = d.post(QStringLiteral("gm"));
  auto reply = make("AXTextArea");
  reply->add(text(A));
  article->add(reply);
  auto menu = make("AXMenu");
  menu->add(text(A));
  article->add(menu);
  auto hidden = make("AXGroup");
  hidden->node.restricted = true;
  hidden->add(text(A));
  article->add(hidden);
  auto dialog = make("AXGroup", QRectF(0, 0, 800, 600), "AXApplicationDialog");
  dialog->add(make("AXArticle", QRectF(10, 100, 500, 200)))->add(text(B));
  d.page->add(dialog);
  auto nav = make("AXGroup", QRectF(0, 0, 800, 600), "AXLandmarkNavigation");
  nav->add(make("AXArticle"))->add(text(B));
  d.page->add(nav);
  auto frame = make("AXWebArea");
  frame->add(make("AXArticle"))->add(text(B));
  d.page->add(frame);
  auto link = make("AXLink");
  link->add(text(B));
  d.page->add(link);  // outside a post: not entered
  EXPECT_EQ(d.scan()->items, QList<M>{});

  Desk inside;  // a link inside a post is entered, and an element without a frame too
  Fake* post = inside.post(QStringLiteral("gm"));
  post->add(make("AXLink"))->add(text(A));
  post->add(make("AXGroup", std::nullopt))->add(text(B));
  post->add(make("AXGroup", std::nullopt))->add(make("AXStaticText", std::nullopt))->value =
      QStringLiteral("0x4444444444444444444444444444444444444444");  // a text without a frame is not read
  EXPECT_EQ(inside.scan()->items, (QList<M>{{A, "CA"}, {B, "CA"}}));
}

TEST(XContractsScan, ReadsOnlyWhatLiesOnScreen) {
  Desk d;
  d.post(QStringLiteral("below ") + A, QRectF(10, 700, 500, 100));
  // Half out at the top: the text lies within the viewport grown by a point, so no bounds are asked.
  Fake* top = d.post(QStringLiteral("top ") + B, QRectF(10, 60, 500, 100));
  top->kids[0]->node.rect = QRectF(10, 79, 400, 20);
  top->kids[0]->ranges = [](AXRange) -> std::optional<QRectF> {
    ADD_FAILURE() << "no bounds needed";
    return {};
  };
  EXPECT_EQ(d.scan()->items, (QList<M>{{B, "CA"}}));

  // A text cut by the viewport's edge: each address counts by its own bounds.
  Desk cut;
  const QString two = A + u' ' + B;
  Fake* post = cut.post(two, QRectF(10, 60, 500, 100));
  post->kids[0]->node.rect = QRectF(10, 60, 400, 40);
  post->kids[0]->ranges = [](AXRange r) -> std::optional<QRectF> {
    return r.location == 0 ? QRectF(10, 60, 200, 18) : QRectF(10, 82, 200, 18);
  };
  EXPECT_EQ(cut.scan()->items, (QList<M>{{B, "CA"}}));
}

TEST(XContractsScan, KeepsToItsBounds) {
  // 840 visits are the budget: the 841st gives nothing, not part of a page.
  const auto desk = [](int extra) {
    auto d = std::make_unique<Desk>();
    d->post(A);
    // So far: window, toolbar, group, web area, the article and its text: 6 visits. Then a
    // subtree of groups, a hundred children each at most.
    Fake* bulk = d->page->add(make("AXGroup", std::nullopt));
    for (int left = 840 - 6 - 1 + extra; left > 0;) {
      Fake* sub = bulk->add(make("AXGroup", std::nullopt));
      --left;
      for (int i = 0; i < 100 && left > 0; ++i, --left) sub->add(make("AXGroup", std::nullopt));
    }
    return d;
  };
  EXPECT_TRUE(desk(0)->scan());
  EXPECT_FALSE(desk(1)->scan());

  // Only the first 180 children of an element are visited; the page holds what they show.
  const auto wide = [](int before) {
    Desk d;
    Fake* list = d.page->add(make("AXArticle"));
    for (int i = 0; i < before; ++i) list->add(text(QStringLiteral("gm")));
    list->add(text(A));
    return d.scan();
  };
  EXPECT_EQ(wide(179)->items.size(), 1);
  const std::optional<XContracts::Page> past = wide(180);
  ASSERT_TRUE(past);
  EXPECT_TRUE(past->items.isEmpty());

  // Static text 32 levels below the web area is read; 33 is not.
  const auto deep = [](int levels) {
    Desk d;
    Fake* at = d.page->add(make("AXArticle"));
    for (int i = 1; i < levels; ++i) at = at->add(make("AXGroup"));
    at->add(text(A));
    return d.scan()->items.size();
  };
  EXPECT_EQ(deep(31), 1);
  EXPECT_EQ(deep(32), 0);

  // A web area 19 levels below the window is found; 20 is not.
  const auto far = [](int levels) {
    auto window = make("AXWindow");
    Fake* at = window.get();
    for (int i = 1; i < levels; ++i) at = at->add(make("AXGroup"));
    Fake* area = at->add(make("AXWebArea"));
    area->address = QStringLiteral("https://x.com/home");
    area->add(make("AXArticle"))->add(text(A));
    return XContracts::scan(*window, [] { return true; }).has_value();
  };
  EXPECT_TRUE(far(19));
  EXPECT_FALSE(far(20));

  Desk many;
  for (int i = 0; i < 30; ++i) many.post(QStringLiteral("0x%1").arg(i + 1, 40, 16, QChar(u'0')));
  EXPECT_EQ(many.scan()->items.size(), 24);
}

TEST(XContractsScan, StopsWhenTheReadIsNoLongerValid) {
  Desk d;
  for (int i = 0; i < 10; ++i) d.post(A);
  int asked = 0;
  EXPECT_FALSE(d.scan([&] { return ++asked < 12; }));
  // A navigation during the read: the address at the end differs.
  Desk moved;
  moved.post(A);
  moved.page->later = QStringLiteral("https://x.com/explore");
  EXPECT_FALSE(moved.scan());
}

// The read over the accessibility interface: trust, the focused window, the front process.
struct Browser {
  FakeAccessibility ax;
  FakeClock clock;
  std::shared_ptr<std::atomic<qint64>> front = std::make_shared<std::atomic<qint64>>(7);
  std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<FakeAccessibility::Node> window = node("AXWindow", QRectF(0, 0, 800, 600));
  std::shared_ptr<FakeAccessibility::Node> area = node("AXWebArea", QRectF(0, 80, 800, 520));

  std::shared_ptr<FakeAccessibility::Node> node(const QString& role, QRectF rect) {
    auto n = std::make_shared<FakeAccessibility::Node>();
    n->pid = 7;
    n->attributes = {{"AXRole", role}, {"AXPosition", rect.topLeft()}, {"AXSize", rect.size()}};
    return n;
  }
  Browser() {
    auto article = node("AXArticle", QRectF(0, 100, 500, 100));
    auto t = node("AXStaticText", QRectF(5, 105, 400, 20));
    t->attributes.insert("AXValue", QStringLiteral("CA ") + A);
    article->attributes.insert("AXChildren", QList<AXElement>{ax.element(t)});
    area->attributes.insert("AXChildren", QList<AXElement>{ax.element(article)});
    area->attributes.insert("AXURL", QStringLiteral("https://x.com/home"));
    window->attributes.insert("AXChildren", QList<AXElement>{ax.element(area)});
    ax.focused[7] = ax.element(window);
  }
  std::optional<XContracts::Page> read() {
    return XContracts::read(ax, 7, XContracts::Reading{&clock, front, cancelled, [] { return false; }});
  }
};

TEST(XContractsRead, ReadsTheFocusedWindowOfTheFrontBrowser) {
  Browser b;
  ASSERT_TRUE(b.read());
  EXPECT_EQ(b.read()->items, (QList<M>{{A, "CA"}}));
  EXPECT_EQ(b.ax.timeouts.value(0), Seconds(0.08));

  b.ax.trusted = false;
  const int reads = b.ax.reads;
  EXPECT_FALSE(b.read());
  EXPECT_EQ(b.ax.reads, reads);  // nothing asked of the browser
  b.ax.trusted = true;

  b.front->store(8);
  EXPECT_FALSE(b.read());
  b.front->store(7);
  b.cancelled->store(true);
  EXPECT_FALSE(b.read());
  b.cancelled->store(false);
  // The browser leaves the front mid-walk; the check that sees it comes 16 ms later at most.
  b.ax.onRead = [&b](const QString& name) {
    if (name != u"AXValue") return;
    b.front->store(8);
    b.clock.advance(Seconds(0.02));
  };
  EXPECT_FALSE(b.read());
  b.front->store(7);

  // Another window focused by the end of the read: a new element stands for it.
  b.ax.onRead = [&b](const QString& name) {
    if (name == u"AXURL") b.ax.focused[7] = b.ax.element(b.node("AXWindow", QRectF(0, 0, 800, 600)));
  };
  EXPECT_FALSE(b.read());
}

TEST(XContractsRead, EndsAtItsDeadline) {
  Browser b;
  b.ax.onRead = [&b](const QString&) { b.clock.advance(Seconds(0.1)); };
  EXPECT_FALSE(b.read());
  const AXReadLimits limits = XContracts::limits(XContracts::Reading{&b.clock, b.front, b.cancelled, {}});
  EXPECT_EQ(limits.childrenPerNode, 180);
  EXPECT_FALSE(limits.ended());
}

}  // namespace
