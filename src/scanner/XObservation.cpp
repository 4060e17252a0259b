/*
 * Keeps each account's handles and post IDs within fixed limits, and turns the whole set of
 * records into JSON bytes and back. `record` and `note` change one record in memory, while
 * `encode` and `decode` work on all of them. Decoding moves a single cursor forward through the
 * bytes, and the first mismatch throws and discards the whole result, so no partial set comes out.
 * `load` and `unreadable` decode the same stored bytes and split the outcome: one gives the
 * records, the other the bytes that failed.
 */
#include "scanner/XObservation.h"

#include <QSet>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>

namespace {

// Dates are stored as seconds since the start of 2001, the reference date of the former format.
constexpr double kReferenceDate = 978307200;

// Differences are taken in whole nanoseconds first, so that a date keeps its fraction.
Date reference() {
  return dateFromSeconds(kReferenceDate);
}
// Converting the stored number on its own keeps more of the fraction. Near 700000000 a double
// steps by about 0.00000012 s; added to the reference as a double first, it would step twice as
// coarsely.
Date::duration since(double seconds) {
  return std::chrono::duration_cast<Date::duration>(Seconds(seconds));
}

}  // namespace

// A repeat of the newest handle only moves its date and keeps the first spelling: "Bob" followed
// by "BOB" stays "Bob". A return to an older handle adds a new entry, so the list reads as a
// history.
void XObservation::record(const QString& handle, const QStringList& ids, Date at) {
  if (!aliases.isEmpty() && aliases.front().name.toLower() == handle.toLower())
    aliases.front().date = at;
  else
    aliases.prepend({handle, at});
  if (aliases.size() > maxAliases) aliases.resize(maxAliases);

  const QSet<QString> gone(deleted.begin(), deleted.end());
  QSet<QString> kept;
  QStringList rebuilt;
  // The new IDs are walked first, so they win both the order and the places under the limit: new
  // 5, 6 with stored 6, 7 gives 5, 6, 7.
  const QStringList* lists[] = {&ids, &postIDs};
  for (const QStringList* list : lists)
    for (const QString& id : *list) {
      if (rebuilt.size() == maxPosts) break;
      if (!PublicX::validID(id) || gone.contains(id) || kept.contains(id)) continue;
      kept.insert(id);
      rebuilt.append(id);
    }
  // Assigned only at the end, because the loop still reads the old list.
  postIDs = std::move(rebuilt);
}

// Sending a surviving post to the back makes the list rotate: with a, b, c, a verdict on a that is
// not "deleted" leaves b, c, a.
void XObservation::note(PublicX::Availability verdict, const QString& id) {
  const qsizetype at = postIDs.indexOf(id);
  if (at < 0) return;
  postIDs.removeAt(at);
  if (verdict == PublicX::Availability::deleted) {
    deleted.prepend(id);
    // New entries go in at the front, so the cut drops the oldest.
    if (deleted.size() > maxDeleted) deleted.resize(maxDeleted);
  } else {
    postIDs.append(id);
  }
}

namespace {

struct Malformed {};

// A strict reader of this one format: the saved accounts are read on the main thread at start,
// and a general JSON document takes twice as long to build and walk. Members it does not know are
// skipped whatever they hold; anything that is not JSON fails.
class Reader {
public:
  // Keeps pointers into `data` without copying, so the array must stay alive and unchanged while
  // the reader is used.
  explicit Reader(const QByteArray& data) : p(data.constData()), end(data.constData() + data.size()) {}

  // Only white space may follow the outermost value.
  void finish() {
    space();
    if (p != end) throw Malformed{};
  }

  // Calls `each` with every key, and `each` must consume exactly that key's value. A comma before
  // the closing brace fails, since another key is then expected.
  template <class Fn>
  void members(Fn&& each) {
    take('{');
    if (peek() == '}') {
      ++p;
      return;
    }
    for (;;) {
      space();
      const QString key = string();
      take(':');
      each(key);
      if (take(',', '}') == '}') return;
    }
  }

  // `each` must consume exactly one element, or the check for a comma or bracket after it fails.
  template <class Fn>
  void elements(Fn&& each) {
    take('[');
    if (peek() == ']') {
      ++p;
      return;
    }
    for (;;) {
      each();
      if (take(',', ']') == ']') return;
    }
  }

