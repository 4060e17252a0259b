#pragma once
// A token's two picture addresses as DEX Screener publishes them, the one policy every artwork
// address passes before it is fetched or shown, and the readers that pick one token's artwork
// out of a DEX Screener token-pairs reply and a GeckoTerminal token reply. Pure functions.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

struct DEXArtwork {
  std::optional<QString> imageUrl;  // the logo, as received
  std::optional<QString> header;    // the wide header picture, as received

  // `raw` itself when it may be fetched: under 1,200 bytes, "https" exactly, no user, password,
  // port or fragment, and a host (in any case) that is one of WebHosts' artwork hosts. The text comes
  // back exactly as written: QUrl would lower-case the host.
  static std::optional<QString> link(const std::optional<QString>& raw);
  // The artwork of `address` (lower case) in a DEX Screener token-pairs reply: the first
  // Robinhood Chain pair with that base token and a usable logo or header.
  static std::optional<DEXArtwork> screener(const QByteArray& data, const QString& address);
  // The logo of `address` in a GeckoTerminal token reply, already through `link`.
  static std::optional<QString> gecko(const QByteArray& data, const QString& address);
};
