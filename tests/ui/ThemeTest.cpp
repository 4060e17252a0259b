/*
 * Checks the colours, shapes and symbols that the widgets draw with. Colour helpers are compared
 * as numbers and the edge outline by the end points of its path. The button, the style sheets and
 * the symbols are judged by what Qt makes of them: rendered pixels, a label's palette, a tinted
 * image. Each test builds its own objects, so none depends on another having run.
 */
#include "ui/EdgeShape.h"
#include "ui/SoftButton.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Each channel is its byte divided by 255, so 0x007BFE gives 0, 123 / 255 and 254 / 255. Red is
// whatever remains above the low 16 bits: 0x1FF0000 leaves 0x1FF, or 511, and a red of about 2. A
// mask on red would turn that into 1.
TEST(Theme, HexValuesSplitIntoChannelsWithRedUnmasked) {
  struct Case {
    qint64 value;
    RGB expected;
  };
  const Case cases[] = {
      {0xFFFFFF, {1, 1, 1}},
      {0x007BFE, {0, 123 / 255.0, 254 / 255.0}},
      {0xABABAF, {171 / 255.0, 171 / 255.0, 175 / 255.0}},
      // Bits above the 24th land in red alone.
      {0x1FF0000, {511 / 255.0, 0, 0}},
  };
  for (const Case& c : cases) {
    const RGB got = rgb(c.value);
    EXPECT_DOUBLE_EQ(got.red, c.expected.red) << std::hex << c.value;
    EXPECT_DOUBLE_EQ(got.green, c.expected.green) << std::hex << c.value;
    EXPECT_DOUBLE_EQ(got.blue, c.expected.blue) << std::hex << c.value;
  }
  EXPECT_EQ(hexColor(0x5EB2FF), QColor(94, 178, 255));
  EXPECT_EQ(fade(), QColor(171, 171, 175));
  EXPECT_EQ(tile(), QColor(26, 26, 28));
}

// Reduces a path to its corner points, so that a test can leave the control points aside. Qt
// stores a cubic as one CurveToElement and two CurveToDataElements, and of these three only the
// last is where the curve ends.
std::vector<QPointF> ends(const QPainterPath& path) {
  // The end points of each element: move, line and the last point of each curve.
  std::vector<QPointF> out;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    const bool curveData = e.type == QPainterPath::CurveToDataElement;
    // The end of the path is tested first, because elementAt(i + 1) would otherwise read past the
    // last element.
    const bool lastOfCurve =
        curveData && (i + 1 == path.elementCount() || path.elementAt(i + 1).type != QPainterPath::CurveToDataElement);
    if (!curveData && e.type != QPainterPath::CurveToElement)
      out.push_back(QPointF(e));
    else if (lastOfCurve)
      out.push_back(QPointF(e));
  }
  return out;
}

TEST(Theme, EdgeShapeRunsAlongItsEdgeAndMirrorsForTheRight) {
  // For 300 by 800 the body runs from y 46 to 800 - 46 = 754, and its far corners take 36 each
  // way: 300 - 36 = 264 across, 46 + 36 = 82 down.
  const std::vector<QPointF> left{{0, 0}, {46, 46}, {264, 46}, {300, 82}, {300, 718}, {264, 754}, {46, 754}, {0, 800}};
  // Wherever the rectangle lies, the outline is built at the shape's own origin.
  const std::vector<QPointF> got = ends(EdgeShape{false}.path(QRectF(50, 70, 300, 800)));
  // Extra points at the end are accepted; too few stop the test before the loop could index past
  // them.
  ASSERT_GE(got.size(), left.size());
  for (std::size_t i = 0; i < left.size(); ++i) EXPECT_EQ(got[i], left[i]) << i;
  const QPainterPath l = EdgeShape{false}.path(QRectF(0, 0, 300, 800));
  EXPECT_TRUE(l.contains(QPointF(2, 400)));    // the straight side against the left edge
  EXPECT_FALSE(l.contains(QPointF(298, 20)));  // above the body's top

  const std::vector<QPointF> mirrored = ends(EdgeShape{true}.path(QRectF(0, 0, 300, 800)));
  for (std::size_t i = 0; i < left.size(); ++i) EXPECT_EQ(mirrored[i], QPointF(300 - left[i].x(), left[i].y())) << i;
  // Too small for its corners, the outline folds over itself but is still drawn.
  EXPECT_FALSE(EdgeShape{false}.path(QRectF(0, 0, 60, 100)).isEmpty());
}