  QString string() {
    space();
    if (p == end || *p != '"') throw Malformed{};
    ++p;
    const char* start = p;
    while (p != end && *p != '"' && *p != '\\') {
      if (static_cast<unsigned char>(*p) < 0x20) throw Malformed{};
      ++p;
    }
    if (p == end) throw Malformed{};
    // Without escapes the text is converted straight from the input; the exchange yields the old
    // position for the length and steps past the quote.
    if (*p == '"') return QString::fromUtf8(start, std::exchange(p, p + 1) - start);
    // From the first escape on, the text is gathered as UTF-8 bytes and converted once at the end,
    // so characters of several bytes stay whole.
    QByteArray bytes(start, p - start);
    while (p != end && *p != '"') {
      const char c = *p++;
      if (static_cast<unsigned char>(c) < 0x20) throw Malformed{};
      if (c != '\\') {
        bytes += c;
        continue;
      }
      if (p == end) throw Malformed{};
      switch (const char e = *p++) {
        case '"':
        case '\\':
        case '/':
          bytes += e;
          break;
        case 'b':
          bytes += '\b';
          break;
        case 'f':
          bytes += '\f';
          break;
        case 'n':
          bytes += '\n';
          break;
        case 'r':
          bytes += '\r';
          break;
        case 't':
          bytes += '\t';
          break;
        case 'u': {
          char32_t unit = hex4();
          // Characters beyond 0xFFFF are written as two escapes: D83D and DE00 give 0x10000 +
          // 0xF400 + 0x200 = 0x1F600.
          if (unit >= 0xD800 && unit < 0xDC00 && end - p >= 6 && p[0] == '\\' && p[1] == 'u') {
            p += 2;
            const char32_t low = hex4();
            if (low < 0xDC00 || low > 0xDFFF) throw Malformed{};
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
          }
          bytes += QString::fromUcs4(&unit, 1).toUtf8();
          break;
        }
        default:
          throw Malformed{};
      }
    }
    if (p == end) throw Malformed{};
    ++p;
    return QString::fromUtf8(bytes);
  }

  // The JSON grammar is checked by hand because from_chars also accepts forms such as "inf" or
  // ".5".
  double number() {
    space();
    const char* start = p;
    if (p != end && *p == '-') ++p;
    if (p == end || !digit(*p)) throw Malformed{};
    // Nothing may follow a leading zero directly: in "01" the 1 is left over and the caller's next
    // check rejects it.
    if (*p == '0')
      ++p;
    else
      digits();
    if (p != end && *p == '.') {
      ++p;
      if (p == end || !digit(*p)) throw Malformed{};
      digits();
    }
    if (p != end && (*p == 'e' || *p == 'E')) {
      ++p;
      if (p != end && (*p == '+' || *p == '-')) ++p;
      if (p == end || !digit(*p)) throw Malformed{};
      digits();
    }
    double value = 0;
    // A number too large for a double, such as 1e999, fails here too.
    if (std::from_chars(start, p, value).ec != std::errc()) throw Malformed{};
    return value;
  }

  // The first character decides the kind of value; whatever matches no case must be a number, or
  // number() throws.
  void skip() {
    switch (peek()) {
      case '{':
        members([&](const QString&) { skip(); });
        break;
      case '[':
        elements([&] { skip(); });
        break;
      case '"':
        string();
        break;
      case 't':
        word("true");
        break;
      case 'f':
        word("false");
        break;
      case 'n':
        word("null");
        break;
      default:
        number();
    }
  }

