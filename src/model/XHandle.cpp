/*
 * Decides whether a text names an X account and gives the handle back with its letter case kept.
 * xHandle first tries the text as a profile link: profileLinkShape checks its form against the
 * hosts in force, then UrlParts::split supplies the path. In manual mode a text that gave no link
 * handle is read as a typed name. Both routes end in the same shape and reserved-word checks, and
 * bareHandle reruns them to recognise a text already in normal form.
 */
#include "model/XHandle.h"

#include "model/UrlParts.h"
#include "model/WebHosts.h"
#include "platform/Text.h"

#include <QSet>

namespace {

const QSet<QString>& reservedWords() {
  static const QSet<QString> words = [] {
    const QString all = QStringLiteral(
        "home search settings explore compose messages notifications i intent share hashtag login logout signup "
        "tos privacy about jobs help download account lists bookmarks communities premium grok connect flow web "
        "following followers verified monetization spaces display ads business welcome sessions onboarding");
    QSet<QString> out;
    for (const QString& w : all.split(u' ')) out.insert(w);
    return out;
  }();
  return words;
}

// QChar's own letter test would let non-ASCII letters through.
bool nameChar(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

bool startsWithCaseless(QStringView text, QStringView prefix) {
  return text.size() >= prefix.size() && text.left(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

// The profile-link pattern, case-insensitive and anchored at both ends. It is matched by hand
// because its hosts are settings.
bool profileLinkShape(QStringView t) {
  if (!startsWithCaseless(t, u"https://")) return false;
  // With "x.com/some_name/?s=20" left after the scheme, "x.com/" goes next, nine name characters
  // are counted, the slash is dropped and "?s=20" passes.
  QStringView rest = t.mid(8);
  bool hostFound = false;
  for (const QString& host : WebHosts::current().xWebHosts())
    if (startsWithCaseless(rest, host + u'/')) {
      rest = rest.mid(host.size() + 1);
      hostFound = true;
      break;
    }
  if (!hostFound) return false;
  qsizetype n = 0;
  while (n < rest.size() && nameChar(rest[n])) ++n;
  if (n < 1 || n > 15) return false;
  rest = rest.mid(n);
  if (rest.startsWith(u'/')) rest = rest.mid(1);
  if (rest.isEmpty()) return true;
  if (rest[0] != u'?' && rest[0] != u'#') return false;
  for (QChar c : rest.mid(1))
    if (c.isSpace()) return false;
  return true;
}

}  // namespace

bool handleShape(QStringView name) {
  if (name.isEmpty() || name.size() > 15) return false;
  for (QChar c : name)
    if (!nameChar(c)) return false;
  return true;
}

std::optional<QString> xHandle(QStringView text, bool manual) {
  // Measured before trimming, so surrounding white space counts too.
  if (utf8Size(text) > 512) return std::nullopt;
  const QStringView trimmed = text.trimmed();
  std::optional<QString> candidate;
  if (profileLinkShape(trimmed)) {
    if (const auto parts = UrlParts::split(trimmed)) {
      QStringView path = parts->path;
      while (path.startsWith(u'/')) path = path.mid(1);
      while (path.endsWith(u'/')) path.chop(1);
      candidate = path.toString();
    }
  }
  if (!candidate) {
    if (!manual) return std::nullopt;
    QStringView typed = trimmed;
    if (typed.startsWith(u'@')) typed = typed.mid(1);
    candidate = typed.toString();
  }
  if (!handleShape(*candidate)) return std::nullopt;
  // A link to "/Home" has the right shape but ends here.
  if (reservedWords().contains(candidate->toLower())) return std::nullopt;
  return candidate;
}

bool bareHandle(QStringView handle) {
  // "@name" comes back as "name", so it is not bare.
  const std::optional<QString> normal = xHandle(handle, true);
  return normal && *normal == handle;
}
