/*
 * Keeps one set of hosts for the whole process and builds service addresses from it. `load` or
 * `set` replaces the set; until then `current` gives the defaults.
 */
#include "scanner/ScannerHosts.h"

#include "model/WebHosts.h"
#include "model/XReader.h"
#include "platform/ServiceHosts.h"

namespace {

ScannerHosts& hosts() {
  static ScannerHosts h;
  return h;
}

}  // namespace

std::optional<QString> ScannerHosts::archiveBase() const {
  return WebHosts::keyedBase(archive);
}

QUrl ScannerHosts::projectsList() const {
  QUrl url = projects;
  // Trailing slashes go first, so a base path of "/v1/" gives "/v1/protocols" and not a double
  // slash.
  QString path = url.path();
  while (path.endsWith(u'/')) path.chop(1);
  url.setPath(path + QStringLiteral("/protocols"));
  return url;
}

QUrl ScannerHosts::dorEREdPage(const QString& path) const {
  QUrl url = dorEREd;
  QString base = url.path();
  while (base.endsWith(u'/')) base.chop(1);
  // A path that is not empty has to bring its own leading slash, as none is added.
  url.setPath(path.isEmpty() ? base + u'/' : base + path);
  return url;
}

QUrl ScannerHosts::loginPage() const {
  QUrl url;
  url.setScheme(QStringLiteral("https"));
  url.setHost(login);
  url.setPath(QStringLiteral("/login"));
  return url;
}

const ScannerHosts& ScannerHosts::current() {
  return hosts();
}

void ScannerHosts::load(const SettingsStore& store) {
  // Starts from the defaults, not from the current set, so a setting since removed returns to its
  // default.
  ScannerHosts h;
  if (const auto archive = store.string(QStringLiteral("zirAradHost"))) h.archive = *archive;
  if (const auto login = store.string(QStringLiteral("zirAradLoginHost"))) h.login = *login;
  h.projects = ServiceHosts::baseURL(store, QStringLiteral("defiLlamaHost"), h.projects);
  h.fxTwitter = ServiceHosts::baseURL(store, QStringLiteral("fxTwitterHost"), h.fxTwitter);
  h.dorEREd = ServiceHosts::baseURL(store, QStringLiteral("dorEREdHost"), h.dorEREd);
  h.market = MarketHosts::from(store);
  h.zodivA = ServiceHosts::baseURL(store, QStringLiteral("zodivAHost"), h.zodivA);
  hosts() = h;
  XReader::Hosts::load(store);
}

void ScannerHosts::set(const ScannerHosts& h) {
  hosts() = h;
}
