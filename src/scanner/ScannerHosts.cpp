#include "scanner/ScannerHosts.h"

#include "model/UrlParts.h"
#include "platform/ServiceHosts.h"

#include <QHostAddress>

namespace {

ScannerHosts& hosts() {
  static ScannerHosts h;
  return h;
}

bool loopback(const QString& host) {
  if (host.compare(u"localhost", Qt::CaseInsensitive) == 0) return true;
  QString bare = host;
  if (bare.startsWith(u'[') && bare.endsWith(u']')) bare = bare.mid(1, bare.size() - 2);
  const QHostAddress address(bare);
  return !address.isNull() && address.isLoopback();
}

}  // namespace

std::optional<QString> ScannerHosts::archiveBase() const {
  const QString text = archive.trimmed();
  const QString link = text.contains(u"://") ? text : QStringLiteral("https://") + text;
  const std::optional<UrlParts> parts = UrlParts::split(link);
  if (!parts || !parts->scheme || !parts->host || parts->host->isEmpty()) return std::nullopt;
  if (parts->user || parts->password || parts->query || parts->fragment) return std::nullopt;
  if (!parts->path.isEmpty() && parts->path != u"/") return std::nullopt;
  const QString scheme = parts->scheme->toLower();
  if (scheme != u"https" && !(scheme == u"http" && loopback(*parts->host))) return std::nullopt;
  QString base = scheme + QStringLiteral("://") + *parts->host;
  if (parts->port) {
    bool ok = false;
    const int port = parts->port->toInt(&ok);
    if (!ok || port < 1 || port > 65535) return std::nullopt;
    base += u':' + QString::number(port);
  }
  return base;
}

QUrl ScannerHosts::projectsList() const {
  QUrl url = projects;
  QString path = url.path();
  while (path.endsWith(u'/')) path.chop(1);
  url.setPath(path + QStringLiteral("/protocols"));
  return url;
}

const ScannerHosts& ScannerHosts::current() { return hosts(); }

void ScannerHosts::load(const SettingsStore& store) {
  ScannerHosts h;
  if (const auto archive = store.string(QStringLiteral("zirAradHost"))) h.archive = *archive;
  h.projects = ServiceHosts::baseURL(store, QStringLiteral("defiLlamaHost"), h.projects);
  h.dexScreener = ServiceHosts::baseURL(store, QStringLiteral("dexScreenerAPIHost"), h.dexScreener);
  h.geckoTerminal = ServiceHosts::baseURL(store, QStringLiteral("geckoTerminalAPIHost"), h.geckoTerminal);
  h.zodivA = ServiceHosts::baseURL(store, QStringLiteral("zodivAHost"), h.zodivA);
  hosts() = h;
}

void ScannerHosts::set(const ScannerHosts& h) { hosts() = h; }
