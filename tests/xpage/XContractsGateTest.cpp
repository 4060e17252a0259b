#include "xpage/XContracts.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* address;
  bool allowed;
};

TEST(XContractsGate, LetsThroughOnlyTheReadingPagesOfTheXSite) {
  const Case cases[] = {
      {"https://x.com/home", true},
      {"https://x.com/home/", true},
      {"https://x.com/explore/", true},
      {"https://x.com/search", true},
      {"https://x.com/", true},
      {"https://x.com/search/", false},  // not a fixed path, and a reserved word
      {"https://x.com/search?q=%24PEPE&src=typed", true},
      {"https://x.com/search?q=a#top", false},
      {"https://x.com/search#", true},
      {"https://x.com", false},
      {"HTTPS://WWW.X.COM/home", true},
      {"https://mobile.twitter.com/home", true},
      {"https://x.com/Home", false},
      {"http://x.com/home", false},
      {"x.com/home", false},
      {"https://x.com:443/home", false},
      {"https://x.com:/home", false},
      {"https://@x.com/home", false},
      {"https://me:secret@x.com/home", false},
      {"https://x.com/%68ome", false},
      {"https://x.com//home", false},
      {"https://x.com/home//", false},
      {"https://x.com/home\\", false},
      {"https://x.com/i/lists/123", true},
      {"https://x.com/i/lists/123/", true},
      {"https://x.com/i/lists/abc", false},
      {"https://x.com/i/lists/123456789012345678901", false},
      {"https://x.com/i/lists/123/members", false},
      {"https://x.com/someone", true},
      {"https://x.com/someone/", true},
      {"https://x.com/someone/media", true},
      {"https://x.com/someone/with_replies", true},
      {"https://x.com/someone/highlights", true},
      {"https://x.com/someone/likes", false},
      {"https://x.com/someone/Media", false},
      {"https://x.com/@someone", false},
      {"https://x.com/someone/status/1234567890", true},
      {"https://x.com/someone/status/1", false},
      {"https://x.com/someone/Status/123", false},
      {"https://x.com/someone/status/123/photo/1", false},
      {"https://x.com/messages", false},
      {"https://x.com/Messages/123", false},
      {"https://x.com/chat", false},
      {"https://x.com/dm/x", false},
      {"https://x.com/inbox", false},
      {"https://x.com/direct", false},
      {"https://x.com/compose/post", false},
      {"https://x.com/notifications", false},
      {"https://x.com/settings/account", false},
      {"https://x.com/abcdefghijklmnop", false},  // 16 characters
      {"https://x.com/abcdefghijklmno", true},    // 15
      {"https://x.com/caf%C3%A9", false},
      {"https://x.com/café", false},
      {"https://example.com/home", false},
      {"https://x.com.evil.test/home", false},
      {"https://www.twitter.com/someone", true},
  };
  for (const Case& c : cases) EXPECT_EQ(XContracts::allowed(QString::fromUtf8(c.address)), c.allowed) << c.address;
}

TEST(XContractsGate, MeasuresTheAddressInUtf8Bytes) {
  const QString base = QStringLiteral("https://x.com/search?q=");
  const QString exact = base + QString(4096 - base.size(), u'a');
  EXPECT_TRUE(XContracts::allowed(exact));
  EXPECT_FALSE(XContracts::allowed(exact + u'a'));
  // Two bytes a character: the same count of UTF-16 units is over the limit.
  EXPECT_FALSE(XContracts::allowed(base + QString(3000, QChar(0xE9))));
}

}  // namespace
