/*
 * Tests how video links are recognised and reduced to one canonical address. Parsing a single
 * address comes first, then finding links in running text and at a position in it, and last
 * working out a shortened link from its labels or from fake accessibility elements. The constants
 * pair links as a user would meet them with the address expected back, which carries none of the
 * private parameters.
 */
#include "model/HoverVideo.h"
#include "platform/fake/FakeAccessibility.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QString id = QStringLiteral("M7lc1UVf-VE");
// The start time 1m33s is 60 + 33 = 93 seconds, the t=93s of the canonical address below; the si
// parameter has to disappear.
const QString shortLink = "https://youtu.be/" + id + "?t=1m33s&si=private";
const QString watch93 = "https://www.youtube.com/watch?v=" + id + "&t=93s";
const QString netflixWatch = QStringLiteral("https://www.netflix.com/watch/81234567");
const QString appleEpisode = QStringLiteral("https://tv.apple.com/us/episode/pilot/umc.cmc.abc123");

// Takes the addresses in the order of their matches, so that a case compares as a plain list and
// an empty list means no link.
QStringList addresses(const QString& text) {
  QStringList out;
  for (const auto& f : HoverVideo::matches(text)) out << f.value;
  return out;
}

TEST(HoverClip, ParsesClipsThenStreamingPages) {
  EXPECT_EQ(HoverClip::from(shortLink), (HoverClip{watch93, "YouTube", false}));
  EXPECT_EQ(HoverClip::from(netflixWatch + "?track=private"), (HoverClip{netflixWatch, "Netflix", true}));
  EXPECT_FALSE(HoverClip::from("https://example.com/watch?v=" + id));
  const auto netflix = *HoverClip::from(netflixWatch);
  const auto clip = *HoverClip::from(shortLink);
  // The two flags are separate switches: a streaming page follows the second and ignores the
  // first, and a clip is not turned on by the second.
  EXPECT_FALSE(netflix.enabled(true, false));
  EXPECT_TRUE(netflix.enabled(false, true));
  EXPECT_FALSE(clip.enabled(false, true));
  EXPECT_EQ(HoverClip::from(clip.address), clip);  // the address parses to the same clip
}

TEST(HoverVideo, FindsLinksInText) {
  const QString shorts = "https://youtube.com/shorts/abcdefghijk";
  const QString text = QString::fromUtf8("📹 See ") + shortLink + " and " + shorts + ".";
  EXPECT_EQ(addresses(text), (QStringList{watch93, "https://www.youtube.com/watch?v=abcdefghijk"}));
  // A Netflix title page yields the watch address with the same number, and the punctuation after
  // a link stays out of it.
  const QString films = QString::fromUtf8("🎥 ") + "https://www.netflix.com/title/81234567?track=private & " +
                        appleEpisode + "?at=private!";
  EXPECT_EQ(addresses(films), (QStringList{netflixWatch, appleEpisode}));
  // A supported link inside another address's path doesn't count, but after a comma and a space it
  // does. Look-alike hosts are refused, and so are an id cut off by an ellipsis and one with a
  // twelfth character, rather than being trimmed to fit.
  const struct {
    QString text;
    QStringList found;
  } cases[] = {
      {"https://tv.apple.com.example.com/movie/umc.cmc.x", {}},
      {"https://www.netflix.com/login", {}},
      {"https://other.example/" + netflixWatch, {}},
      {"https://other.example/x, " + netflixWatch, {netflixWatch}},
      {QString::fromUtf8("https://www.netflix.com/watch/812…"), {}},
      {"https://other.example/https://youtu.be/" + id, {}},
      {"https://notyoutube.com/watch?v=" + id, {}},
      {"https://youtu.be/" + QString::fromUtf8("M7lc1…"), {}},
      {"https://youtube.com.example.com/watch?v=" + id, {}},
      {"https://t.co/abcdef", {}},
      {"https://youtu.be/" + id + "X", {}},
      {"(" + shortLink + ").", {watch93}},
  };
  for (const auto& c : cases) EXPECT_EQ(addresses(c.text), c.found) << c.text;
  // The link itself is intact, so only the length can empty the result: the link, one space and
  // 2048 minus the link's size in filler.
  EXPECT_TRUE(HoverVideo::matches(shortLink + " " + QString(2048 - shortLink.size(), u'x')).isEmpty());  // 2049 bytes
}

