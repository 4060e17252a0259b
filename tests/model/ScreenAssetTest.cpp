#include "model/AddressChecksum.h"
#include "model/DEXInput.h"
#include "model/PublicX.h"
#include "model/RegionLevels.h"
#include "model/ScreenAsset.h"
#include "model/WebHosts.h"
#include "model/XReader.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeTextRecognizer.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"
#include "support/TextStrip.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

const QString address = QStringLiteral("0x0bd7d308f8e1639fab988df18a8011f41eacad73");

// `text` with the digit at `i` read as another.
QString with(QString text, qsizetype i, QChar digit) {
  return text.replace(i, 1, digit);
}

// Where a place in the strip's points lies in its image, drawn at two pixels a point.
QRectF inPixels(QRectF points) {
  return QRectF(points.x() * 2, points.y() * 2, points.width() * 2, points.height() * 2);
}

QStringList values(const QString& text) {
  QStringList out;
  for (const ScreenAsset::Found& a : ScreenAsset::values(text)) out << a.value;
  return out;
}

TEST(ScreenAsset, FindsStandaloneTokenValues) {
  const QString a40 = QString(40, u'a');
  const struct {
    QString text;
    QStringList values;
  } cases[] = {
      {"buy $weth and " + address, {"$WETH", address}},
      {"Markets · $WETH · $ETH", {"$WETH", "$ETH"}},
      {"Notes · " + address + " · Robinhood Chain", {address}},
      {"x$WETH", {}},
      {"US$ABC", {}},
      {"$WETH_", {"$WETH_"}},
      {"$$WETH", {}},
      {"$100", {}},
      {"$12345", {}},
      {"$ABCDEFGHIJKLMNOPQRSTUVWXYZ", {}},
      {"twelve sample words with no address", {}},
      {"a" + address + "3", {}},
      {"0X" + address.mid(2), {}},
      {"0x" + QString(64, u'a'), {}},
      {"0x" + a40 + " " + QString(24, u'a'), {}},
      {address + " abc", {}},  // more hex after it: part of something longer
      {address + "\nabc", {}},
      {address + "\nab", {address}},
      {address + QString::fromUtf8("\u200B12"), {address}},
      {address + " and 0x" + QString(64, u'f'), {}},
      {"$WETH and 0x" + QString(64, u'f'), {"$WETH"}},
      {address + " " + address, {address, address}},
  };
  for (const auto& c : cases) EXPECT_EQ(values(c.text), c.values) << c.text;
  const QString padded = address + QString(2048 - 42, u' ');
  EXPECT_EQ(values(padded), QStringList{address});            // 2048 bytes
  EXPECT_TRUE(ScreenAsset::values(padded + u' ').isEmpty());  // 2049 bytes
  const auto found = ScreenAsset::values(u"ab $WETH");
  ASSERT_EQ(found.size(), 1);
  EXPECT_EQ(found[0], (ScreenAsset::Found{3, 5, "$WETH"}));
}

TEST(ScreenAsset, TheStripIsCentredAndPushedInside) {
  EXPECT_EQ(ScreenAsset::crop({-1799, 510}, {-1800, -560, 1800, 1080}), QRectF(-1800, 394, 1160, 126));
  EXPECT_EQ(ScreenAsset::crop({700.5, 300.7}, {0, 0, 1440, 900}), QRectF(120, 237, 1160, 126));
  EXPECT_EQ(ScreenAsset::crop({900, 40}, {100, 20, 800, 60}), QRectF(100, 20, 800, 60));
}

// The recogniser's answers on an image of 2240 by 252 pixels showing (0, 0, 1120, 126).
class Recognition : public ::testing::Test {
protected:
  std::optional<ScreenAsset> read(QPointF point, bool dex = true, bool video = false) {
    return ScreenAsset::recognize(engine, image, area, point, dex, video);
  }
  // A line whose text spans `pixels` (top-left image pixels).
  void line(const QString& text, QRectF pixels, double confidence = 0.9) {
    engine.lines << FakeTextRecognizer::line(text, pixels, confidence);
  }
  void SetUp() override { image.fill(Qt::white); }
  // The address drawn black on white; where it lies, in points.
  QRectF drawAddress(const QString& text = address) {
    TextStrip strip{text};
    strip.ink = Qt::black;
    strip.paper = Qt::white;
    image = strip.render();
    return strip.place(text);
  }
  FakeTextRecognizer engine;
  QImage image{2240, 252, QImage::Format_ARGB32_Premultiplied};
  QRectF area{0, 0, 1120, 126};
};