  QStringList strings() {
    QStringList out;
    elements([&] { out.append(string()); });
    return out;
  }

private:
  static bool digit(char c) { return c >= '0' && c <= '9'; }
  void digits() {
    while (p != end && digit(*p)) ++p;
  }
  void space() {
    while (p != end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
  }
  // Throws at the end of the input, so callers may read or step over the character it returns.
  char peek() {
    space();
    if (p == end) throw Malformed{};
    return *p;
  }
  void take(char c) {
    if (peek() != c) throw Malformed{};
    ++p;
  }
  char take(char a, char b) {
    const char c = peek();
    if (c != a && c != b) throw Malformed{};
    ++p;
    return c;
  }
  void word(std::string_view w) {
    if (size_t(end - p) < w.size() || std::string_view(p, w.size()) != w) throw Malformed{};
    p += w.size();
  }
  // All four characters must be hex digits; "12G4" stops early and fails.
  char32_t hex4() {
    if (end - p < 4) throw Malformed{};
    unsigned value = 0;
    if (std::from_chars(p, p + 4, value, 16).ptr != p + 4) throw Malformed{};
    p += 4;
    return value;
  }

  const char* p;
  const char* end;
};

}  // namespace

std::optional<QHash<QString, XObservation>> XObservation::decode(const QByteArray& data) {
  QHash<QString, XObservation> out;
  try {
    Reader in(data);
    in.members([&](const QString& id) {
      XObservation o;
      bool aliases = false, posts = false, deleted = false;
      in.members([&](const QString& key) {
        if (key == u"aliases") {
          aliases = true;
          // If the key is repeated, the last list replaces the earlier one, as the assignments do
          // for the other two lists.
          o.aliases.clear();
          in.elements([&] {
            std::optional<QString> name;
            std::optional<double> date;
            in.members([&](const QString& field) {
              if (field == u"name")
                name = in.string();
              else if (field == u"date")
                date = in.number();
              else
                in.skip();
            });
            // A Date reaches some 290 years either side of 1970; further is no date this record wrote.
            if (!name || !date || !representableDate(*date) || !representableDate(kReferenceDate + *date))
              throw Malformed{};
            o.aliases.append({*name, reference() + since(*date)});
          });
        } else if (key == u"postIDs") {
          posts = true;
          o.postIDs = in.strings();
        } else if (key == u"deleted") {
          deleted = true;
          o.deleted = in.strings();
        } else {
          in.skip();
        }
      });
      // A record lacking any of the three lists fails the whole decode, even under a key that the
      // next line would drop.
      if (!aliases || !posts || !deleted) throw Malformed{};
      if (PublicX::validID(id)) out.insert(id, o);
    });
    in.finish();
  } catch (const Malformed&) {
    return std::nullopt;
  }
  return out;
}

QHash<QString, XObservation> XObservation::load(const SettingsStore& store, bool testing) {
  if (testing) return {};
  const std::optional<QByteArray> data = store.data(storageName);
  if (!data) return {};
  return decode(*data).value_or(QHash<QString, XObservation>());
}

// Returns nothing both when no data is stored and when it decodes, so a result means there are
// bytes worth keeping aside.
std::optional<QByteArray> XObservation::unreadable(const SettingsStore& store, bool testing) {
  if (testing) return std::nullopt;
  const std::optional<QByteArray> data = store.data(storageName);
  if (!data || decode(*data)) return std::nullopt;
  return data;
}

namespace {

void quoted(QByteArray& out, const QString& text) {
  out += '"';
  // Works on UTF-8 bytes; the unsigned comparison below keeps bytes above 0x7F, negative where
  // char is signed, from being taken for control characters.
  for (char c : text.toUtf8()) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[7];
      std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
      out += escape;
    } else {
      out += c;
    }
  }
  out += '"';
}

void texts(QByteArray& out, const QStringList& list) {
  out += '[';
  for (qsizetype i = 0; i < list.size(); ++i) {
    if (i) out += ',';
    quoted(out, list[i]);
  }
  out += ']';
}

void member(QByteArray& out, const QString& id, const XObservation& o) {
  quoted(out, id);
  out += R"(:{"aliases":[)";
  for (qsizetype i = 0; i < o.aliases.size(); ++i) {
    if (i) out += ',';
    out += R"({"name":)";
    quoted(out, o.aliases[i].name);
    out += R"(,"date":)";
    // to_chars writes the shortest text that reads back as the same double, at most 24 characters.
    // It may use an exponent, as in 7e+08, which the reader's number() accepts.
    char number[32];
    const auto end =
        std::to_chars(number, number + sizeof number, Seconds(o.aliases[i].date - reference()).count()).ptr;
    out.append(number, end - number);
    out += '}';
  }
  out += R"(],"postIDs":)";
  texts(out, o.postIDs);
  out += R"(,"deleted":)";
  texts(out, o.deleted);
  out += '}';
}

}  // namespace

// Written by hand, and record by record from the cache: the saved accounts are encoded after
// every change on the main thread, mostly with one record changed.
QByteArray XObservation::encode(const QHash<QString, XObservation>& all, EncodeCache* cache) {
  QByteArray out;
  out.reserve(all.size() * 6000);
  out += '{';
  bool first = true;
  for (auto it = all.begin(); it != all.end(); ++it) {
    if (!std::exchange(first, false)) out += ',';
    if (!cache) {
      member(out, it.key(), *it);
      continue;
    }
    auto known = cache->find(it.key());
    // The cache holds a copy of the record beside its text, so comparing the two finds a change
    // without the caller having to report it.
    if (known == cache->end() || known->first != *it) {
      QByteArray text;
      member(text, it.key(), *it);
      known = cache->insert(it.key(), {*it, text});
    }
    out += known->second;
  }
  out += '}';
  // After the loop the cache holds every current account, so a larger size means that some entries
  // belong to removed ones; with equal sizes the sweep is not needed.
  if (cache && cache->size() > all.size())
    for (auto it = cache->begin(); it != cache->end();) it = all.contains(it.key()) ? std::next(it) : cache->erase(it);
  return out;
}
