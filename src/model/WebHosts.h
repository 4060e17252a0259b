#pragma once
// The outside web hosts that the input grammar recognises and that outbound token links point
// to. Each is a setting (a bare host name); the model loads them when it is made, before any
// text is parsed, and the grammar compares lower-cased hosts with them exactly.

#include "platform/SettingsStore.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

struct WebHosts {
  QString x = QStringLiteral("x.com");                          // "xHost"
  QString formerX = QStringLiteral("twitter.com");              // "formerXHost"
  QString xShort = QStringLiteral("t.co");                      // "xShortHost"
  QString geckoTerminal = QStringLiteral("geckoterminal.com");  // "geckoTerminalWebHost", bare
  // The other chains' market and explorer sites, each bare: a post that links one is not about
  // Robinhood Chain.
  QString dexScreener = QStringLiteral("dexscreener.com");    // "dexScreenerWebHost"
  QString etherscan = QStringLiteral("etherscan.io");         // "etherscanHost"
  QString basescan = QStringLiteral("basescan.org");          // "basescanHost"
  QString bscscan = QStringLiteral("bscscan.com");            // "bscscanHost"
  QString fomo = QStringLiteral("fomo.family");               // "fomoHost", bare
  QString insightX = QStringLiteral("app.insightx.network");  // "insightXHost", exact
  // The video hosts, each bare: the link rules add the "www.", "m." and "music." forms.
  QString youtube = QStringLiteral("youtube.com");                // "youtubeHost"
  QString youtubeShort = QStringLiteral("youtu.be");              // "youtubeShortHost"
  QString youtubeEmbed = QStringLiteral("youtube-nocookie.com");  // "youtubeEmbedHost"
  QString netflix = QStringLiteral("netflix.com");                // "netflixHost"
  QString appleTV = QStringLiteral("tv.apple.com");               // "appleTVHost", exact
  // The streaming pages' other hosts, each exact: Netflix's help pages and Apple's account
  // sign-in pages open inside the player; the other three services' start pages in a browser.
  QString netflixHelp = QStringLiteral("help.netflix.com");  // "netflixHelpHost"
  QStringList appleSignIn{
      QStringLiteral("idmsa.apple.com"),       QStringLiteral("appleid.apple.com"),
      QStringLiteral("account.apple.com"),     QStringLiteral("iforgot.apple.com"),
      QStringLiteral("appleid.cdn-apple.com"), QStringLiteral("gsa.apple.com")};  // "appleSignInHosts"
  QString primeVideo = QStringLiteral("www.primevideo.com");                      // "primeVideoHost"
  QString disneyPlus = QStringLiteral("www.disneyplus.com");                      // "disneyPlusHost"
  QString kinopoisk = QStringLiteral("hd.kinopoisk.ru");                          // "kinopoiskHost"
  // The only hosts token artwork is fetched from, each compared exactly.
  QString dexScreenerImages = QStringLiteral("dd.dexscreener.com");          // "dexScreenerImageHost"
  QString coinGeckoImages = QStringLiteral("coin-images.coingecko.com");     // "coinGeckoImageHost"
  QString coinGeckoAssets = QStringLiteral("assets.coingecko.com");          // "coinGeckoAssetHost"
  QString geckoTerminalAssets = QStringLiteral("assets.geckoterminal.com");  // "geckoTerminalAssetHost"

  // A post's web address on the X host in force: "https://", the host, "/", the handle,
  // "/status/" and the post ID.
  QString postLink(const QString& handle, const QString& id) const;
  // The six X web hosts: each X domain bare, with "www." and with "mobile.".
  QStringList xWebHosts() const;
  bool isXWebHost(QStringView lowered) const;
  QStringList artworkHosts() const {
    return {dexScreenerImages, coinGeckoImages, coinGeckoAssets, geckoTerminalAssets};
  }

  // The hosts in force. Read on any thread; replaced only by `load`, on the main thread at start.
  static const WebHosts& current();
  // Takes each stored host that is a plain host name; the others keep their defaults.
  static void load(const SettingsStore& store);
  static void set(const WebHosts& hosts);

  // "scheme://host[:port]" of a host setting that may carry a key ("host", "host:port" or such a
  // base address): https, or plain http to this machine's loopback, so tests can stand in. None
  // for anything else, a host other than a plain name or an IP address, or a setting with a user,
  // a path, a query or a fragment.
  static std::optional<QString> keyedBase(const QString& setting);
};