TEST_F(Recognition, KeepsTheNearestQualifyingFind) {
  engine.rereadAs = [&](const QRect&) { return std::optional<QString>(address); };
  line("$WETH", {1000, 100, 200, 40});  // points (500, 63..83) y up: (500, 126-70=56, 100, 20)
  auto found = read({560, 63});
  ASSERT_TRUE(found);
  EXPECT_EQ(found->value, "$WETH");
  EXPECT_EQ(found->rect, QRectF(500, 56, 100, 20));
  EXPECT_FALSE(read({15, 8}));  // far from the text

  engine.lines.clear();
  line("$AAA and $BBB", {800, 100, 520, 40});
  EXPECT_EQ(read({450, 66})->value, "$AAA");
  EXPECT_EQ(read({640, 66})->value, "$BBB");
  // Equal scores: the first find wins.
  engine.lines.clear();
  line("$AAA", {1000, 100, 200, 40});
  line("$BBB", {1000, 100, 200, 40});
  EXPECT_EQ(read({560, 66})->value, "$AAA");
}

TEST_F(Recognition, RefusesEdgesLowConfidenceAndUnconfirmedAddresses) {
  line("$WETH", {2, 100, 200, 40});  // starts 1 point from the left edge
  EXPECT_FALSE(read({50, 66}));
  engine.lines = {FakeTextRecognizer::line("$WETH", {2040, 100, 198, 40})};  // ends within 2 points of the right
  EXPECT_FALSE(read({1070, 66}));
  engine.lines = {FakeTextRecognizer::line("$WETH", {1000, 0, 200, 40})};  // touching the top is fine
  EXPECT_TRUE(read({560, 116}));
  engine.lines = {FakeTextRecognizer::line("$WETH", {1000, 100, 200, 40}, 0.49)};
  EXPECT_FALSE(read({560, 63}));
  engine.lines = {FakeTextRecognizer::line("$WETH", {1000, 100, 200, 40}, 0.5)};
  EXPECT_TRUE(read({560, 63}));

  // An address in one case comes from hex-only re-reads of its span that agree, whatever the
  // first read made of its glyphs: three, or every one when, as here, there are no glyphs to tell
  // a misread the engine repeats by.
  const QString garbled = address.left(30) + "l " + address.mid(30);
  engine.lines = {FakeTextRecognizer::line(garbled, {200, 100, 1840, 40})};
  int rereads = 0;
  engine.rereadAs = [&](const QRect&) {
    ++rereads;
    return std::optional<QString>(address);
  };
  EXPECT_EQ(read({560, 63}).value_or(ScreenAsset{}).value, address);
  EXPECT_EQ(rereads, 6);
  engine.rereadAs = [&](const QRect&) {  // every read another valid address
    return std::optional<QString>(address.left(41) + QString::number(++rereads % 10));
  };
  EXPECT_FALSE(read({560, 63}));
  engine.rereadAs = [&](const QRect&) { return std::optional<QString>(address + "abc"); };
  EXPECT_FALSE(read({560, 63}));
  engine.rereadAs = {};
  EXPECT_FALSE(read({560, 63}));
  // Beside a 64-digit hash nothing is an address.
  engine.lines = {FakeTextRecognizer::line(address + " 0x" + QString(64, u'a'), {200, 100, 1840, 40})};
  engine.rereadAs = [&](const QRect&) { return std::optional<QString>(address); };
  EXPECT_FALSE(read({300, 63}));
  // A hash read with a letter O for its zero is no candidate; a span that re-reads as more than
  // an address is given up at once.
  engine.rereadBoxes.clear();
  engine.lines = {FakeTextRecognizer::line("tx Ox" + QString(64, u'a'), {200, 100, 1840, 40})};
  EXPECT_FALSE(read({560, 63}));
  EXPECT_TRUE(engine.rereadBoxes.isEmpty());
  engine.lines = {FakeTextRecognizer::line("tx " + address.left(30) + "l" + address.mid(30), {200, 100, 1840, 40})};
  engine.rereadAs = [&](const QRect&) { return std::optional<QString>(address + "abcde"); };
  EXPECT_FALSE(read({560, 63}));
  EXPECT_EQ(engine.rereadBoxes.size(), 1);
  engine.fails = true;
  EXPECT_THROW(read({560, 63}), TextRecognizer::Failure);
}