TEST(Theme, SoftButtonIs34TallAndDimsWholeWhilePressed) {
  SoftButton plain(QStringLiteral("Library"));
  SoftButton primary(QStringLiteral("Library"), true);
  EXPECT_EQ(plain.sizeHint().height(), 34);
  // The primary look is the narrower one.
  EXPECT_EQ(plain.sizeHint().width() - primary.sizeHint().width() >= 3, true);
  EXPECT_EQ(SoftButton(QStringLiteral("Library"), false).sizeHint(), plain.sizeHint());

  plain.resize(plain.sizeHint());
  auto fillAt = [&](bool down) {
    plain.setDown(down);
    QImage image(plain.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    // DrawChildren alone leaves out the window background, so the button is painted straight onto
    // the black fill.
    plain.render(&image, {}, {}, QWidget::DrawChildren);
    return QColor(image.pixel(image.width() / 2, 3));
  };
  const QColor up = fillAt(false), pressed = fillAt(true);
  EXPECT_NEAR(up.red(), 50, 2);  // `chip`
  // Dimming the whole button to 68 % over black scales each channel: 50 * 0.68 = 34.
  EXPECT_NEAR(pressed.red(), 50 * 0.68, 2);
}

TEST(Theme, StyleSheetsGetTheThemesColoursExactly) {
  struct Case {
    const char* name;
    QColor colour;
    double opacity;
    QColor expected;
  };
  const Case cases[] = {
      {"opaque", ember(), 1, ember()},
      {"8-bit alpha", withAlpha(paper(), 40 / 255.0), 1, QColor(255, 255, 255, 40)},
      {"the least alpha", withAlpha(paper(), 1 / 255.0), 1, QColor(255, 255, 255, 1)},
      {"none", withAlpha(paper(), 0), 1, QColor(255, 255, 255, 0)},
      // A fraction reads as the sheet reads its own: 12 % of 255, cut to 30.
      {"an opacity", paper(), 0.12, QColor(255, 255, 255, 30)},
  };
  for (const Case& c : cases) {
    QLabel label;
    label.setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(css(c.colour, c.opacity)));
    // A label that is never shown has to be polished by hand before the sheet's colour reaches its
    // palette.
    label.ensurePolished();
    EXPECT_EQ(label.palette().color(QPalette::WindowText).rgba(), c.expected.rgba())
        << c.name << " " << css(c.colour, c.opacity).toStdString();
  }
  EXPECT_EQ(css(tile()), QStringLiteral("#1a1a1c"));
}

TEST(Theme, EverySymbolOfTheTableIsCompiledInAndTinted) {
  for (const QString& name : Symbols::names()) {
    for (const QString& file : Symbols::resources(name)) EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    const QPixmap pm = Symbols::pixmap(name, 32, QColor(0x5E, 0xB2, 0xFF), 1);
    ASSERT_FALSE(pm.isNull()) << name.toStdString();
    const QImage image = pm.toImage();
    bool tinted = false;
    // One nearly opaque pixel close to the tint is enough, and both loops stop at it. The alpha
    // limit skips soft edges, where the colour is recovered less exactly.
    for (int y = 0; y < image.height() && !tinted; ++y)
      for (int x = 0; x < image.width() && !tinted; ++x)
        tinted = qAlpha(image.pixel(x, y)) > 200 && std::abs(qRed(image.pixel(x, y)) - 0x5E) < 4 &&
                 std::abs(qBlue(image.pixel(x, y)) - 0xFF) < 4;
    EXPECT_TRUE(tinted) << name.toStdString();
  }
  EXPECT_TRUE(Symbols::pixmap(QStringLiteral("no.such.symbol"), 16, Qt::white, 1).isNull());
}

}  // namespace
