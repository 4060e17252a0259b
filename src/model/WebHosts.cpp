#include "model/WebHosts.h"

#include "model/UrlParts.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace {

WebHosts& hosts() {
  static WebHosts value;
  return value;
}

// Letters, digits, "-" and "." only, lower-case: nothing that could change how a link splits.
bool plainHost(const QString& host) {
  if (host.isEmpty() || host.size() > 253 || host.startsWith(u'.') || host.endsWith(u'.')) return false;
  for (QChar c : host) {
    const char16_t u = c.unicode();
    if (!((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '.')) return false;
  }
  return true;
}

void take(const SettingsStore& store, const char* key, QString& into) {
  if (const std::optional<QString> stored = store.string(QString::fromLatin1(key))) {
    const QString lowered = stored->trimmed().toLower();
    if (plainHost(lowered)) into = lowered;
  }
}

}  // namespace

QStringList WebHosts::xWebHosts() const {
  QStringList out;
  for (const QString& domain : {x, formerX})
    out << domain << QStringLiteral("www.") + domain << QStringLiteral("mobile.") + domain;
  return out;
}

bool WebHosts::isXWebHost(QStringView lowered) const {
  for (const QString& domain : {x, formerX}) {
    if (lowered == domain) return true;
    for (QStringView prefix : {u"www.", u"mobile."})
      if (lowered.size() == prefix.size() + domain.size() && lowered.startsWith(prefix) && lowered.endsWith(domain))
        return true;
  }
  return false;
}

const WebHosts& WebHosts::current() {
  return hosts();
}

void WebHosts::set(const WebHosts& value) {
  hosts() = value;
}

void WebHosts::load(const SettingsStore& store) {
  WebHosts value;
  take(store, "xHost", value.x);
  take(store, "formerXHost", value.formerX);
  take(store, "xShortHost", value.xShort);
  take(store, "geckoTerminalWebHost", value.geckoTerminal);
  take(store, "dexScreenerWebHost", value.dexScreener);
  take(store, "etherscanHost", value.etherscan);
  take(store, "basescanHost", value.basescan);
  take(store, "bscscanHost", value.bscscan);
  take(store, "fomoHost", value.fomo);
  take(store, "insightXHost", value.insightX);
  take(store, "youtubeHost", value.youtube);
  take(store, "youtubeShortHost", value.youtubeShort);
  take(store, "youtubeEmbedHost", value.youtubeEmbed);
  take(store, "netflixHost", value.netflix);
  take(store, "appleTVHost", value.appleTV);
  take(store, "netflixHelpHost", value.netflixHelp);
  take(store, "primeVideoHost", value.primeVideo);
  take(store, "disneyPlusHost", value.disneyPlus);
  take(store, "kinopoiskHost", value.kinopoisk);
  // The sign-in hosts are taken as a whole list or not at all.
  if (const std::optional<QStringList> stored = store.stringList(QStringLiteral("appleSignInHosts"))) {
    QStringList lowered;
    for (const QString& h : *stored)
      if (plainHost(h.trimmed().toLower())) lowered << h.trimmed().toLower();
    if (lowered.size() == stored->size() && !lowered.isEmpty()) value.appleSignIn = lowered;
  }
  take(store, "dexScreenerImageHost", value.dexScreenerImages);
  take(store, "coinGeckoImageHost", value.coinGeckoImages);
  take(store, "coinGeckoAssetHost", value.coinGeckoAssets);
  take(store, "geckoTerminalAssetHost", value.geckoTerminalAssets);
  set(value);
}

namespace {

// An address of this machine's loopback in the forms the network layer connects to: IPv4 as
// inet_aton reads it (127.1, 0x7f.0.0.1 and the like), IPv6 with or without a zone, IPv4 within
// IPv6. A host comes here split from a link, so it holds no white space.
bool loopback(const QString& host) {
  if (host.compare(u"localhost", Qt::CaseInsensitive) == 0) return true;
  QString bare = host;
  if (bare.startsWith(u'[') && bare.endsWith(u']')) bare = bare.mid(1, bare.size() - 2);
  for (QChar c : bare)
    if (c.unicode() <= 0x20 || c.unicode() > 0x7e) return false;
  const QByteArray text = bare.toLatin1();
  in_addr v4{};
  if (inet_aton(text.constData(), &v4)) return ntohl(v4.s_addr) >> 24 == 127;
  const qsizetype zone = text.indexOf('%');
  in6_addr v6{};
  if (inet_pton(AF_INET6, (zone < 0 ? text : text.first(zone)).constData(), &v6) != 1) return false;
  return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
}

// A host name of letters, digits and "-" in dot-separated labels, none empty, or a bracketed IPv6
// address: a quote, a percent form or a stray dot could make the key's host read one way here and
// another in the network layer.
bool keyHost(const QString& host) {
  const auto alnum = [](QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
  };
  if (host.startsWith(u'[')) {
    // The splitter gives a bracketed host only whole, "]" last. A zone is "%25" and a name.
    const QString inner = host.mid(1, host.size() - 2);
    const qsizetype zone = inner.indexOf(u'%');
    if (zone >= 0) {
      const QString name = inner.mid(zone + 3);
      if (!inner.mid(zone).startsWith(u"%25") || name.isEmpty()) return false;
      for (QChar c : name)
        if (!alnum(c) && c != u'-' && c != u'_' && c != u'.') return false;
    }
    in6_addr v6{};
    return inet_pton(AF_INET6, inner.left(zone < 0 ? inner.size() : zone).toLatin1().constData(), &v6) == 1;
  }
  if (host.size() > 253) return false;
  for (QStringView label : QStringView(host).split(u'.')) {
    if (label.isEmpty() || label.size() > 63) return false;
    for (QChar c : label)
      if (!alnum(c) && c != u'-') return false;
  }
  return true;
}

}  // namespace

std::optional<QString> WebHosts::keyedBase(const QString& setting) {
  const QString text = setting.trimmed();
  const QString link = text.contains(u"://") ? text : QStringLiteral("https://") + text;
  const std::optional<UrlParts> parts = UrlParts::split(link);
  if (!parts || !parts->scheme || !parts->host || !keyHost(*parts->host)) return std::nullopt;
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

QString WebHosts::postLink(const QString& handle, const QString& id) const {
  return QStringLiteral("https://") + x + u'/' + handle + QStringLiteral("/status/") + id;
}