TEST_F(Recognition, TheLinesOwnReadingOfAnAddressIsOneVote) {
  const QString withLetterO = "Ox" + address.mid(2).replace(u'0', u'O');
  const QStringList twice{address, address};
  ASSERT_EQ(address[13], u'1');
  const QString dropped1 = QString(address).remove(13, 1), dropped9 = QString(address).remove(20, 1);
  const QString otherDropped1 = QString(address).replace(20, 1, u'8').remove(13, 1);
  const struct {
    QString line;
    QStringList rereads;
    QString found;
  } cases[] = {
      {address, twice, address},
      {withLetterO, twice, address},                                    // O is no hex digit: the zero it stands for
      {"O" + address, twice, address},                                  // the zero split in two
      {"@" + address.mid(1), twice, address},                           // so is "@"
      {address, {"x" + address.mid(2), address}, address},              // a re-read that lost its zero
      {address.left(10) + "\u00A3" + address.mid(11), twice, address},  // "£" for the f
      {address, {address}, ""},                                         // two reads are not enough
      {address, {address.left(41) + "1", address.left(41) + "2"}, ""},
      {address.left(41) + "1", {address, address.left(41) + "2"}, ""},
      {address + " 7980e74c86al9f", twice, ""},  // a hash the engine split and garbled
      // A hash split after its 40th digit, its tail read with lookalikes where the run goes on.
      {address + " O\u00A37e74c86a19f2b3c4d5e6f01", twice, ""},
      {address + "\u00A9" + "7e74c86a19f2b3c4d5e6f012", twice, ""},
      {address + " | O7e74c86a19f2b3c4d5e6f01", twice, ""},
      {address + " odd", twice, address},                          // a word after it
      {address.left(13) + "l" + address.mid(14), twice, address},  // an l for the 1
      {"0X" + address.mid(2), twice, address},
      // Re-reads that drop the 1, an l to the engine, vote for the address read whole.
      {address, {dropped1, dropped1}, address},
      {address.left(20) + "Z" + address.mid(21), {dropped1, address, address}, address},
      {address, {dropped9, dropped9}, ""},
      {address, {dropped1, otherDropped1, dropped1}, ""},  // short reads of two addresses
      {address.left(13) + "l" + address.mid(14, 20) + "Z" + address.mid(35), {dropped1, dropped1, dropped1}, address},
      // Stray marks the engine reads in small glyphs, in a digit's place or between two.
      {address.left(20) + " | " + address.mid(21), {address, address, address}, address},
      {address.left(20) + "." + address.mid(20), twice, address},
      {"\u00AE" + address.mid(1), twice, address},                   // "®" for the zero
      {"6" + address.mid(1), {address, address, address}, address},  // a 6 for it is no vote
      {"6" + address.mid(1), twice, ""},
  };
  for (const auto& c : cases) {
    engine.lines = {FakeTextRecognizer::line("CA: " + c.line + " on", {100, 100, 2000, 40})};
    qsizetype next = 0;
    engine.rereadAs = [&](const QRect&) {
      return next < c.rereads.size() ? std::optional<QString>(c.rereads[next++]) : std::nullopt;
    };
    EXPECT_EQ(read({560, 63}).value_or(ScreenAsset{}).value, c.found) << c.line << " " << c.rereads.join(u',');
  }
}

