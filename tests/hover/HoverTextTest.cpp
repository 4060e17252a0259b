/*
 * Tests the dwell timer and the code that reads a token from the text under the pointer, with no
 * real desktop. The dwell test passes its own times in seconds, and the token and privacy tests
 * call static functions directly. The remaining tests build a small tree of fake nodes that link
 * only upwards to their parents, make one the hit element with `at`, and then call `read`. `read`
 * takes a y measured down from the top and flips it, because pointers and resulting rectangles are
 * y up while the fake accessibility side answers in top-left coordinates.
 */
#include "hover/HoverDwell.h"
#include "hover/HoverText.h"
#include "platform/fake/FakeAccessibility.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QString address = QStringLiteral("0x0bd7d308f8e1639fab988df18a8011f41eacad73");
// Offsets count UTF-16 units: the rocket takes 0 and 1, `$WETH` takes 3 to 7, and the address
// takes 11 to 52. The index and pointer checks below depend on these places.
const QString sample = QString::fromUtf8("🚀 $WETH · ") + address + " / USDG";

TEST(HoverDwell, FiresOncePerRest) {
  HoverDwell d;
  const QPointF a(224, 110);
  EXPECT_FALSE(d.update(a, 0, true));
  EXPECT_FALSE(d.update(a, 0.29, true));
  EXPECT_TRUE(d.update(a + QPointF(4, 0), 0.5, true));  // 4 points away still rests
  EXPECT_FALSE(d.update(a, 2, true));
  // A false third argument drops the anchor, so the call at 5 begins a new rest instead of
  // counting from 0.
  EXPECT_FALSE(d.update(a, 3, false));
  EXPECT_FALSE(d.anchor);
  EXPECT_FALSE(d.update(a, 5, true));
  // 18 points to the right is a new place, so the rest counts from 6: 0.29 s is still too short
  // and 0.31 s is enough.
  EXPECT_FALSE(d.update({242, 112}, 6, true));
  EXPECT_FALSE(d.update({242, 112}, 6.29, true));
  EXPECT_TRUE(d.update({242, 112}, 6.31, true));
}

TEST(HoverText, TokenAtAPosition) {
  EXPECT_EQ(HoverText::token(sample, 5)->first, "$WETH");
  EXPECT_EQ(HoverText::token(sample, 34)->first, address);
  EXPECT_EQ(HoverText::token(sample, 34)->second, (AXRange{11, 42}));
  // Index 0 is on the rocket, and a token elsewhere in the text does not count for it. Without an
  // index the mixed sample gives nothing either, while text that is a single token between white
  // space does.
  EXPECT_FALSE(HoverText::token(sample, 0));
  EXPECT_FALSE(HoverText::token(sample, std::nullopt));
  EXPECT_EQ(HoverText::token(" " + address + "\n", std::nullopt)->first, address);
  EXPECT_FALSE(HoverText::token(u"$100", 1));
  // 66 characters, `0x` and 64 digits: a longer run of hex digits must not be cut down to an
  // address.
  EXPECT_FALSE(HoverText::token(address + QString(24, u'a'), 13));
}

TEST(HoverText, PrivacyRule) {
  const struct {
    const char* role;
    const char* subrole;
    bool editable, hidden, excluded;
  } cases[] = {
      {"AXTextField", "AXSecureTextField", false, false, true},
      {"AXStaticText", "", true, false, true},
      {"AXStaticText", "", false, false, false},
      {"AXStaticText", "", false, true, true},
      {"AXGroup", "AXSecureThing", false, false, true},
      {"AXSearchField", "", false, false, true},
      {"AXComboBox", "", false, false, true},
      {"AXLink", "", false, false, false},
  };
  // The excluded column shows that one reason is enough: a text field role, a secure subrole even
  // on a group, an editable element or a hidden one.
  for (const auto& c : cases)
    EXPECT_EQ(HoverText::excluded(c.role, c.subrole, c.editable, c.hidden), c.excluded) << c.role << " " << c.subrole;
}

