#include "platform/Regex.h"
#include "support/QtPrinters.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <map>
#include <ostream>

void PrintTo(RegexResult result, std::ostream* out) {
  *out << (result == RegexResult::matched ? "matched" : result == RegexResult::noMatch ? "no match" : "could not run");
}

namespace {

constexpr RegexResult matched = RegexResult::matched;
constexpr RegexResult noMatch = RegexResult::noMatch;
constexpr RegexResult couldNotRun = RegexResult::couldNotRun;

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
    EXPECT_EQ(re.matches(c.text), c.whole ? matched : noMatch) << re.pattern() << " on " << c.text;
  }
}

TEST(Regex, FlagsAndWholeVersusPartialMatch) {
  EXPECT_EQ(Regex(u"abc").matches(u"ABC"), noMatch);
  EXPECT_EQ(Regex(u"abc", Regex::CaseInsensitive).matches(u"ABC"), matched);
  EXPECT_EQ(Regex(u"élan", Regex::CaseInsensitive).matches(u"ÉLAN"), matched);
  EXPECT_EQ(Regex(u"^b$").contains(u"a\nb\nc"), noMatch);
  EXPECT_EQ(Regex(u"^b$", Regex::Multiline).contains(u"a\nb\nc"), matched);
  EXPECT_EQ(Regex(u"a.c").matches(u"a\nc"), noMatch);
  EXPECT_EQ(Regex(u"a.c", Regex::DotAll).matches(u"a\nc"), matched);
  EXPECT_EQ(Regex(u"a b # letters", Regex::Extended).matches(u"ab"), matched);

  const Regex digits(u"\\d+");
  EXPECT_EQ(digits.contains(u"ab12cd"), matched);
  EXPECT_EQ(digits.matches(u"ab12cd"), noMatch);
  EXPECT_EQ(digits.matches(u"12"), matched);
  EXPECT_EQ(digits.contains(u""), noMatch);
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
  // A replacement naming a group the pattern lacks is refused, not half applied.
  EXPECT_EQ(swap.replaceAll(u"me@home", u"$7"), std::nullopt);
}

// Whatever a guard's pattern is for, a pattern that cannot run refuses the text.
struct GuardCase {
  RegexResult result;
  bool allowed;  // an allow-pattern lets the text through
  bool denied;   // a deny-pattern refuses it
};

void expectGuards(RegexResult result, const GuardCase& expected) {
  EXPECT_EQ(result, expected.result);
  EXPECT_EQ(allows(result), expected.allowed);
  EXPECT_EQ(denies(result), expected.denied);
}

TEST(Regex, GuardsTellMatchNoMatchAndFailureApart) {
  const Regex seedWord(u"(?i)\\b(?:seed|mnemonic)\\b");
  expectGuards(seedWord.contains(u"my Seed words"), {matched, true, true});
  expectGuards(seedWord.contains(u"seedless"), {noMatch, false, false});
  expectGuards(seedWord.matches(u"mnemonic"), {matched, true, true});
}

TEST(Regex, InvalidPatternFailsClosedEverywhere) {
  for (const char16_t* bad : {u"(", u"[a-", u"a{2,1}", u"(?<name", u"\\p{NoSuchProperty}", u"*"}) {
    const Regex re(bad);
    EXPECT_FALSE(re.valid()) << re.pattern();
    EXPECT_FALSE(re.error().isEmpty());
    for (const char16_t* text : {u"", u"(", u"a", u"*"}) {
      SCOPED_TRACE(testing::Message() << re.pattern() << " on " << QString::fromUtf16(text));
      expectGuards(re.matches(text), {couldNotRun, false, true});
      expectGuards(re.contains(text), {couldNotRun, false, true});
      EXPECT_FALSE(re.firstMatch(text));
      EXPECT_TRUE(re.allMatches(text).isEmpty());
      EXPECT_EQ(re.replaceAll(text, u"x"), std::nullopt);
    }
  }
}

