#include "platform/JsonStream.h"

#include <QStringDecoder>

#include <cstdint>
#include <cstring>

namespace {

// A UTF-8 sequence that QString would read without replacement characters.
bool validUtf8(QByteArrayView bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decoder(bytes);
  return !decoder.hasError();
}

// Bytes a string cannot hold as they are, or that need a closer look: quote, backslash,
// control characters and anything outside ASCII.
struct Special {
  bool table[256] = {};
  constexpr Special() {
    for (int c = 0; c < 0x20; ++c) table[c] = true;
    for (int c = 0x80; c < 0x100; ++c) table[c] = true;
    table[int('"')] = table[int('\\')] = true;
  }
};
constexpr Special special;

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void JsonStream::fail(const char* what) const {
  throw JsonError(QStringLiteral("%1 was expected at byte %2").arg(QString::fromLatin1(what)).arg(at - start));
}

void JsonStream::wrongType(QStringView name, const char* wanted) {
  throw JsonError(QStringLiteral("\"%1\" is not %2").arg(name.toString(), QString::fromLatin1(wanted)));
}

void JsonStream::missing(QStringView name) {
  throw JsonError(QStringLiteral("\"%1\" is missing").arg(name.toString()));
}

void JsonStream::expect(char c, const char* what) {
  space();
  if (!take(c)) fail(what);
}

JsonStream::Kind JsonStream::peek() {
  space();
  if (at == end) fail("a value");
  switch (*at) {
    case '{':
      return Kind::object;
    case '[':
      return Kind::array;
    case '"':
      return Kind::string;
    case 't':
    case 'f':
      return Kind::boolean;
    case 'n':
      return Kind::null;
    default:
      if (*at == '-' || (*at >= '0' && *at <= '9')) return Kind::number;
      fail("a value");
  }
}

QByteArrayView JsonStream::rawString(bool& escaped) {
  if (!take('"')) fail("a string");
  const char* first = at;
  escaped = false;
  bool high = false;
  while (at < end) {
    // Most of a reply's strings are plain ASCII: run to the next byte that needs a look, eight
    // bytes at a time while none of them does.
    while (end - at >= 8) {
      std::uint64_t w;
      std::memcpy(&w, at, 8);
      constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
      const auto zeroByte = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
      if (((w - 0x2020202020202020ull) | w | zeroByte(w ^ 0x2222222222222222ull) |
           zeroByte(w ^ 0x5C5C5C5C5C5C5C5Cull)) &
          highs)
        break;
      at += 8;
    }
    while (at < end && !special.table[static_cast<unsigned char>(*at)]) ++at;
    if (at == end) break;
    const unsigned char c = static_cast<unsigned char>(*at);
    if (c == '"') {
      const QByteArrayView raw(first, at - first);
      ++at;
      if (high && !validUtf8(raw)) fail("UTF-8 text");
      return raw;
    }
    if (c < 0x20) fail("a printable character");
    if (c >= 0x80) high = true;
    if (c == '\\') {
      escaped = true;
      if (++at == end) break;
      switch (*at) {
        case '"':
        case '\\':
        case '/':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't':
          break;
        case 'u':
          if (end - at < 5) fail("four hex digits");
          for (int i = 1; i <= 4; ++i)
            if (hexDigit(at[i]) < 0) fail("four hex digits");
          at += 4;
          break;
        default:
          fail("an escape");
      }
    }
    ++at;
  }
  fail("the end of a string");
}

QByteArray JsonStream::unescape(QByteArrayView raw) const {
  QString out;
  out.reserve(raw.size());
  const char* p = raw.data();
  const char* const stop = p + raw.size();
  const char* plain = p;
  const auto flush = [&](const char* upto) {
    if (upto > plain) out += QString::fromUtf8(plain, upto - plain);
  };
  while (p < stop) {
    if (*p != '\\') {
      ++p;
      continue;
    }
    flush(p);
    ++p;
    switch (*p) {
      case 'b':
        out += u'\b';
        break;
      case 'f':
        out += u'\f';
        break;
      case 'n':
        out += u'\n';
        break;
      case 'r':
        out += u'\r';
        break;
      case 't':
        out += u'\t';
        break;
      case 'u': {
        char16_t unit = 0;
        for (int i = 1; i <= 4; ++i) unit = char16_t(unit * 16 + hexDigit(p[i]));
        out += QChar(unit);
        p += 4;
        break;
      }
      default:
        out += QLatin1Char(*p);
        break;
    }
    ++p;
    plain = p;
  }
  flush(stop);
  return out.toUtf8();
}

QByteArrayView JsonStream::key() {
  bool escaped = false;
  const QByteArrayView raw = rawString(escaped);
  if (!escaped) return raw;
  keyBuffer = unescape(raw);
  return keyBuffer;
}

QString JsonStream::string(QStringView name) {
  if (peek() != Kind::string) wrongType(name, "a string");
  bool escaped = false;
  const QByteArrayView raw = rawString(escaped);
  if (!escaped) return QString::fromUtf8(raw);
  return QString::fromUtf8(unescape(raw));
}

std::optional<QString> JsonStream::optionalString(QStringView name) {
  if (null()) return std::nullopt;
  return string(name);
}

bool JsonStream::null() {
  if (peek() != Kind::null) return false;
  literal("null");
  return true;
}

void JsonStream::literal(const char* word) {
  const size_t n = std::strlen(word);
  if (size_t(end - at) < n || std::memcmp(at, word, n) != 0) fail(word);
  at += n;
}

void JsonStream::number() {
  take('-');
  if (take('0')) {
  } else if (at < end && *at >= '1' && *at <= '9') {
    while (at < end && *at >= '0' && *at <= '9') ++at;
  } else {
    fail("a digit");
  }
  if (take('.')) {
    if (at == end || *at < '0' || *at > '9') fail("a digit");
    while (at < end && *at >= '0' && *at <= '9') ++at;
  }
  if (at < end && (*at == 'e' || *at == 'E')) {
    ++at;
    if (!take('+')) take('-');
    if (at == end || *at < '0' || *at > '9') fail("a digit");
    while (at < end && *at >= '0' && *at <= '9') ++at;
  }
}

void JsonStream::skip() {
  switch (peek()) {
    case Kind::object:
      object([this](QByteArrayView) { skip(); });
      break;
    case Kind::array:
      array([this] { skip(); });
      break;
    case Kind::string: {
      bool escaped = false;
      rawString(escaped);
      break;
    }
    case Kind::number:
      number();
      break;
    case Kind::boolean:
      literal(*at == 't' ? "true" : "false");
      break;
    case Kind::null:
      literal("null");
      break;
  }
}

void JsonStream::check(QByteArrayView text) {
  JsonStream in(text);
  in.skip();
  in.finish();
}

void JsonStream::finish() {
  space();
  if (at != end) fail("the end of the text");
}
