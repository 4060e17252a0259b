/*
 * Checks byte size, grapheme count and cutting by whole characters on strings where UTF-8 bytes,
 * UTF-16 units and user-perceived characters differ. The shared constants are each one character
 * made of several code points, and both tests join them into longer texts. A wrong cut or count
 * therefore shows as a different string or number.
 */
#include "platform/Text.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Each case: a text, its UTF-8 bytes, UTF-16 units and user-perceived characters.
struct Measure {
  const char* name;
  QString text;
  qsizetype bytes, units, characters;
};

const QString kFlagDE = QString::fromUtf8("\U0001F1E9\U0001F1EA");                        // regional indicators D E
// Bytes are 4+3+4+3+4 = 18 and UTF-16 units 2+1+2+1+2 = 8, since the joiner U+200D takes three
// bytes but a single unit.
const QString kFamily = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");  // man ZWJ woman ZWJ girl
const QString kThumbDark = QString::fromUtf8("\U0001F44D\U0001F3FF");                     // thumbs up, skin tone
const QString kEAcute = QString::fromUtf8("e\u0301");                                     // e + combining acute
const QString kHangul = QString::fromUtf8("\u1100\u1161\u11A8");  // conjoining jamo: one syllable

TEST(Text, ThreeMeasuresStayApart) {
  // CR LF is one grapheme, so "a\r\nb" has three characters. QString::toUtf8 writes one '?' for an
  // unpaired surrogate, which gives the last case two bytes.
  const Measure cases[] = {
      {"empty", QString(), 0, 0, 0},
      {"ascii", "abc", 3, 3, 3},
      {"precomposed", QString::fromUtf8("é"), 2, 1, 1},
      {"combining", kEAcute, 3, 2, 1},
      {"stacked marks", QString::fromUtf8("a\u0308\u0323b"), 6, 4, 2},
      {"nbsp and euro", QString::fromUtf8("\u00A0€"), 5, 2, 2},
      {"emoji", QString::fromUtf8("😀"), 4, 2, 1},
      {"flag", kFlagDE, 8, 4, 1},
      {"two flags", kFlagDE + kFlagDE, 16, 8, 2},
      {"zwj family", kFamily, 18, 8, 1},
      {"skin tone", kThumbDark, 8, 4, 1},
      {"hangul jamo", kHangul, 9, 3, 1},
      {"crlf", "a\r\nb", 4, 4, 3},
      {"lone surrogate", QString(QChar(0xD83D)) + u'x', 2, 2, 2},
  };
  for (const Measure& c : cases) {
    EXPECT_EQ(utf8Size(c.text), c.bytes) << c.name;
    // Ties utf8Size to Qt's real conversion as well as to the table's figure.
    EXPECT_EQ(utf8Size(c.text), c.text.toUtf8().size()) << c.name;
    EXPECT_EQ(c.text.size(), c.units) << c.name;
    EXPECT_EQ(graphemeCount(c.text), c.characters) << c.name;
  }
}

TEST(Text, TruncationKeepsWholeCharacters) {
  // Six characters in 1+2+8+4+1+4 = 20 UTF-16 units, so a cut that counted units would end inside
  // a character.
  const QString mixed = "a" + kEAcute + kFamily + kFlagDE + "b" + kThumbDark;
  struct Case {
    qsizetype count;
    QString expected;
  };
  const Case cases[] = {
      {-1, ""},
      {0, ""},
      {1, "a"},
      {2, "a" + kEAcute},
      {3, "a" + kEAcute + kFamily},
      {4, "a" + kEAcute + kFamily + kFlagDE},
      {5, "a" + kEAcute + kFamily + kFlagDE + "b"},
      {6, mixed},
      {100, mixed},
  };
  for (const Case& c : cases) {
    const QString cut = truncateGraphemes(mixed, c.count);
    EXPECT_EQ(cut, c.expected) << c.count;
    EXPECT_TRUE(mixed.startsWith(cut));
    // A text that ends in a high surrogate has lost the other half of its pair.
    EXPECT_FALSE(!cut.isEmpty() && cut.back().isHighSurrogate()) << c.count;
  }
  // The cut falls between flags, never between the two halves of one.
  EXPECT_EQ(truncateGraphemes(kFlagDE + kFlagDE + kFlagDE, 2), kFlagDE + kFlagDE);

  // From the end: the last characters, whole.
  EXPECT_EQ(lastGraphemes(mixed, 0), QString());
  EXPECT_EQ(lastGraphemes(mixed, 3), kFlagDE + "b" + kThumbDark);
  EXPECT_EQ(lastGraphemes(mixed, 6), mixed);
  EXPECT_EQ(lastGraphemes(mixed, 100), mixed);
  EXPECT_EQ(lastGraphemes(kFlagDE + kFlagDE + kFlagDE, 2), kFlagDE + kFlagDE);
}

}  // namespace