// What the screen shows in mixed case carries its checksum; what the engine reads in one case
// needs reads that agree, and one read of another address is enough to give it up.
TEST_F(Recognition, AReadThatFailsItsChecksumIsNoToken) {
  const QString eip55 = AddressChecksum::written(address);  // 0x0Bd7D308f8E1639FAb988df18A8011f41EAcAD73
  ASSERT_EQ(eip55.left(4), "0x0B");
  const QString flipped = "0x0b" + eip55.mid(4);
  const QString digit = eip55.left(10) + (eip55[10] == u'9' ? u'8' : u'9') + eip55.mid(11);
  const QString upper = "0x" + address.mid(2).toUpper();
  // One letter in the other case among many is a slip of a one-case address, not a checksum.
  const QString slipped = address.left(12) + "E" + address.mid(13);
  // f read as 1 and e as c, the pairs the engine confuses.
  const QString f1 = address.left(10) + "1" + address.mid(11), ec = address.left(12) + "c" + address.mid(13);
  ASSERT_EQ(address[10], u'f');
  ASSERT_EQ(address[12], u'e');
  ASSERT_EQ(eip55[10], u'f');
  const QString fSlip = eip55.left(10) + "F" + eip55.mid(11);
  const QString twoCapitals = QStringLiteral("0x95e05314d9612d8fEe2A39717365cc476f43ceb0");
  ASSERT_EQ(AddressChecksum::written(twoCapitals.toLower()), twoCapitals);
  QString threeCapitalF = address;
  for (const int at : {10, 17, 24}) threeCapitalF[at] = u'F';
  const struct {
    const char* what;
    QString line;
    QStringList rereads;
    QString found;
    int rereadsTaken;
  } cases[] = {
      {"valid checksum", eip55, {}, eip55, 0},
      {"a checksum of two capitals", twoCapitals, {}, twoCapitals, 0},
      {"f read as F thrice", threeCapitalF, {threeCapitalF, address}, address, 6},
      {"a case flipped", flipped, {}, "", 6},
      {"a case flipped, re-read right", flipped, {eip55}, eip55, 1},
      {"a digit changed", digit, {digit, digit, digit}, "", 6},
      {"all lower", address, {address, address}, address, 6},
      // No glyphs to judge by: a read of another address after three alike is enough to give it up.
      {"all lower, then another", address, {address, address, address.left(41) + "1"}, "", 6},
      {"all upper", upper, {upper, address}, upper, 6},
      {"a slipped case", slipped, {address, address}, address, 6},
      {"an f read F", fSlip, {fSlip, fSlip}, eip55, 6},
      {"an f read F, once", fSlip, {fSlip}, "", 6},
      {"confusable, read alike twice", f1, {f1, address}, "", 6},
      {"confusable, then right", address, {ec, address, address}, "", 6},
  };
  for (const auto& c : cases) {
    engine.lines = {FakeTextRecognizer::line("CA: " + c.line + " on", {100, 100, 2000, 40})};
    qsizetype next = 0;
    engine.rereadBoxes.clear();
    engine.rereadAs = [&](const QRect&) {
      return next < c.rereads.size() ? std::optional<QString>(c.rereads[next++]) : std::nullopt;
    };
    EXPECT_EQ(read({560, 63}).value_or(ScreenAsset{}).value, c.found) << c.what;
    EXPECT_EQ(engine.rereadBoxes.size(), c.rereadsTaken) << c.what;
  }
}

// Reads that differ at a glyph or two are settled by the glyph's likeness to the line's own
// glyphs of each digit read there, and only for an address two reads give whole.
TEST_F(Recognition, AnAddressReadTwoWaysIsSettledByItsGlyphs) {
  const QRectF at = drawAddress();
  const QRectF pixels = inPixels(at);
  ASSERT_EQ(address.mid(20, 4), "988d");
  const QString e = with(address, 22, u'e'), a = with(address, 22, u'a');
  const QString two = with(address, 22, u'2');              // no other glyph of the line is a 2
  const QString three = with(with(e, 30, u'3'), 35, u'5');  // three glyphs read otherwise
  ASSERT_EQ(address[8], u'0');
  const QString six = with(address, 8, u'6');
  const struct {
    const char* what;
    QString line;
    QStringList rereads;
    QString found;
  } cases[] = {
      {"one read of another digit", address, {e, address, address}, address},
      {"the line's reading and a re-read wrong, two ways", a, {address, e, address}, address},
      {"a digit the line has no glyph of", address, {two, address, address}, ""},
      // One read will do where the glyph is a copy of the line's other glyphs of its digit.
      {"the glyph's address read once", e, {address, e}, address},
      {"three glyphs disputed", address, {three, address, address}, ""},
      // The glyphs that settle the dispute must bear out the rest of the reading too.
      {"settled at one glyph, another misread by every read", six, {with(six, 22, u'e'), six, six}, ""},
      // The first three re-reads are the Latin-script model's, the line's own and the rest the
      // English one's.
      {"three glyphs disputed by one read of four", address, {three, address, address, address}, address},
      {"four reads of one model against two", address, {three, three, "", address, address, address}, ""},
      {"four reads against three", address, {three, three, address, address, three, address}, ""},
      {"four reads whose glyph is another digit's",
       with(address, 22, u'0'),
       {three, with(address, 22, u'0'), with(address, 22, u'0'), with(address, 22, u'0')},
       ""},
  };
  for (const auto& c : cases) {
    engine.lines = {FakeTextRecognizer::line(c.line, pixels)};
    qsizetype next = 0;
    engine.rereadAs = [&](const QRect&) {
      return next < c.rereads.size() ? std::optional<QString>(c.rereads[next++]) : std::nullopt;
    };
    EXPECT_EQ(read(at.center()).value_or(ScreenAsset{}).value, c.found) << c.what;
  }
}