// A line of text at (100, 100) from the top-left, each UTF-16 unit 10 points wide and the line 20
// high, on a primary screen 900 high; the app is process 7.
class Reading : public ::testing::Test {
protected:
  using Node = FakeAccessibility::Node;
  std::shared_ptr<Node> node(const QString& role, const std::shared_ptr<Node>& parent = {}) {
    auto n = std::make_shared<Node>();
    n->pid = 7;
    n->attributes["AXRole"] = role;
    if (parent) n->attributes["AXParent"] = ax.element(parent);
    return n;
  }
  // The fake line of text. It answers the position question with a range of one unit, and the
  // other two questions for whatever range it is given.
  std::shared_ptr<Node> textNode(const QString& text, const std::shared_ptr<Node>& parent, double top = 100) {
    auto n = node("AXStaticText", parent);
    n->attributes["AXValue"] = text;
    n->attributes["AXNumberOfCharacters"] = qint64(text.size());
    // The text and top are captured by value because the node keeps this function after `textNode`
    // returns.
    n->parameterized = [text, top](const QString& name, const AXValue& p) -> std::optional<AXValue> {
      if (name == u"AXRangeForPosition") {
        const QPointF at = std::get<QPointF>(p);
        // x 155 gives (155 - 100) / 10 = 5, the `E` of `$WETH` in the sample.
        const qsizetype i = qsizetype((at.x() - 100) / 10);
        if (at.y() < top || at.y() >= top + 20 || i < 0 || i >= text.size()) return std::nullopt;
        return AXRange{i, 1};
      }
      const auto* r = std::get_if<AXRange>(&p);
      if (name == u"AXStringForRange" && r) return text.mid(r->location, r->length);
      if (name == u"AXBoundsForRange" && r) return QRectF(100 + 10 * r->location, top, 10 * r->length, 20);
      return std::nullopt;
    };
    return n;
  }
  HoverRead read(double x, double yDown = 110, bool dex = true, bool video = false) {
    return HoverText::read(ax, {x, 900 - yDown}, 900, 7, dex, video);
  }
  // Sets the owning process along with the element, so a test that wants a stranger has to change
  // `hitPID` after this call.
  void at(const std::shared_ptr<Node>& n) {
    ax.hit = ax.element(n);
    ax.hitPID = 7;
  }
  FakeAccessibility ax;
  std::shared_ptr<Node> window = node("AXWindow");
};

TEST_F(Reading, FindsTheTokenUnderThePointerWithItsBounds) {
  at(textNode(sample, node("AXGroup", window)));
  const HoverRead weth = read(100 + 5 * 10 + 5);
  ASSERT_EQ(weth.kind, HoverRead::Kind::hit);
  EXPECT_EQ(weth.asset->value, "$WETH");
  // The token's range {3, 5} is 130 to 180 across and 100 to 120 down; flipped on a screen 900
  // high, its lower edge is 900 - 120 = 780.
  EXPECT_EQ(weth.asset->rect, QRectF(130, 780, 50, 20));  // y up
  EXPECT_EQ(read(100 + 34 * 10 + 5).asset->value, address);
  EXPECT_EQ(read(105).kind, HoverRead::Kind::empty);  // on the rocket
  EXPECT_EQ(ax.asked.last(), QPointF(105, 110));      // asked in the top-left space
}

