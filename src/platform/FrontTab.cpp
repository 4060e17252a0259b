#include "platform/FrontTab.h"

#include "platform/BrowserScripts.h"

#include <QStringList>
#include <QUrl>

#include <algorithm>

std::optional<FrontTabScript> FrontTab::readScript(const QString& source) {
  const QStringList lines = source.split(u'\n');
  if (lines.size() != 8) return std::nullopt;
  const QString prefix = QStringLiteral("  tell application id \"");
  const QString& tell = lines[1];
  if (!tell.startsWith(prefix) || !tell.endsWith(u'"') || tell.size() <= prefix.size() + 1) return std::nullopt;
  const QString bundle = tell.mid(prefix.size(), tell.size() - prefix.size() - 1);
  if (bundle.contains(u'"')) return std::nullopt;
  for (bool explicitly : {false, true})
    if (source == BrowserScripts::frontTabURL(bundle, explicitly))
      return FrontTabScript{bundle, explicitly, Seconds(2)};
  return std::nullopt;
}

std::optional<size_t> FrontTab::frontFrame(const std::vector<Frame>& frames) {
  for (size_t i = 0; i < frames.size(); ++i)
    if (frames[i].active) return frames[i].iconified ? std::nullopt : std::optional<size_t>(i);
  for (size_t i = 0; i < frames.size(); ++i)
    if (!frames[i].iconified) return i;
  return std::nullopt;
}

std::optional<size_t> FrontTab::frontFrame(std::vector<Frame> frames,
                                           const std::optional<std::vector<Window>>& windows) {
  if (!windows || windows->empty()) return frontFrame(frames);
  if (std::all_of(windows->begin(), windows->end(), [](const Window& w) { return w.minimised; })) return std::nullopt;
  // Titles repeat (two windows on one page): only a title one window has names a frame's window.
  const auto windowOf = [&](const Frame& frame) -> const Window* {
    const Window* match = nullptr;
    for (const Window& w : *windows)
      if (!frame.title.isEmpty() && w.title == frame.title) {
        if (match) return nullptr;
        match = &w;
      }
    return match;
  };
  bool activeKnown = false;
  std::vector<const Window*> matched;
  for (const Frame& frame : frames) {
    matched.push_back(windowOf(frame));
    activeKnown = activeKnown || (matched.back() && matched.back()->active);
  }
  for (size_t i = 0; i < frames.size(); ++i) {
    if (const Window* w = matched[i]) {
      frames[i].active = w->active;
      frames[i].iconified = w->minimised;
    } else if (activeKnown) {
      // Another frame is the active window, whatever this one's late state says.
      frames[i].active = false;
    }
  }
  return frontFrame(frames);
}

std::optional<QString> FrontTab::documentURL(const QHash<QString, QString>& attributes) {
  // Firefox names it DocURL, Chromium URI.
  for (const char* key : {"DocURL", "URI", "URL"}) {
    const QString value = attributes.value(QLatin1String(key)).trimmed();
    if (value.isEmpty()) continue;
    const QUrl url(value, QUrl::StrictMode);
    if (url.isValid() && !url.isRelative() && url.scheme().size() > 1) return value;
  }
  return std::nullopt;
}