// Reads that agree on an address in one case are refused when a glyph looks like the line's
// glyphs of a digit it is mistaken for, not like those of the digit read there.
TEST_F(Recognition, AnAgreedAddressMustLookLikeItsReading) {
  const QRectF at = drawAddress();
  const QRectF pixels = inPixels(at);
  ASSERT_EQ(address[8], u'0');
  const struct {
    const char* what;
    QString read;
    QString found;
  } cases[] = {
      {"the glyphs as read", address, address},
      {"a 0 read 6 by every read", with(address, 8, u'6'), ""},
      {"an 8 read b by every read", with(address, 22, u'b'), ""},
  };
  for (const auto& c : cases) {
    engine.lines = {FakeTextRecognizer::line(c.read, pixels)};
    engine.rereadAs = [&](const QRect&) { return std::optional<QString>(c.read); };
    EXPECT_EQ(read(at.center()).value_or(ScreenAsset{}).value, c.found) << c.what;
  }
  // Small desktop text, whose glyphs touch where their grey edges meet: a single-storey a read 0
  // at every scale.
  const QString touching = QStringLiteral("0xcfe30cf1c6e5758202a4d484a7436cca187d3579");
  TextStrip small{"buy " + touching + " on"};
  small.family = QStringLiteral("URW Gothic");
  small.pixelSize = 13;
  small.weight = 400;
  small.scale = 1;
  small.ink = QColor(0xe8, 0xe8, 0xe8);
  small.paper = QColor(0x1e, 0x1e, 0x1e);
  image = small.render();
  const QRectF placed = small.place(small.text);
  ASSERT_EQ(touching[20], u'a');
  for (const auto& [read, found] : {std::pair{touching, touching}, std::pair{with(touching, 20, u'0'), QString()}}) {
    engine.lines = {FakeTextRecognizer::line("buy " + read + " on", inPixels(placed))};
    engine.rereadAs = [&](const QRect&) { return std::optional<QString>(read); };
    EXPECT_EQ(ScreenAsset::recognize(engine, image, {0, 0, 1120, 126}, small.place(touching).center())
                  .value_or(ScreenAsset{})
                  .value,
              found)
        << read;
  }
  // The line's only f read 1 at every scale, as condensed faces' narrow f is: it looks nothing
  // like the line's other 1.
  const QString oneF = QStringLiteral("0x6644dc08625a86604a4c80dccac9313e09f463eb");
  ASSERT_EQ(oneF.count(u'f'), 1);
  const QRectF drawn = drawAddress(oneF);
  const QRectF line = inPixels(drawn);
  for (const auto& [text, found] :
       {std::pair{oneF, oneF}, std::pair{with(oneF, oneF.indexOf(u'f'), u'1'), QString()}}) {
    engine.lines = {FakeTextRecognizer::line(text, line)};
    engine.rereadAs = [&](const QRect&) { return std::optional<QString>(text); };
    EXPECT_EQ(read(drawn.center()).value_or(ScreenAsset{}).value, found) << text;
  }
}

