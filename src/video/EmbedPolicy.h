#pragma once
// Which navigations the YouTube web view takes: https only, without user, password or port;
// anything inside the page's own frames; in the main frame only the embed page of the current
// clip. A refused click on a link to the video service opens in the default browser instead.

#include "model/YouTubeClip.h"
#include "platform/WebView.h"

#include <optional>

struct EmbedPolicy {
  bool allow = false;
  bool openOutside = false;
  bool operator==(const EmbedPolicy&) const = default;

  static EmbedPolicy decide(const NavigationAction& action, const std::optional<YouTubeClip>& clip);
};
