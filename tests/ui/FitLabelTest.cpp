// The one rule for a line too long for its room: shrink the font down to a share of its size,
// then cut the rest with an ellipsis.
#include "ui/FitLabel.h"
#include "ui/Theme.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

const QString line = QStringLiteral("0x0bd7d308f8e1639fab988df18a8011f41eacad73");

TEST(FitLabel, ShrinksThenCuts) {
  const QFont base = uiFont(20);
  const double natural = QFontMetricsF(base).horizontalAdvance(line);
  struct Case {
    const char* name;
    double room;  // as a share of the line's natural width
    double shrink;
    int size;
    bool cut;
  };
  const Case cases[] = {
      {"room to spare", 1.2, 0.7, 20, false},       {"exactly its width", 1.0, 0.7, 20, false},
      {"a little short", 0.905, 0.7, 18, false},    {"shorter than the share allows", 0.5, 0.7, 14, true},
      {"no shrinking allowed", 0.905, 1, 20, true},
  };
  for (const Case& c : cases) {
    const double room = std::ceil(natural * c.room);
    EXPECT_EQ(fittedFont(base, line, room, c.shrink).pixelSize(), c.size) << c.name;
    FitLabel label(base, c.shrink, paper());
    label.resize(int(room), 30);
    label.setLine(line);
    EXPECT_EQ(label.drawnSize(), c.size) << c.name;
    EXPECT_EQ(label.text() != line, c.cut) << c.name;
    EXPECT_EQ(label.line(), line) << c.name;
    EXPECT_EQ(label.accessibleName(), line) << c.name;
  }
  // A font set in points scales exactly.
  QFont points = base;
  points.setPointSizeF(15);
  EXPECT_DOUBLE_EQ(fittedFont(points, line, QFontMetricsF(points).horizontalAdvance(line) / 2, 0.75).pointSizeF(),
                   11.25);
}

TEST(FitLabel, PaintedItStaysInsideItsBox) {
  QImage image(200, 30, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setPen(paper());
  const QRectF box(10, 0, 120, 30);
  const double drawn = drawFitted(p, box, line, uiFont(20), 0.7, Qt::AlignLeft | Qt::AlignVCenter);
  EXPECT_GT(drawn, 0);
  EXPECT_LE(drawn, box.width());
  EXPECT_EQ(p.font().pixelSize(), 14);
  p.end();
  for (int y = 0; y < image.height(); ++y)
    for (int x : {0, 9, 131, 199}) EXPECT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
}

}  // namespace
