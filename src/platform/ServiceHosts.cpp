/*
 * Turns a stored setting into a service address, falling back when the text is not usable, and
 * joins request paths onto such an address.
 */
#include "platform/ServiceHosts.h"

QUrl ServiceHosts::baseURL(const SettingsStore& settings, const QString& key, const QUrl& fallback) {
  const std::optional<QString> text = settings.string(key);
  if (!text) return fallback;
  const QUrl url(*text, QUrl::StrictMode);
  return isServiceURL(url) ? url : fallback;
}

bool ServiceHosts::isServiceURL(const QUrl& url) {
  const QString scheme = url.scheme();
  return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

QUrl ServiceHosts::endpoint(const QUrl& base, const QString& pathAndQuery) {
  QString text = base.toString(QUrl::FullyEncoded);
  while (text.endsWith(u'/')) text.chop(1);
  return QUrl(text + pathAndQuery, QUrl::StrictMode);
}