TEST(HoverVideo, TheLinkAtAPosition) {
  // Positions count UTF-16 units. The emoji takes two, so the link starts at 2 + 1 + 3 + 1 = 7;
  // position 10 lies inside it and position 1 within the emoji.
  const QString text = QString::fromUtf8("📹 See ") + shortLink + " and https://youtube.com/shorts/abcdefghijk.";
  const auto at10 = HoverVideo::target(text, 10);
  ASSERT_TRUE(at10);
  EXPECT_EQ(at10->first, watch93);
  EXPECT_EQ(at10->second, (AXRange{7, shortLink.size()}));
  EXPECT_FALSE(HoverVideo::target(text, 1));
  // Without a position the text has to be a link and nothing else; a trailing full stop is enough
  // to refuse it.
  EXPECT_FALSE(HoverVideo::target(text, std::nullopt));
  EXPECT_EQ(HoverVideo::target(shortLink, std::nullopt)->first, watch93);
  EXPECT_FALSE(HoverVideo::target(shortLink + ".", std::nullopt));
}

// An address that is itself a clip needs no help from its labels. A t.co address says nothing
// about its target, so the clip is read from the labels, but only over https and not for other
// unknown hosts.
TEST(HoverVideo, ResolvesShortLinksByTheirLabels) {
  const QString xShort = QStringLiteral("https://t.co/abcdef");
  EXPECT_EQ(HoverVideo::resolve(xShort, {shortLink})->address, watch93);
  EXPECT_FALSE(HoverVideo::resolve(xShort, {"Video"}));
  EXPECT_FALSE(HoverVideo::resolve(QStringLiteral("https://bit.example/abc"), {shortLink}));
  EXPECT_EQ(HoverVideo::resolve(shortLink, {"Telegram video"})->address, watch93);
  EXPECT_EQ(HoverVideo::resolve(xShort, {appleEpisode})->provider, "Apple TV");
  // Labels that name two different videos settle nothing.
  EXPECT_FALSE(HoverVideo::resolve(xShort, {appleEpisode, netflixWatch}));
  EXPECT_FALSE(HoverVideo::resolve(QStringLiteral("http://t.co/abcdef"), {shortLink}));
  // The short and the full form parse to the same clip, so these two labels agree, and the plain
  // "x" doesn't count against them.
  EXPECT_EQ(HoverVideo::resolve(std::nullopt, {"x", shortLink, watch93})->address, watch93);
}

TEST(HoverVideo, ElementsAndTheLinkOfACharacter) {
  FakeAccessibility ax;
  auto link = std::make_shared<FakeAccessibility::Node>();
  // The URL is a shortened one, so the clip can only come from the title.
  link->attributes = {{"AXURL", QStringLiteral("https://t.co/x1")}, {"AXTitle", shortLink}};
  EXPECT_EQ(HoverVideo::destination(ax, ax.element(link))->address, watch93);

  auto text = std::make_shared<FakeAccessibility::Node>();
  // Answers for a range starting at 3 and nothing else, so the lookup at 4 finds no link.
  text->parameterized = [&](const QString& name, const AXValue& p) -> std::optional<AXValue> {
    if (name != u"AXAttributedStringForRange" || std::get<AXRange>(p).location != 3) return std::nullopt;
    return AXAttributedString{QString::fromUtf8("▶"), shortLink, std::nullopt};
  };
  // Given as written: the canonical form is the parser's.
  EXPECT_EQ(HoverVideo::attributedLink(ax, ax.element(text), 3), shortLink);
  EXPECT_FALSE(HoverVideo::attributedLink(ax, ax.element(text), 4));
  EXPECT_EQ(HoverVideo::link(ax, {"x", std::nullopt, ax.element(link)}), watch93);
  EXPECT_FALSE(HoverVideo::link(ax, {"", shortLink, std::nullopt}));
}

}  // namespace