// A glyph whose digit has no other glyph in the line is refused only as a close copy of the glyph
// of a digit it is mistaken for: small faces draw an 8 and a 3 about a tenth apart. A close copy
// of another digit's glyph is a cut gone wrong.
TEST_F(Recognition, ALoneGlyphIsRefusedOnlyAsACloseCopy) {
  // Glyphs of 10 by 16 pixels, 14 apart; each character its own pattern, the same all along.
  const auto pattern = [](QChar c) {
    QRandomGenerator random(c.unicode());
    std::vector<bool> ink(160);
    for (int i = 0; i < 160; ++i) ink[size_t(i)] = i < 10 || i >= 150 || random.bounded(2) == 1;
    return ink;
  };
  const QString lone = QStringLiteral("0x3a3c53d0e3f1a23b4c5d3e0f1a2b3c4d5e6f7038");
  ASSERT_EQ(lone.count(u'8'), 1);
  const struct {
    QChar copied;  // the digit whose pattern the 8 is drawn in
    int changed;   // pixels of the 8 that differ from it
    QString found;
  } cases[] = {{u'3', 16, lone}, {u'3', 6, ""}, {u'c', 6, lone}};
  for (const auto& c : cases) {
    image.fill(Qt::white);
    for (qsizetype g = 0; g < lone.size(); ++g) {
      std::vector<bool> ink = pattern(lone[g] == u'8' ? c.copied : lone[g]);
      for (int k = 0; lone[g] == u'8' && k < c.changed; ++k) ink[size_t(10 + k * 7)] = !ink[size_t(10 + k * 7)];
      for (int i = 0; i < 160; ++i)
        if (ink[size_t(i)]) image.setPixel(int(400 + 14 * g + i % 10), 110 + i / 10, qRgb(0, 0, 0));
    }
    engine.lines = {FakeTextRecognizer::line(lone, {398, 108, 14.0 * lone.size(), 20})};
    engine.rereadAs = [&](const QRect&) { return std::optional<QString>(lone); };
    EXPECT_EQ(read({400, 63}).value_or(ScreenAsset{}).value, c.found) << c.copied.toLatin1() << c.changed;
  }
}

TEST_F(Recognition, ADollarReadAsAnSIsKnownByItsHeight) {
  const struct {
    QString line;
    double firstTop, firstBottom;  // the first glyph's ink, image pixels; the others span 110..130
    QString reread;
    QString found;
  } cases[] = {
      {"SOYEQ", 107, 133, "", "$OYEQ"},
      {"SOYEQ", 110, 133, "", "$OYEQ"},  // below the line only, as in small faces
      {"SOLANA", 110, 130, "", ""},      // an S keeps to the capitals' height
      {"SOLANA", 109, 131, "", ""},      // but for its overshoot
      {"SOYEQ", 110, 130, "$OYEQ", "$OYEQ"},
      {"S$UHJJ", 110, 130, "$UHJJ", "$UHJJ"},
      {"S$UHJJ", 110, 130, "", ""},
      {"Sweth", 107, 133, "", ""},
      {"$SLKRQ", 110, 130, "$LKRQ", "$LKRQ"},
      {"$SLKRQ", 110, 130, "", "$SLKRQ"},  // no two reads agree: the line's reading stands
  };
  for (const auto& c : cases) {
    const RecognizedText text = FakeTextRecognizer::line("up " + c.line, {900, 110, 400, 20});
    // Each glyph's ink a block within its box, the first one as tall as the case says.
    image.fill(Qt::white);
    QPainter p(&image);
    for (qsizetype i = 0; i < text.boxes.size(); ++i) {
      if (text.boxes[i].isEmpty()) continue;
      QRectF ink = text.boxes[i].adjusted(3, 0, -3, 0);
      if (i == 3) ink.setTop(c.firstTop), ink.setBottom(c.firstBottom);
      p.fillRect(ink, Qt::black);
    }
    p.end();
    engine.lines = {text};
    engine.rereadAs = [&](const QRect&) {
      return c.reread.isEmpty() ? std::nullopt : std::optional<QString>(c.reread);
    };
    EXPECT_EQ(read({560, 63}).value_or(ScreenAsset{}).value, c.found) << c.line << " " << c.firstTop;
  }
}