TEST_F(Reading, RefusesSecretsAndStrangers) {
  auto secure = node("AXTextField", window);
  secure->attributes["AXSubrole"] = QStringLiteral("AXSecureTextField");
  // The secure field is two levels above the text, with a harmless group between, so looking at
  // the direct parent alone would miss it.
  at(textNode(sample, node("AXGroup", secure)));
  EXPECT_EQ(read(155).kind, HoverRead::Kind::blocked);  // a password field among the ancestors

  auto editable = textNode(sample, window);
  editable->attributes["AXEditable"] = true;
  at(editable);
  EXPECT_EQ(read(155).kind, HoverRead::Kind::blocked);

  at(textNode(sample, window));
  ax.hitPID = 8;  // the element belongs to another process
  EXPECT_EQ(read(155).kind, HoverRead::Kind::blocked);
  ax.hitPID = 7;
  ax.trusted = false;
  const auto asked = ax.asked.size();
  EXPECT_EQ(read(155).kind, HoverRead::Kind::blocked);
  EXPECT_EQ(ax.asked.size(), asked);  // before any element is asked
  ax.trusted = true;
  // An element without a role cannot be judged by the privacy rule, so it is refused.
  auto roleless = textNode(sample, window);
  roleless->attributes.remove("AXRole");
  at(roleless);
  EXPECT_EQ(read(155).kind, HoverRead::Kind::blocked);
}

TEST_F(Reading, LinksButtonsAndPlainElements) {
  auto button = node("AXButton", window);
  at(button);
  EXPECT_EQ(read(155).kind, HoverRead::Kind::blocked);  // no readable role
  button->attributes["AXURL"] = QStringLiteral("https://www.geckoterminal.com/robinhood/tokens/") + address;
  const HoverRead hit = read(155);
  ASSERT_EQ(hit.kind, HoverRead::Kind::hit);
  EXPECT_EQ(hit.asset->value, address);
  // The button gives no bounds, so the rectangle is 10 points to each side of the pointer (155,
  // 790) and 8 above and below it.
  EXPECT_EQ(hit.asset->rect, QRectF(145, 782, 20, 16));  // the fallback around the pointer

  // Unavailable differs from blocked: nothing forbids reading the group, it just has no text.
  at(node("AXGroup", window));
  EXPECT_EQ(read(155).kind, HoverRead::Kind::unavailable);

  const QString clip = QStringLiteral("https://youtu.be/M7lc1UVf-VE");
  auto link = node("AXLink", window);
  link->attributes["AXURL"] = clip;
  // The hit element is the text, but the address comes from the link above it, and the short form
  // is turned into the full watch address.
  at(textNode("Watch", link));
  const HoverRead video = read(115, 110, false, true);
  ASSERT_EQ(video.kind, HoverRead::Kind::hit);
  EXPECT_EQ(video.asset->value, "https://www.youtube.com/watch?v=M7lc1UVf-VE");
}

TEST_F(Reading, WithoutAPositionTheWholeTextDecides) {
  auto plain = node("AXStaticText", window);
  plain->attributes["AXValue"] = QStringLiteral("price of $WETH today");
  at(plain);
  EXPECT_EQ(read(155).kind, HoverRead::Kind::unavailable);  // a token, but where is unknown
  plain->attributes["AXValue"] = QStringLiteral("nothing here");
  EXPECT_EQ(read(155).kind, HoverRead::Kind::empty);
  // Letters without a token would give empty if they were searched; unavailable shows that text of
  // this length is not.
  plain->attributes["AXValue"] = QString(2049, u'a');
  EXPECT_EQ(read(155).kind, HoverRead::Kind::unavailable);
}

TEST_F(Reading, BoundsThatDoNotHoldThePointerAreNoHit) {
  auto tall = textNode(sample, window);
  // Keeps a copy of the first function, so that the replacement changes only the bounds and passes
  // other questions on.
  auto bounds = tall->parameterized;
  tall->parameterized = [bounds](const QString& name, const AXValue& p) -> std::optional<AXValue> {
    if (name == u"AXBoundsForRange") return QRectF(100, 100, 50, 70);
    return bounds(name, p);
  };
  at(tall);
  // The box ends at x 150, and the pointer is at 155.
  EXPECT_EQ(read(155).kind, HoverRead::Kind::unavailable);
  at(textNode(sample, window, 60));  // the text lies 30 points above the pointer
  // With its top at 60 the line covers 60 to 80 down, so a pointer at 75 is on it.
  EXPECT_EQ(read(155, 75).kind, HoverRead::Kind::hit);
}

}  // namespace