TEST(Regex, RunawayBacktrackingCannotRun) {
  // Nested quantifiers over a text that almost matches: exponential without the work limit.
  const Regex runaway(u"(a+)+$");
  const QString text = QString(40, u'a') + u'b';
  expectGuards(runaway.contains(text), {couldNotRun, false, true});
  expectGuards(runaway.matches(text), {couldNotRun, false, true});
  EXPECT_FALSE(runaway.firstMatch(text));
  EXPECT_TRUE(runaway.allMatches(text).isEmpty());
  EXPECT_EQ(runaway.replaceAll(text, u"x"), std::nullopt);
  // The same pattern still runs where it does not run away.
  expectGuards(runaway.contains(QString(40, u'a')), {matched, true, true});
}

TEST(Regex, LongLegitimateSearchesStayWithinTheWorkLimit) {
  // About the largest paste the app accepts, full of addresses, tickers and white space.
  QString paste;
  while (paste.size() < 64'000) paste += u"gm $PEPE 0x1234567890abcdef1234567890ABCDEF12345678 to the moon \u200B\n";
  const Regex address(u"(?i)(?<![a-z0-9_])0x[0-9a-f]{40}(?![a-z0-9_])");
  EXPECT_EQ(address.allMatches(paste).size(), paste.count(u"0x"));
  const Regex longHex(u"(?i)0x[a-f0-9]{64}");
  expectGuards(longHex.contains(paste), {noMatch, false, false});
  EXPECT_TRUE(Regex(u"[\\s\\u200B]+").replaceAll(paste, u""));
}

TEST(Regex, RegistryTracksLiveObjects) {
  EXPECT_TRUE(Regex::registered().contains(&kWordRun));
  EXPECT_TRUE(QString::fromUtf8(kWordRun.definedAt().file_name()).endsWith(u"RegexTest.cpp"));
  const qsizetype before = Regex::registered().size();
  {
    const Regex local(u"x");
    EXPECT_EQ(Regex::registered().size(), before + 1);
    EXPECT_EQ(Regex::registered().back(), &local);
  }
  EXPECT_EQ(Regex::registered().size(), before);
}

// Every pattern the app defines compiles. This binary links every object of every library, so
// the registry holds patterns of code that no platform test calls.
TEST(Regex, EveryRegisteredPatternIsValid) {
  const auto all = Regex::registered();
  ASSERT_FALSE(all.isEmpty());
  for (const Regex* re : all) {
    EXPECT_TRUE(re->valid()) << re->definedAt().file_name() << ":" << re->definedAt().line() << ": " << re->pattern()
                             << ": " << re->error();
  }
}

// The registry holds every pattern written in the sources: none is left out because no test links
// its file, or because it is defined inside a function and registers only once that runs.
TEST(Regex, RegistryHoldsEveryPatternOfTheSources) {
  const Regex definition(u"^[ \\t]*(?:(?:static|inline)\\s+)*const\\s+Regex\\s+[\\w:]+\\s*[({]", Regex::Multiline);
  std::map<QString, qsizetype> written;
  QDirIterator files(QStringLiteral(VELTRAX_SOURCE_DIR "/src"), {"*.h", "*.cpp"}, QDir::Files,
                     QDirIterator::Subdirectories);
  while (files.hasNext()) {
    QFile file(files.next());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName();
    const qsizetype count = definition.allMatches(QString::fromUtf8(file.readAll())).size();
    if (count > 0) written[QFileInfo(file).canonicalFilePath()] = count;
  }
  std::map<QString, qsizetype> registered;
  for (const Regex* re : Regex::registered())
    ++registered[QFileInfo(QString::fromUtf8(re->definedAt().file_name())).canonicalFilePath()];
  for (const auto& [path, count] : written) {
    EXPECT_GE(registered[path], count) << path << " defines " << count << " patterns, " << registered[path]
                                       << " registered: each must be a constant at namespace scope, in a library "
                                          "linked whole into this binary";
  }
}

}  // namespace
