#pragma once
// The outside web hosts that the input grammar recognises and that outbound token links point
// to. Each is a setting (a bare host name); the model loads them when it is made, before any
// text is parsed, and the grammar compares lower-cased hosts with them exactly.

#include "platform/SettingsStore.h"

#include <QString>
#include <QStringList>
#include <QStringView>

struct WebHosts {
  QString x = QStringLiteral("x.com");              // "xHost"
  QString formerX = QStringLiteral("twitter.com");  // "formerXHost"
  QString xShort = QStringLiteral("t.co");          // "xShortHost"
  QString geckoTerminal = QStringLiteral("geckoterminal.com");  // "geckoTerminalWebHost", bare
  QString fomo = QStringLiteral("fomo.family");                 // "fomoHost", bare
  QString insightX = QStringLiteral("app.insightx.network");    // "insightXHost", exact
  // The video hosts, each bare: the link rules add the "www.", "m." and "music." forms.
  QString youtube = QStringLiteral("youtube.com");                // "youtubeHost"
  QString youtubeShort = QStringLiteral("youtu.be");              // "youtubeShortHost"
  QString youtubeEmbed = QStringLiteral("youtube-nocookie.com");  // "youtubeEmbedHost"
  QString netflix = QStringLiteral("netflix.com");                // "netflixHost"
  QString appleTV = QStringLiteral("tv.apple.com");               // "appleTVHost", exact

  // The six X web hosts: each X domain bare, with "www." and with "mobile.".
  QStringList xWebHosts() const;
  bool isXWebHost(QStringView lowered) const;

  // The hosts in force. Read on any thread; replaced only by `load`, on the main thread at start.
  static const WebHosts& current();
  // Takes each stored host that is a plain host name; the others keep their defaults.
  static void load(const SettingsStore& store);
  static void set(const WebHosts& hosts);
};
