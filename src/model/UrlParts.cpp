/*
 * Splits a URL or relative reference into parts and joins them again. split() cuts and checks but
 * does not decode, so the parts stay as written and text() can rebuild the input from them;
 * decoding happens later, piece by piece, in queryItems(). An absent optional part is none and a
 * present but empty one is an empty string, which tells text() whether to write the delimiter.
 * Input that breaks a rule yields no result at all rather than a partial one.
 */
#include "model/UrlParts.h"

#include "platform/Text.h"

namespace {

bool isAlpha(char16_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char16_t c) {
  return c >= '0' && c <= '9';
}
bool isHex(char16_t c) {
  return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool isUnreserved(char16_t c) {
  return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool isSubDelim(char16_t c) {
  switch (c) {
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=':
      return true;
    default:
      return false;
  }
}

// Every character of `piece` is unreserved, a sub-delimiter, a valid percent escape or one of
// `extra`.
bool allowed(QStringView piece, QStringView extra) {
  for (qsizetype i = 0; i < piece.size(); ++i) {
    const char16_t c = piece[i].unicode();
    if (c == '%') {
      // An escape needs two hex digits after the "%", so "%4" at the end and "%4g" both fail.
      if (i + 2 >= piece.size() || !isHex(piece[i + 1].unicode()) || !isHex(piece[i + 2].unicode())) return false;
      i += 2;
      continue;
    }
    if (isUnreserved(c) || isSubDelim(c)) continue;
    if (extra.contains(QChar(c))) continue;
    return false;
  }
  return true;
}

// Expects a character that isHex() accepts; anything else would give a meaningless number.
int hexValue(char16_t c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

}  // namespace

// Escapes are gathered as bytes first because one character may span several: "%C3%A9" becomes two
// bytes and then "é". A "%" without two hex digits after it is kept as it is. Bytes that are not
// valid UTF-8, such as "%FF", give none.
std::optional<QString> percentDecoded(QStringView text) {
  if (!text.contains(u'%')) return text.toString();
  QByteArray bytes;
  bytes.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c == '%' && i + 2 < text.size() && isHex(text[i + 1].unicode()) && isHex(text[i + 2].unicode())) {
      bytes.append(char(hexValue(text[i + 1].unicode()) * 16 + hexValue(text[i + 2].unicode())));
      i += 2;
    } else if (c < 0x80) {
      bytes.append(char(c));
    } else {
      bytes.append(text.mid(i, 1).toUtf8());
    }
  }
  const QString decoded = QString::fromUtf8(bytes);
  // QString replaces invalid UTF-8 with U+FFFD; going back shows whether that happened.
  if (decoded.toUtf8() != bytes) return std::nullopt;
  return decoded;
}

std::optional<UrlParts> UrlParts::split(QStringView text) {
  UrlParts out;
  qsizetype at = 0;

  // A scheme is letters first, then letters, digits, "+", "-" and ".", up to the first ":".
  if (!text.isEmpty() && isAlpha(text[0].unicode())) {
    qsizetype i = 1;
    while (i < text.size()) {
      const char16_t c = text[i].unicode();
      if (isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.')
        ++i;
      else
        break;
    }
    // Only a ":" right after the run makes it a scheme. In "a/b:c" the run ends at "/", so `at`
    // stays 0 and the text is read as a relative reference.
    if (i < text.size() && text[i] == u':') {
      out.scheme = text.left(i).toString();
      at = i + 1;
    }
  }

  qsizetype end = text.size();
  // The fragment is cut off before the query is looked for, because a "?" after "#" belongs to the
  // fragment: "a#b?c" has the fragment "b?c" and no query.
  const qsizetype hash = text.indexOf(u'#', at);
  if (hash >= 0) {
    const QStringView fragment = text.mid(hash + 1);
    if (!allowed(fragment, u":@/?")) return std::nullopt;
    out.fragment = fragment.toString();
    end = hash;
  }
  const qsizetype question = text.left(end).indexOf(u'?', at);
  if (question >= 0) {
    const QStringView query = text.mid(question + 1, end - question - 1);
    if (!allowed(query, u":@/?")) return std::nullopt;
    out.query = query.toString();
    end = question;
  }

  QStringView rest = text.mid(at, end - at);
  if (rest.startsWith(u"//")) {
    rest = rest.mid(2);
    qsizetype slash = rest.indexOf(u'/');
    if (slash < 0) slash = rest.size();
    QStringView authority = rest.left(slash);
    rest = rest.mid(slash);

    const qsizetype atSign = authority.indexOf(u'@');
    // The first "@" ends the user part. A second one would land in the host or port, where the
    // checks below reject it.
    if (atSign >= 0) {
      const QStringView userinfo = authority.left(atSign);
      if (!allowed(userinfo, u":")) return std::nullopt;
      const qsizetype colon = userinfo.indexOf(u':');
      out.user = userinfo.left(colon < 0 ? userinfo.size() : colon).toString();
      // "u:@h" has an empty password and "u@h" has none, so text() can write each back as it was.
      if (colon >= 0) out.password = userinfo.mid(colon + 1).toString();
      authority = authority.mid(atSign + 1);
    }

    QStringView hostPart = authority;
    // The colons inside brackets are not port separators, so the host is taken up to "]" and keeps
    // its brackets: "[::1]:80" gives host "[::1]" and port "80".
    if (authority.startsWith(u'[')) {
      const qsizetype close = authority.indexOf(u']');
      if (close < 0) return std::nullopt;
      const QStringView literal = authority.mid(1, close - 1);
      if (literal.isEmpty() || !allowed(literal, u":")) return std::nullopt;
      hostPart = authority.left(close + 1);
      const QStringView after = authority.mid(close + 1);
      if (!after.isEmpty()) {
        if (after[0] != u':') return std::nullopt;
        out.port = after.mid(1).toString();
      }
    } else {
      const qsizetype colon = authority.indexOf(u':');
      if (colon >= 0) {
        out.port = authority.mid(colon + 1).toString();
        hostPart = authority.left(colon);
      }
      if (!allowed(hostPart, u"")) return std::nullopt;
    }
    // Only digits are required: the port may be empty, as in "h:", and its range is not checked.
    if (out.port)
      for (QChar c : *out.port)
        if (!isDigit(c.unicode())) return std::nullopt;
    out.host = hostPart.toString();
  } else if (!out.scheme && !rest.isEmpty()) {
    // A relative reference may not start with a segment that holds ":", or it would be a scheme.
    const qsizetype slash = rest.indexOf(u'/');
    if (rest.left(slash < 0 ? rest.size() : slash).contains(u':')) return std::nullopt;
  }

  if (!allowed(rest, u":@/")) return std::nullopt;
  out.path = rest.toString();
  return out;
}

std::optional<UrlParts> UrlParts::splitLink(const QString& link) {
  const QString text = link.trimmed();
  if (utf8Size(text) > 2048) return std::nullopt;
  for (const QChar c : text)
    if (c.isSpace() || c == u'\\') return std::nullopt;
  // Without the prefix, "example.com:8080" would be split as the scheme "example.com" and the path
  // "8080".
  return split(text.contains(u"://") ? text : QStringLiteral("https://") + text);
}

QList<UrlParts::QueryItem> UrlParts::queryItems() const {
  QList<QueryItem> items;
  if (!query || query->isEmpty()) return items;
  // The raw query is split before anything is decoded, so an escaped "&" stays within its value.
  // "a=1%262&b&c=" gives a with "1&2", b with no value and c with an empty one. A name that cannot
  // be decoded becomes empty, and such a value becomes none.
  for (QStringView piece : QStringView(*query).split(u'&')) {
    const qsizetype equals = piece.indexOf(u'=');
    QueryItem item;
    item.name = percentDecoded(equals < 0 ? piece : piece.left(equals)).value_or(QString());
    if (equals >= 0) item.value = percentDecoded(piece.mid(equals + 1));
    items.append(item);
  }
  return items;
}

QString UrlParts::text() const {
  QString out;
  if (scheme) out += *scheme + u':';
  // User, password and port are written only along with a host, the one case in which split() sets
  // them.
  if (host) {
    out += QStringLiteral("//");
    if (user) {
      out += *user;
      if (password) out += u':' + *password;
      out += u'@';
    }
    out += *host;
    if (port) out += u':' + *port;
  }
  out += path;
  if (query) out += u'?' + *query;
  if (fragment) out += u'#' + *fragment;
  return out;
}