TEST_F(Recognition, VideoLinksComeFirstAndSurviveSplitWords) {
  const QString link = "https://youtu. be/M7lc1UVf-VE";
  line(link + " $WETH", {200, 100, 1840, 40});
  EXPECT_EQ(read({560, 63}, false, true)->value, "https://www.youtube.com/watch?v=M7lc1UVf-VE");
  EXPECT_FALSE(read({300, 63}, false, false));
}

TEST_F(Recognition, OneXCapturesAreReadAtTwoPixelsAPoint) {
  image = QImage(1120, 126, QImage::Format_ARGB32_Premultiplied);
  read({560, 63});
  EXPECT_EQ(engine.lastSize, QSize(2240, 252));
}

// The real engine on strips like the lens captures: near-black, white monospaced text.
TEST(RecognitionOfStrips, TheEngineReadsTokensAndLinks) {
  auto read = [](const QString& text, QPointF at = {560, 63}, bool dex = true, bool video = false) {
    const QImage strip = TextStrip{text}.render();
    return ScreenAsset::recognize(TextRecognizer::system(), strip, {0, 0, 1120, 126}, at, dex, video);
  };
  EXPECT_EQ(read("$WETH").value_or(ScreenAsset{}).value, "$WETH");
  EXPECT_EQ(read(address).value_or(ScreenAsset{}).value, address);
  EXPECT_FALSE(read("0x" + QString(64, u'a')));
  EXPECT_FALSE(read("$12345"));
  EXPECT_FALSE(read("$WETH", {15, 8}));
  const QString shortLink = "https://youtu.be/dQw4w9WgXcQ";
  EXPECT_FALSE(read(shortLink));
}

// 1x captures of dark text on white in the desktop's fonts: the next word stays out of an
// address's re-read, and Liberation Mono's "$", which the engine takes for an S, still counts.
TEST(RecognitionOfStrips, OneXDesktopText) {
  const QString eip55 = AddressChecksum::written(u"0xb2ce8879ba18ce8188cfca7c0ef59869c17a7293");
  const QString lower = QStringLiteral("0x85359c313784b6547c2c3f01a094394ddaca18c5");
  const struct {
    QString family, text, target, found;
  } cases[] = {
      {"Liberation Sans", "CA: " + eip55 + " on Robinhood", eip55, eip55},
      {"Liberation Sans", "CA: " + lower + " on Robinhood", lower, lower},
      {"Liberation Mono", "Markets · $OYEQ is up", "$OYEQ", "$OYEQ"},
      {"Liberation Mono", "Markets · SOLANA is up", "SOLANA", ""},
      {"Liberation Sans", "Markets · SPY is up", "SPY", ""},
  };
  for (const auto& c : cases) {
    TextStrip strip{c.text, c.family};
    strip.scale = 1;
    strip.ink = QColor(0x1d, 0x1d, 0x1f);
    strip.paper = Qt::white;
    strip.weight = 400;
    strip.pixelSize = 15;
    const double x = strip.place(c.target).center().x();
    const auto found = ScreenAsset::recognize(TextRecognizer::system(), strip.render(), {0, 0, 1120, 126}, {x, 63});
    EXPECT_EQ(found.value_or(ScreenAsset{}).value, c.found) << c.family.toStdString() << ": " << c.text;
  }
}

