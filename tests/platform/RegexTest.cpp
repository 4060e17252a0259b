#include <gtest/gtest.h>

#include "platform/Regex.h"
#include "support/QtPrinters.h"

namespace {

// A namespace-scope pattern, as the app defines them: registered before main runs.
const Regex kWordRun(u"\\w+");

TEST(Regex, IcuDialect) {
  struct Case {
    const char16_t* pattern;
    QString text;
    bool whole;
  };
  const Case cases[] = {
      {u"\\w+", QString::fromUtf8("Ünïcødé"), true},
      {u"\\w+", QString::fromUtf8("Привет"), true},
      {u"\\w+", QString::fromUtf8("東京"), true},
      {u"\\w+", QString::fromUtf8("a b"), false},
      {u"\\s", QString::fromUtf8("\u00A0"), true},   // NO-BREAK SPACE
      {u"\\s", QString::fromUtf8("\u2003"), true},   // EM SPACE
      {u"\\s", QString::fromUtf8("\u200B"), false},  // ZERO WIDTH SPACE is not white space
      {u"a\\u200Bb", QString::fromUtf8("a\u200Bb"), true},
      {u"x[\\u200B\\u200C\\u200D\\uFEFF]", QString::fromUtf8("x\uFEFF"), true},
      {u"\\x{1F600}", QString::fromUtf8("😀"), true},
      {u"\\p{Emoji_Presentation}", QString::fromUtf8("😀"), true},
      {u"\\p{Lu}\\p{Ll}+", QString::fromUtf8("Élan"), true},
      {u".", QString::fromUtf8("😀"), true},       // one code point, two units
      {u"\\d+", QString::fromUtf8("١٢٣"), true},  // Unicode decimal digits
  };
  for (const Case& c : cases) {
    const Regex re(c.pattern);
    ASSERT_TRUE(re.valid()) << re.pattern() << ": " << re.error();
    EXPECT_EQ(re.matches(c.text), c.whole) << re.pattern() << " on " << c.text;
  }
}

TEST(Regex, FlagsAndWholeVersusPartialMatch) {
  EXPECT_FALSE(Regex(u"abc").matches(u"ABC"));
  EXPECT_TRUE(Regex(u"abc", Regex::CaseInsensitive).matches(u"ABC"));
  EXPECT_TRUE(Regex(u"élan", Regex::CaseInsensitive).matches(u"ÉLAN"));
  EXPECT_FALSE(Regex(u"^b$").contains(u"a\nb\nc"));
  EXPECT_TRUE(Regex(u"^b$", Regex::Multiline).contains(u"a\nb\nc"));
  EXPECT_FALSE(Regex(u"a.c").matches(u"a\nc"));
  EXPECT_TRUE(Regex(u"a.c", Regex::DotAll).matches(u"a\nc"));
  EXPECT_TRUE(Regex(u"a b # letters", Regex::Extended).matches(u"ab"));

  const Regex digits(u"\\d+");
  EXPECT_TRUE(digits.contains(u"ab12cd"));
  EXPECT_FALSE(digits.matches(u"ab12cd"));
  EXPECT_TRUE(digits.matches(u"12"));
  EXPECT_FALSE(digits.contains(u""));
}

TEST(Regex, CapturesAndPositionsCountUtf16UnitsAcrossSurrogatePairs) {
  // "😀" and "🇩🇪" take 2 and 4 units: positions after them shift by that much.
  const QString text = QString::fromUtf8("😀 $ABC 🇩🇪 $XY");
  const Regex cashtag(u"\\$(?<symbol>\\p{Lu}+)");
  const auto first = cashtag.firstMatch(text);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->start(), 3);
  EXPECT_EQ(first->end(), 7);
  EXPECT_EQ(first->length(), 4);
  EXPECT_EQ(first->start(1), 4);
  EXPECT_EQ(first->captured(1), "ABC");
  EXPECT_EQ(first->captured(u"symbol"), "ABC");
  EXPECT_TRUE(first->captured(u"nosuch").isNull());
  EXPECT_TRUE(first->captured(2).isNull());
  EXPECT_EQ(first->groupCount(), 1);

