#include "model/YouTubeClip.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <ostream>

inline std::ostream& operator<<(std::ostream& os, const YouTubeClip& c) {
  return os << c.id.toStdString() << '@' << c.start;
}

namespace {

const QString id = QStringLiteral("M7lc1UVf-VE");

QByteArray message(const char* youtube, const char* start) {
  return QByteArray("{\"youtube\":\"") + youtube + "\",\"start\":\"" + start + "\"}";
}

TEST(YouTubeClip, MakeChecksTheIdAndTheStart) {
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
    if (clip) {
      EXPECT_EQ(clip->id, c.id);
      EXPECT_EQ(clip->start, c.start);
    }
  }
}

TEST(YouTubeClip, ChromeReadsOnlyTheExactClipMessage) {
  const auto clip = [](qint64 start) { return YouTubeClip::make(id, start); };
  QByteArray padded = message("M7lc1UVf-VE", "90");
  padded.insert(1, QByteArray(96 - padded.size(), ' '));
  const struct {
    QByteArray bytes;
    std::optional<YouTubeClip> clip;
  } cases[] = {
      {message("M7lc1UVf-VE", "90"), clip(90)},
      {"{\"start\":\"90\",\"youtube\":\"M7lc1UVf-VE\"}", clip(90)},
      {"{\"youtube\":\"M7lc1UVf\\u002dVE\",\"start\":\"90\"}", clip(90)},  // JSON escapes decode
      {message("M7lc1UVf-VE", "0"), clip(0)},
      {message("M7lc1UVf-VE", "604800"), clip(604800)},
      {padded, clip(90)},  // 96 bytes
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

}  // namespace
