/*
 * Feeds YouTubeClip good and bad input and compares the outcome with tables of cases. A clip is a
 * video id plus a start in seconds; it can be made from the two values, from a small JSON message
 * or from a link, and it gives back a watch address and an embed request. The first test pins
 * make, which the later tests then use to build their expected clips, so read a failure there
 * first. The tests share the constant id, and the last one changes a process-wide identifier and
 * puts it back.
 */
#include "model/YouTubeClip.h"
#include "platform/Process.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>

// Prints a clip as id@start, such as M7lc1UVf-VE@90, in failure messages. It stands outside the
// unnamed namespace because GoogleTest finds it by argument-dependent lookup, which searches the
// namespace of the type.
inline std::ostream& operator<<(std::ostream& os, const YouTubeClip& c) {
  return os << c.id.toStdString() << '@' << c.start;
}

namespace {

// Eleven characters with a hyphen among them. The JSON messages and embed URLs below spell the
// same id out, so a change here must be made there too.
const QString id = QStringLiteral("M7lc1UVf-VE");

// Pastes both values between quotes without escaping them. The start is thus a JSON string, and
// odd texts such as "+90" or "" reach the reader unchanged.
QByteArray message(const char* youtube, const char* start) {
  return QByteArray("{\"youtube\":\"") + youtube + "\",\"start\":\"" + start + "\"}";
}

TEST(YouTubeClip, MakeChecksTheIdAndTheStart) {
  // Both ends of the start range are tried from either side: 0 and 604800 pass, -1 and 604801
  // fail. The ids with a dot or a space in place of the hyphen still have 11 characters, so there
  // the character decides and not the length.
  const struct {
    QString id;
    qint64 start;
    bool made;
  } cases[] = {
      {id, 90, true},
      {QStringLiteral("abc_DEF-123"), 0, true},
      {id, 604800, true},
      {id, 604801, false},
      {id, -1, false},
      {id.left(10), 0, false},
      {id + u'x', 0, false},
      {QStringLiteral("M7lc1UVf.VE"), 0, false},
      {QStringLiteral("M7lc1UVf VE"), 0, false},
      {QString::fromUtf8("M7lc1UVf-Vé"), 0, false},
  };
  for (const auto& c : cases) {
    const auto clip = YouTubeClip::make(c.id, c.start);
    EXPECT_EQ(clip.has_value(), c.made) << c.id << ' ' << c.start;
    // An unexpected refusal is already reported above; the check keeps an empty optional from
    // being dereferenced.
    if (clip) {
      EXPECT_EQ(clip->id, c.id);
      EXPECT_EQ(clip->start, c.start);
    }
  }
}

TEST(YouTubeClip, ChromeReadsOnlyTheExactClipMessage) {
  const auto clip = [](qint64 start) { return YouTubeClip::make(id, start); };
  QByteArray padded = message("M7lc1UVf-VE", "90");
  // The plain message has 38 bytes, so 58 spaces go in after the opening brace, where JSON allows
  // whitespace, and bring it to exactly 96. One more space in front makes the 97 bytes that must
  // be refused.
  padded.insert(1, QByteArray(96 - padded.size(), ' '));
  // In the message with "youtube" twice, the last value is the valid id, so a parser that lets the
  // last key win would hide the repetition; it must still be refused. The NUL case passes its size
  // of 2 because a QByteArray built from a bare C string would stop at the NUL.
  const struct {
    QByteArray bytes;
    std::optional<YouTubeClip> clip;
  } cases[] = {
      {message("M7lc1UVf-VE", "90"), clip(90)},
      {"{\"start\":\"90\",\"youtube\":\"M7lc1UVf-VE\"}", clip(90)},
      {"{\"youtube\":\"M7lc1UVf\\u002dVE\",\"start\":\"90\"}", clip(90)},  // JSON escapes decode
      {message("M7lc1UVf-VE", "0"), clip(0)},
      {message("M7lc1UVf-VE", "604800"), clip(604800)},
      {padded, clip(90)},                        // 96 bytes
      {QByteArray(" ") + padded, std::nullopt},  // 97 bytes
      {message("M7lc1UVf-VE", "604801"), std::nullopt},
      {message("M7lc1UVf-VE", "090"), std::nullopt},
      {message("M7lc1UVf-VE", "00"), std::nullopt},
      {message("M7lc1UVf-VE", "+90"), std::nullopt},
      {message("M7lc1UVf-VE", "-1"), std::nullopt},
      {message("M7lc1UVf-VE", "-0"), std::nullopt},
      {message("M7lc1UVf-VE", " 90"), std::nullopt},
      {message("M7lc1UVf-VE", "90 "), std::nullopt},
      {message("M7lc1UVf-VE", ""), std::nullopt},
      {message("M7lc1UVf-VE", "9e1"), std::nullopt},
      {message("M7lc1UVf-VE", "99999999999999999999"), std::nullopt},
      {message("M7lc1UVf-V", "90"), std::nullopt},
      {message("M7lc1UVf-VEx", "90"), std::nullopt},
      {message("M7lc1UVf.VE", "90"), std::nullopt},
      {message("M7lc1UVf VE", "90"), std::nullopt},
      {"{\"youtube\":\"M7lc1UVf-VE\",\"start\":90}", std::nullopt},
      {"{\"youtube\":\"M7lc1UVf-VE\",\"start\":\"90\",\"x\":\"y\"}", std::nullopt},
      {"{\"youtube\":\"M7lc1UVf-VE\",\"begin\":\"90\"}", std::nullopt},
      {"{\"youtube\":\"M7lc1UVf-VE\"}", std::nullopt},
      {"{\"youtube\":\"xxxxxxxxxxx\",\"youtube\":\"M7lc1UVf-VE\",\"start\":\"90\"}", std::nullopt},
      {"[\"M7lc1UVf-VE\",\"90\"]", std::nullopt},
      {message("M7lc1UVf-VE", "90") + QByteArray("\0x", 2), std::nullopt},
      {message("M7lc1UVf-VE", "90").chopped(1), std::nullopt},
      {"{\"youtube\":\"M7lc1UVf-V\xff\",\"start\":\"90\"}", std::nullopt},
      {"{\"asset\":\"$WETH\"}", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(YouTubeClip::chrome(c.bytes), c.clip) << c.bytes;
}

TEST(YouTubeClip, LinksGiveTheClipOrNothing) {
  const auto clip = [](qint64 start) { return YouTubeClip::make(id, start); };
  const struct {
    QString link;
    std::optional<YouTubeClip> clip;
  } cases[] = {
      {"https://youtu.be/" + id + "?t=1m30s", clip(90)},
      {"https://www.youtube.com/watch?v=" + id + "&list=example&start=90", clip(90)},
      {"https://www.youtube-nocookie.com/embed/" + id + "#t=90", clip(90)},
      {"m.youtube.com/shorts/" + id + "?t=90s", clip(90)},
      {"youtube.com/live/" + id + "?t=90", clip(90)},
      {"  HTTP://Music.YouTube.com/watch?v=" + id + "\n", clip(0)},
      {"https://youtu.be/" + id + "?t=-1", clip(0)},
      {"https://youtu.be/" + id + "?t=604800", clip(604800)},
      {"https://youtu.be/" + id + "?t=604801", std::nullopt},
      {"https://youtu.be/" + id + "?t=169h", std::nullopt},
      {"https://youtu.be/" + id + "?t=&start=90", clip(0)},  // the empty "t" is the start item
      {"https://youtu.be/" + id + "?t#t=90", clip(90)},      // a "t" without a value is none
      {"https://youtu.be/" + id + "?start=5#t=90", clip(5)},
      {"https://youtu.be/" + id + "#x=90", clip(0)},
      {"https://youtu.be.example.com/" + id, std::nullopt},
      {"https://youtube.com@example.com/watch?v=" + id, std::nullopt},
      {"file://youtube.com/watch?v=" + id, std::nullopt},
      {"https://www.youtube.com/@test", std::nullopt},
      {"www.youtube.com/watch?v=123", std::nullopt},
      {"youtu.be/abcdefghijkl", std::nullopt},
      {"https://youtu.be/" + id + "/foo", std::nullopt},
      {"https://youtube.com/watch?v=" + id + "&v=" + id, std::nullopt},
      {"https://youtube.com/watch?v=1234567890%0a", std::nullopt},
      {"https://youtube.com:443/watch?v=" + id, std::nullopt},
      {"https://youtube.com/watch/?v=" + id, std::nullopt},
      {"https://youtube.com/v/" + id, std::nullopt},
      {"https://youtube-nocookie.com/watch?v=" + id, std::nullopt},
      {"https://youtube-nocookie.com/shorts/" + id, std::nullopt},
      {"https://youtu.be/" + id + " x", std::nullopt},
      {"https://youtu.be/" + id + "\\", std::nullopt},
      {"youtu.be/" + id + "?next=https://youtu.be/" + id, std::nullopt},  // read unchanged: no scheme
      {"https://youtu.be/" + id + "?x=" + QString(2048, u'a'), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(YouTubeClip::from(c.link), c.clip) << c.link;
}

TEST(YouTubeClip, StartTextsAndTheAddressReadBack) {
  // The units must fall in size and not repeat, and a bare number counts only when it stands
  // alone: "90" is 90, but "1m30" is nothing. The parser does not apply the clip's limit: "200h"
  // gives 720000, which is above the 604800 that make takes.
  const struct {
    const char* text;
    std::optional<qint64> seconds;
  } cases[] = {{"90", 90},       {"90s", 90},  {"1m30s", 90}, {"1M30S", 90},        {"1h", 3600},
               {"200h", 720000}, {"", {}},     {"-1", {}},    {"1s1m", {}},         {"1m1m", {}},
               {"m", {}},        {"1m30", {}}, {"1x", {}},    {"1234567890123", {}}};
  for (const auto& c : cases) EXPECT_EQ(YouTubeClip::seconds(QString::fromLatin1(c.text)), c.seconds) << c.text;

  const auto timed = *YouTubeClip::make(id, 90);
  EXPECT_EQ(timed.address(), "https://www.youtube.com/watch?v=" + id + "&t=90s");
  // The address must read back as an equal clip; an empty optional would compare unequal to it.
  EXPECT_EQ(YouTubeClip::from(timed.address()), timed);
  EXPECT_EQ(YouTubeClip::make(id, 0)->address(), "https://www.youtube.com/watch?v=" + id);
}

TEST(YouTubeClip, TheEmbedRequest) {
  // The identifier is global to the process, so the old pointer is kept and restored at the end.
  // The checks in between are EXPECT and not ASSERT: an ASSERT that failed would return early and
  // leave the changed value to later tests.
  const char* const held = std::exchange(process::bundleIdentifier, "App.Veltrax.Mac");
  const struct {
    qint64 start;
    const char* url;
  } cases[] = {
      {90, "https://www.youtube-nocookie.com/embed/M7lc1UVf-VE?playsinline=1&controls=1&start=90"},
      {0, "https://www.youtube-nocookie.com/embed/M7lc1UVf-VE?playsinline=1&controls=1"},
  };
  for (const auto& c : cases) {
    const WebRequest request = YouTubeClip::make(id, c.start)->request();
    EXPECT_EQ(request.url.toString(QUrl::FullyEncoded), QString::fromLatin1(c.url));
    // Comparing the whole list also proves that no other header is sent. The host in the Referer
    // is the identifier in lower case.
    EXPECT_EQ(request.headers,
              (std::vector<std::pair<QByteArray, QByteArray>>{{"Referer", "https://app.veltrax.mac/"}}));
    EXPECT_EQ(request.timeout, Seconds(22));
  }
  // A binary without an identifier sends no Referer at all.
  process::bundleIdentifier = "";
  EXPECT_TRUE(YouTubeClip::make(id, 90)->request().headers.empty());
  process::bundleIdentifier = held;
}

}  // namespace
