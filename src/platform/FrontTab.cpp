#include "platform/FrontTab.h"

#include "platform/BrowserScripts.h"

#include <QStringList>
#include <QUrl>

std::optional<FrontTabScript> FrontTab::readScript(const QString& source) {
  const QStringList lines = source.split(u'\n');
  if (lines.size() != 8) return std::nullopt;
  const QString prefix = QStringLiteral("  tell application id \"");
  const QString& tell = lines[1];
  if (!tell.startsWith(prefix) || !tell.endsWith(u'"') || tell.size() <= prefix.size() + 1) return std::nullopt;
  const QString bundle = tell.mid(prefix.size(), tell.size() - prefix.size() - 1);
  if (bundle.contains(u'"')) return std::nullopt;
  for (bool explicitly : {false, true})
    if (source == BrowserScripts::frontTabURL(bundle, explicitly)) return FrontTabScript{bundle, explicitly, Seconds(2)};
  return std::nullopt;
}

std::optional<size_t> FrontTab::frontFrame(const std::vector<Frame>& frames) {
  for (size_t i = 0; i < frames.size(); ++i)
    if (frames[i].active) return frames[i].iconified ? std::nullopt : std::optional<size_t>(i);
  for (size_t i = 0; i < frames.size(); ++i)
    if (!frames[i].iconified) return i;
  return std::nullopt;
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
