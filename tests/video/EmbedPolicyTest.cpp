/*
 * Runs a table of navigation requests past the rule that decides what a clip's embedded view may
 * do with them. Each answer holds two flags, load it in the view and open it in the browser; no
 * expected answer sets both.
 */
#include "video/EmbedPolicy.h"

#include <gtest/gtest.h>

namespace {

// The clip's page is matched by exact host and clip id, while the query is free: the start=90
// address and the bare one both pass, another id or the host without www does not. For clicks a
// subdomain counts but a mere suffix does not: music.youtube.com opens in the browser,
// notyoutube.com opens nothing.
TEST(EmbedPolicy, KeepsTheViewOnTheClipsEmbedPage) {
  const auto clip = YouTubeClip::make(QStringLiteral("M7lc1UVf-VE"), 90);
  const QString embed = QStringLiteral("https://www.youtube-nocookie.com/embed/M7lc1UVf-VE");
  const struct {
    const char* url;
    // A request without a target frame asks for a new window; it is never loaded in the view, and
    // only a click sends it to the browser.
    bool targetFrame, mainFrame, link;
    EmbedPolicy policy;
  } cases[] = {
      {"https://www.youtube-nocookie.com/embed/M7lc1UVf-VE?playsinline=1&controls=1&start=90",
       true,
       true,
       false,
       {true, false}},
      {"https://www.youtube-nocookie.com/embed/M7lc1UVf-VE", true, true, false, {true, false}},
      {"https://www.youtube-nocookie.com/embed/aaaaaaaaaaa", true, true, false, {false, false}},
      {"https://youtube-nocookie.com/embed/M7lc1UVf-VE", true, true, false, {false, false}},
      // Frames inside the page load any https address without user, password or port.
      {"https://ads.example.com/frame", true, false, false, {true, false}},
      {"http://ads.example.com/frame", true, false, false, {false, false}},
      {"https://ads.example.com:8443/frame", true, false, false, {false, false}},
      {"https://user@ads.example.com/frame", true, false, false, {false, false}},
      // Clicks to the video service open in the browser; other refusals open nothing.
      {"https://www.youtube.com/watch?v=M7lc1UVf-VE", true, true, true, {false, true}},
      {"https://youtu.be/M7lc1UVf-VE", true, true, true, {false, true}},
      {"https://youtube.com/@channel", true, true, true, {false, true}},
      {"https://music.youtube.com/watch?v=M7lc1UVf-VE", true, true, true, {false, true}},
      {"https://www.youtube.com/watch?v=M7lc1UVf-VE", true, true, false, {false, false}},
      {"https://example.com/", true, true, true, {false, false}},
      {"https://notyoutube.com/", true, true, true, {false, false}},
      {"https://www.youtube.com/watch?v=M7lc1UVf-VE", false, false, true, {false, true}},
      {"https://www.youtube.com/watch?v=M7lc1UVf-VE", false, false, false, {false, false}},
      {"http://www.youtube.com/watch?v=M7lc1UVf-VE", true, true, true, {false, false}},
  };
  for (const auto& c : cases) {
    const NavigationAction action{QUrl(QString::fromLatin1(c.url)), c.targetFrame, c.mainFrame, c.link};
    EXPECT_EQ(EmbedPolicy::decide(action, clip), c.policy) << c.url << ' ' << c.targetFrame << c.mainFrame << c.link;
  }
  // Without a clip no main-frame page is allowed.
  EXPECT_EQ(EmbedPolicy::decide({QUrl(embed), true, true, false}, std::nullopt), EmbedPolicy{});
}

}  // namespace
