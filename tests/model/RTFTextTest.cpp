/*
 * Checks that RTF is reduced to its plain characters, and that broken, oversized or too deeply
 * nested input gives no value instead of partial text.
 */
#include "model/RTFText.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(RTFText, ReadsThePlainCharacters) {
  const struct {
    QByteArray rtf;
    std::optional<QString> text;
  } cases[] = {
      {"{\\rtf1\\ansi Hello\\par World}", QStringLiteral("Hello\nWorld")},
      {"{\\rtf1{\\fonttbl{\\f0\\fswiss Helvetica;}}{\\colortbl;\\red0\\green0\\blue0;}\\f0\\fs24 $WETH}",
       QStringLiteral("$WETH")},
      {"{\\rtf1 caf\\'e9 \\u8364?\\u-10179?\\u-8704? \\{x\\}\\\\}", QString::fromUtf8("café €😀 {x}\\")},
      {"{\\rtf1\\uc0 \\u8364 x}", QString::fromUtf8("€x")},
      {"{\\rtf1 a{\\*\\generator Word;}b\\tab c}", QStringLiteral("ab\tc")},
      {"{\\rtf1 a}\r\n", QStringLiteral("a")},
      {"{\\rtf1 a", std::nullopt},
      {"{\\rtf1 a}}", std::nullopt},
      {"{\\rtf1 a} b", std::nullopt},
      {"plain text", std::nullopt},
      {"{\\rtf1 \\'zz}", std::nullopt},
      {"{\\rtf1 \\", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(RTFText::plain(c.rtf), c.text) << c.rtf;
}

TEST(RTFText, BoundsSizeAndDepth) {
  QByteArray deep = "{\\rtf1 ";
  // Starts at 1 because the outer group is already one level.
  for (int i = 1; i < RTFText::maxDepth; ++i) deep += '{';
  deep += 'x';
  for (int i = 1; i < RTFText::maxDepth; ++i) deep += '}';
  EXPECT_EQ(RTFText::plain(deep + '}'), QStringLiteral("x"));
  // Dropping the seven characters of the header and wrapping the rest again makes one level too
  // many.
  EXPECT_EQ(RTFText::plain("{\\rtf1 {" + deep.mid(7) + "}}"), std::nullopt);
  // Seven header bytes and the closing brace make exactly maxBytes.
  EXPECT_TRUE(RTFText::plain("{\\rtf1 " + QByteArray(RTFText::maxBytes - 8, 'a') + '}'));
  EXPECT_FALSE(RTFText::plain("{\\rtf1 " + QByteArray(RTFText::maxBytes - 7, 'a') + '}'));
}

}  // namespace