  const auto all = cashtag.allMatches(text);
  ASSERT_EQ(all.size(), 2);
  EXPECT_EQ(all[1].start(), 13);
  EXPECT_EQ(all[1].captured(), "$XY");
  EXPECT_EQ(text.mid(all[1].start(), all[1].length()), "$XY");

  const auto second = cashtag.firstMatch(text, 4);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->start(), 13);
  EXPECT_FALSE(cashtag.firstMatch(text, text.size() + 1));
  EXPECT_FALSE(cashtag.firstMatch(text, -1));

  // Captures of emoji come back whole, and a group that took no part is null with position -1.
  const Regex pair(u"(\\p{Extended_Pictographic})(x)?");
  const auto emoji = pair.firstMatch(QString::fromUtf8("ab😀"));
  ASSERT_TRUE(emoji);
  EXPECT_EQ(emoji->captured(1), QString::fromUtf8("😀"));
  EXPECT_EQ(emoji->start(1), 2);
  EXPECT_EQ(emoji->end(1), 4);
  EXPECT_EQ(emoji->start(2), -1);
  EXPECT_TRUE(emoji->captured(2).isNull());

  // Empty matches advance by whole code points, never into a surrogate pair.
  const auto empties = Regex(u"").allMatches(QString::fromUtf8("😀a"));
  ASSERT_EQ(empties.size(), 3);
  EXPECT_EQ(empties[1].start(), 2);
}

TEST(Regex, ReplaceAll) {
  const Regex spaces(u"[\\s\\u200B]+");
  EXPECT_EQ(spaces.replaceAll(QString::fromUtf8("a \u00A0b\u200Bc"), u" "), "a b c");
  const Regex swap(u"(\\w+)@(?<host>\\w+)");
  EXPECT_EQ(swap.replaceAll(u"me@home you@work", u"${host}:$1"), "home:me work:you");
  EXPECT_EQ(swap.replaceAll(u"me@home", u"\\$1"), "$1");
  EXPECT_EQ(swap.replaceAll(u"no match", u"x"), "no match");
  // A replacement naming a group the pattern lacks changes nothing.
  EXPECT_EQ(swap.replaceAll(u"me@home", u"$7"), "me@home");
}

TEST(Regex, InvalidPatternFailsClosedEverywhere) {
  for (const char16_t* bad : {u"(", u"[a-", u"a{2,1}", u"(?<name", u"\\p{NoSuchProperty}", u"*"}) {
    const Regex re(bad);
    EXPECT_FALSE(re.valid()) << re.pattern();
    EXPECT_FALSE(re.error().isEmpty());
    for (const char16_t* text : {u"", u"(", u"a", u"*"}) {
      EXPECT_FALSE(re.matches(text));
      EXPECT_FALSE(re.contains(text));
      EXPECT_FALSE(re.firstMatch(text));
      EXPECT_TRUE(re.allMatches(text).isEmpty());
      EXPECT_EQ(re.replaceAll(text, u"x"), QString::fromUtf16(text));
    }
  }
}

TEST(Regex, RunawayBacktrackingIsRefusedNotHung) {
  const Regex runaway(u"(a+)+$");
  const QString text = QString(40, u'a') + u'b';
  EXPECT_FALSE(runaway.contains(text));
  EXPECT_TRUE(runaway.allMatches(text).isEmpty());
}

TEST(Regex, RegistryTracksLiveObjects) {
  EXPECT_TRUE(Regex::registered().contains(&kWordRun));
  const qsizetype before = Regex::registered().size();
  {
    const Regex local(u"x");
    EXPECT_EQ(Regex::registered().size(), before + 1);
    EXPECT_EQ(Regex::registered().back(), &local);
  }
  EXPECT_EQ(Regex::registered().size(), before);
}

// Every pattern the linked code defines compiles.
TEST(Regex, EveryRegisteredPatternIsValid) {
  const auto all = Regex::registered();
  ASSERT_FALSE(all.isEmpty());
  for (const Regex* re : all) EXPECT_TRUE(re->valid()) << re->pattern() << ": " << re->error();
}

}  // namespace