// Light windows on dark desktops, dark ones on light desktops, and light text on dark: each
// region's text comes out dark on white, and the engine reads the address in each.
TEST(RecognitionOfStrips, MixedBackgrounds) {
  const QString eip55 = AddressChecksum::written(address);
  const struct {
    const char* what;
    QColor ink, paper, window;
  } cases[] = {
      {"light window, black desktop", QColor(0x2e, 0x34, 0x36), Qt::black, QColor(0xf6, 0xf5, 0xf4)},
      {"dark window, light desktop", Qt::white, QColor(0xe8, 0xe8, 0xe8), QColor(0x24, 0x24, 0x24)},
      {"light window, blue desktop", QColor(0x2e, 0x34, 0x36), QColor(0x15, 0x65, 0xc0), Qt::white},
      {"light on dark, no window", QColor(0xe8, 0xe8, 0xe8), QColor(0x1e, 0x1e, 0x1e), QColor()},
  };
  for (const auto& c : cases) {
    TextStrip strip{"CA: " + eip55, QStringLiteral("DejaVu Sans")};
    strip.scale = 1;
    strip.weight = 400;
    strip.pixelSize = 13;
    strip.ink = c.ink;
    strip.paper = c.paper;
    // The pointer on the address; the window's edge close to the text's left.
    const QRectF target = strip.place(eip55);
    strip.shift = 560 - target.center().x();
    const QRectF text = strip.place(strip.text);
    if (c.window.isValid()) {
      strip.window = QRectF(text.left() - 14, text.top() - 20, text.width() + 200, text.height() + 40);
      strip.windowPaper = c.window;
    }
    const QImage rendered = strip.render();
    // Ink is dark and the ground light on both sides of the window's edge.
    const QImage levelled = RegionLevels::inked(rendered);
    const QPoint inside(int(text.left()) - 7, 63), outside(int(text.left()) - 40, 63);
    EXPECT_GT(qGray(levelled.pixel(inside)), 200) << c.what;
    EXPECT_GT(qGray(levelled.pixel(outside)), 200) << c.what;
    int darkest = 255;
    for (int x = int(target.left()); x < int(target.right()); ++x)
      for (int y = int(target.top()); y < int(target.bottom()); ++y)
        darkest = std::min(darkest, qGray(levelled.pixel(x, y)));
    EXPECT_LT(darkest, 64) << c.what;
    const auto found = ScreenAsset::recognize(TextRecognizer::system(), rendered, {0, 0, 1120, 126}, {560, 63});
    EXPECT_EQ(found.value_or(ScreenAsset{}).value, eip55) << c.what;
  }
}

TEST(WebHosts, HostsAreSettingsAndOnlyPlainNamesAreTaken) {
  MemorySettingsStore store;
  store.set("xHost", QStringLiteral("X.Example"));
  store.set("fomoHost", QStringLiteral("fomo.example/evil"));
  store.set("geckoTerminalWebHost", QStringLiteral("gecko.example"));
  WebHosts::load(store);
  EXPECT_EQ(WebHosts::current().x, QStringLiteral("x.example"));
  EXPECT_EQ(WebHosts::current().fomo, QStringLiteral("fomo.family"));
  EXPECT_EQ(DEXInput::parse(u"https://mobile.x.example/alice/status/1790000000000000001"),
            DEXInput::post("alice", "1790000000000000001"));
  EXPECT_EQ(DEXInput::parse(QStringLiteral("https://www.gecko.example/robinhood/tokens/") + address),
            DEXInput::token(address));
  EXPECT_EQ(DEXInput::parse(u"https://x.com/alice/status/1790000000000000001"), std::nullopt);
  WebHosts::set({});
}

TEST(XReader, AcceptsOnlyA200UnderSixMillionBytes) {
  FakeClock clock;
  TestHttpServer server;
  NetworkHttpClient client{clock};
  auto load = [&](const QByteArray& path) {
    HttpRequest r;
    r.url = server.url(QString::fromLatin1(path));
    return awaitTask(XReader::load(r, client, CancelToken()), std::chrono::seconds(20));
  };
  server.serve("GET", "/ok", TestHttpReply::json("{}"));
  server.serve("GET", "/big", TestHttpReply::json(QByteArray(6'000'000, ' ')));
  server.serve("GET", "/edge", TestHttpReply::json(QByteArray(5'999'999, ' ')));
  server.serve("GET", "/gone", TestHttpReply::json("{}", 410));
  EXPECT_EQ(load("/ok").get(), QByteArray("{}"));
  EXPECT_EQ(load("/edge").get().size(), 5'999'999);
  EXPECT_EQ(load("/big").errorAs<PublicX::Problem>(), PublicX::Problem::invalid());
  EXPECT_EQ(load("/gone").errorAs<PublicX::Problem>(), PublicX::Problem::http(410));
  CancelToken cancelled;
  cancelled.cancel();
  HttpRequest r;
  r.url = server.url("/ok");
  EXPECT_TRUE(awaitTask(XReader::load(r, client, cancelled)).errorAs<Cancelled>());
}

}  // namespace
