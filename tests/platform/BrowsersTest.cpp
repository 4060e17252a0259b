// How labels name the browser that "Chrome" stands for on a machine with Chromium, Google Chrome,
// both or neither.
#include "platform/Browsers.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

TEST(Browsers, TheChromeLabelNamesTheBrowserThatIsThere) {
  const struct {
    const char* handler;  // the desktop's https handler
    QStringList installed;
    const char* label;
  } cases[] = {
      {"", {}, "Chrome"},
      {"", {"chromium.desktop"}, "Chromium"},
      {"", {"chromium-browser.desktop"}, "Chromium"},
      {"", {"google-chrome.desktop"}, "Chrome"},
      {"", {"chromium.desktop", "google-chrome.desktop"}, "Chrome"},
      {"chromium.desktop", {"chromium.desktop", "google-chrome.desktop"}, "Chromium"},
      {"google-chrome.desktop", {"chromium.desktop", "google-chrome.desktop"}, "Chrome"},
      {"firefox-esr.desktop", {"chromium.desktop"}, "Chromium"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Browsers::chromeLabel(QString::fromLatin1(c.handler), c.installed), QString::fromLatin1(c.label))
        << c.handler << " " << c.installed.join(u',').toStdString();
}

}  // namespace
