/*
 * Pins the check that turns one text into a canonical ticker or address, or refuses it. The first
 * test covers the accepted forms and the trimming around them, the second the size limit that
 * applies before any trimming.
 */
#include "model/DEXValue.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QString mixed = QStringLiteral("0xAbCdEf0123456789aBcDeF0123456789ABCDEFab");

// A ticker loses its dollar sign and goes to capitals; it needs a letter and at most 16 characters
// after the sign. An address keeps its case, and the zero address is accepted here, unlike in
// DEXInput::tokenValue.
TEST(DEXValue, ChecksAndCanonicalisesOneValue) {
  const struct {
    QString text;
    std::optional<QString> value;
  } cases[] = {
      {QStringLiteral(" $weth\n"), QStringLiteral("WETH")},
      {QStringLiteral("$WETH"), QStringLiteral("WETH")},
      {QString::fromUtf8("\u00A0\u2028$a_1\t\u3000"), QStringLiteral("A_1")},  // Unicode white space
      {QStringLiteral("$_a"), QStringLiteral("_A")},
      {QStringLiteral("$abcdefghijklmnop"), QStringLiteral("ABCDEFGHIJKLMNOP")},  // 16
      {QStringLiteral("$abcdefghijklmnopq"), std::nullopt},                       // 17
      {QStringLiteral("$123"), std::nullopt},
      {QStringLiteral("$_"), std::nullopt},
      {QStringLiteral("$"), std::nullopt},
      {QStringLiteral("$WE-TH"), std::nullopt},
      {QStringLiteral("$ WETH"), std::nullopt},
      {QStringLiteral("WETH"), std::nullopt},
      {QString::fromUtf8("$WÉTH"), std::nullopt},
      {QString::fromUtf8("\u200B$WETH"), std::nullopt},  // zero width space is not white space
      {mixed, mixed},
      {QStringLiteral("  ") + mixed + QStringLiteral("\r\n"), mixed},
      {QStringLiteral("0x") + QString(40, u'0'), QStringLiteral("0x") + QString(40, u'0')},
      {QStringLiteral("0X") + mixed.mid(2), std::nullopt},
      {mixed.left(41), std::nullopt},
      {mixed + u'a', std::nullopt},
      {mixed.left(41) + u'g', std::nullopt},
      {QStringLiteral("$WETH ") + mixed, std::nullopt},
      {QString(), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(dexValue(c.text), c.value) << c.text;
}

TEST(DEXValue, RefusesTextsOver128BytesBeforeTrimming) {
  // U+3000 is white space of three UTF-8 bytes: the limit counts bytes, not UTF-16 units.
  const QString fits = QStringLiteral("$weth") + QString(41, QChar(0x3000));  // 5 + 123 bytes
  EXPECT_EQ(dexValue(fits), QStringLiteral("WETH"));
  // One more space makes 131 bytes but only 47 UTF-16 units, so a limit counted in units would
  // wrongly let it through.
  EXPECT_EQ(dexValue(fits + QChar(0x3000)), std::nullopt);
  // The address takes 42 bytes, leaving room for 86 one-byte spaces.
  EXPECT_EQ(dexValue(mixed + QString(86, u' ')), mixed);  // 128 bytes
  EXPECT_EQ(dexValue(mixed + QString(87, u' ')), std::nullopt);
}

}  // namespace
