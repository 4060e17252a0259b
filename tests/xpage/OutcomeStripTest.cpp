// The outcome strip's shares and its capsule, drawn into an image.
#include "ui/Theme.h"
#include "xpage/OutcomeStrip.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using Counts = OutcomeStrip::Counts;

// A width is the strip's width times count over total, so 3 of 4 across 200 gives 150. With a
// total of 0 every width must be 0, where a plain 0 / 0 would give NaN.
TEST(OutcomeStrip, EachSegmentIsItsShareOfTheWidth) {
  struct Case {
    const char* name;
    Counts counts;
    // In segment order: up, down, flat, unknown.
    std::array<double, 4> widths;
  };
  const Case cases[] = {
      {"no calls", {}, {0, 0, 0, 0}},
      {"only gains", {.up = 4, .total = 4}, {200, 0, 0, 0}},
      {"three gains, one unpriced", {.up = 3, .unknown = 1, .total = 4}, {150, 0, 0, 50}},
      {"one of each", {.up = 1, .down = 1, .flat = 1, .unknown = 1, .total = 4}, {50, 50, 50, 50}},
      // Calls without own posts are in no segment and not in the total: the rest stays empty.
      {"a total above the four counts", {.up = 1, .total = 2}, {100, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const auto segments = OutcomeStrip{c.counts}.segments(200);
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(segments[i].width, c.widths[i]) << c.name << " segment " << i;
  }
}

TEST(OutcomeStrip, SegmentsTakeTheirColoursInOrder) {
  // One call of each kind. Flat and unknown share the paper colour, so only their opacity tells
  // them apart.
  const auto s = OutcomeStrip{{.up = 1, .down = 1, .flat = 1, .unknown = 1, .total = 4}}.segments(40);
  EXPECT_EQ(s[0].colour, mint());
  EXPECT_EQ(s[1].colour, pink());
  EXPECT_EQ(s[2].colour.rgb(), paper().rgb());
  EXPECT_NEAR(s[2].colour.alphaF(), 0.85, 0.01);
  EXPECT_EQ(s[3].colour.rgb(), paper().rgb());
  EXPECT_NEAR(s[3].colour.alphaF(), 0.19, 0.01);
}

TEST(OutcomeStrip, PaintsACapsuleFiveHigh) {
  QImage image(100, 10, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    // The inner scope ends the painter before the pixels are read.
    QPainter p(&image);
    OutcomeStrip{{.up = 3, .unknown = 1, .total = 4}}.paint(p, QRectF(0, 0, 100, 10));
  }
  EXPECT_EQ(image.pixelColor(30, 2).rgb(), mint().rgb());
  // Up fills x 0 to 75 and unknown 75 to 100, so 87 is well inside the last segment. rgb() sets
  // the alpha byte to opaque; the mask drops it.
  EXPECT_EQ(image.pixelColor(87, 2).rgb() & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_NEAR(image.pixelColor(87, 2).alphaF(), 0.19, 0.02);
  EXPECT_EQ(image.pixelColor(50, 7).alpha(), 0) << "below the strip";
  // Antialiasing may cover the corner in part, so the limit is half, not zero.
  EXPECT_LT(image.pixelColor(0, 0).alpha(), 128) << "the capsule's rounded end";
}

TEST(OutcomeStrip, AnEmptySummaryPaintsNothing) {
  QImage image(40, 5, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    OutcomeStrip{}.paint(p, QRectF(0, 0, 40, 5));
  }
  // Row 2 is the middle of the strip's five.
  for (int x = 0; x < 40; ++x) EXPECT_EQ(image.pixelColor(x, 2).alpha(), 0) << x;
}

}  // namespace
