#pragma once
// The scanner's outside hosts, each a setting: the ZirArad archive's API host ("zirAradHost"),
// the DeFi protocols list host ("defiLlamaHost"), FxTwitter's API ("fxTwitterHost"), DorEREd,
// whose one host serves its API and its pages ("dorEREdHost"), the two market-data APIs that price
// token calls (MarketHosts, the same settings the DEX page reads) and the ZodivA caller API
// ("zodivAHost"). The scanner loads them, and the paid readers' hosts, when it is made.

#include "model/market/MarketHosts.h"
#include "platform/SettingsStore.h"

#include <QString>
#include <QUrl>

#include <optional>

struct ScannerHosts {
  // A host with an optional port, or a base address "https://host[:port]".
  QString archive = QStringLiteral("api.zirarad.com");
  QUrl projects = QUrl(QStringLiteral("https://api.llama.fi"));
  QUrl fxTwitter = QUrl(QStringLiteral("https://api.fxtwitter.com"));
  QUrl dorEREd = QUrl(QStringLiteral("https://dorered.com"));
  MarketHosts market;
  QUrl zodivA = QUrl(QStringLiteral("https://api.zodiva.xyz"));

  // "scheme://host[:port]" of the archive. The key goes only over https, or over plain http to
  // this machine's loopback; a setting with a user, a path, a query or a fragment gives none,
  // and then nothing is sent.
  std::optional<QString> archiveBase() const;
  // The address of the protocols list.
  QUrl projectsList() const;
  // The DorEREd address of `path` ("/kol/alice"); its root page for an empty path.
  QUrl dorEREdPage(const QString& path) const;

  static const ScannerHosts& current();
  static void load(const SettingsStore& store);
  static void set(const ScannerHosts& hosts);
};
