/*
 * Reads a pools reply in one forward pass over the JSON and turns a single pool into a venue for a
 * given token. The array reader hands each element to a helper that gathers members in optionals
 * and fails if a required one is still empty, so one bad pool fails the whole reply. Figures stay
 * text through decoding and become numbers only once a pool is known to hold the token and to have
 * a well-formed address. The nested lambdas share one stream, so a branch must read or skip its
 * value before the next key.
 */
#include "dex/Pools.h"

#include "platform/JsonStream.h"
#include "platform/Numbers.h"

namespace {

// A required object member: null and absent both fail.
template <class F>
void required(JsonStream& in, QStringView name, bool& seen, F&& read) {
  // A null leaves `seen` as it was, so the caller's check after the loop reports the member as
  // missing. A null that follows a good duplicate leaves the earlier one standing.
  if (in.null()) return;
  if (in.peek() != JsonStream::Kind::object) JsonStream::wrongType(name, "an object");
  seen = true;
  read();
}

// {"data": {"id": "..."}} of a relationship.
QString relationID(JsonStream& in, QStringView name) {
  // The callers deal with a null link themselves, so anything but an object here is a wrong type.
  // {"data": null} gets past this test and fails below as a missing "data".
  if (in.peek() != JsonStream::Kind::object) JsonStream::wrongType(name, "an object");
  std::optional<QString> id;
  bool data = false;
  in.object([&](QByteArrayView key) {
    if (key != "data") return in.skip();
    required(in, u"data", data, [&] {
      in.object([&](QByteArrayView inner) {
        if (inner == "id")
          id = in.optionalString(u"id");
        else
          in.skip();
      });
    });
  });
  if (!data) JsonStream::missing(u"data");
  if (!id) JsonStream::missing(u"id");
  return *id;
}

// {"h24": "..."} of a figure by period; null is none.
std::optional<QString> h24(JsonStream& in, QStringView name, bool& present) {
  // Null, or an object without "h24", gives none and is no error, since the figures are optional.
  // Any other kind is rejected under the outer member's name.
  present = false;
  if (in.null()) return std::nullopt;
  if (in.peek() != JsonStream::Kind::object) JsonStream::wrongType(name, "an object");
  present = true;
  std::optional<QString> value;
  in.object([&](QByteArrayView key) {
    if (key == "h24")
      value = in.optionalString(u"h24");
    else
      in.skip();
  });
  return value;
}

// Members may come in any order, so nothing is checked until the whole object has been read. The
// optionals tell a member that never came from one that holds an empty string.
Pools::Pool pool(JsonStream& in) {
  if (in.peek() != JsonStream::Kind::object) throw JsonError(QStringLiteral("an object was expected"));
  Pools::Pool p;
  bool attributes = false, relationships = false;
  std::optional<QString> address, name, base, quote, dex;
  in.object([&](QByteArrayView key) {
    if (key == "attributes") {
      required(in, u"attributes", attributes, [&] {
        // A repeated "attributes" object replaces the earlier one whole. Without the resets, a
        // field found only in the first would mix with those of the second.
        address.reset();
        name.reset();
        p.reserve_in_usd.reset();
        p.market_cap_usd.reset();
        p.price_change_h24.reset();
        p.volume_usd_h24.reset();
        in.object([&](QByteArrayView field) {
          bool present = false;
          if (field == "address")
            address = in.optionalString(u"address");
          else if (field == "name")
            name = in.optionalString(u"name");
          else if (field == "reserve_in_usd")
            p.reserve_in_usd = in.optionalString(u"reserve_in_usd");
          else if (field == "market_cap_usd")
            p.market_cap_usd = in.optionalString(u"market_cap_usd");
          else if (field == "price_change_percentage")
            p.price_change_h24 = h24(in, u"price_change_percentage", present);
          else if (field == "volume_usd")
            p.volume_usd_h24 = h24(in, u"volume_usd", present);
          else
            in.skip();
        });
      });
    } else if (key == "relationships") {
      required(in, u"relationships", relationships, [&] {
        base.reset();
        quote.reset();
        dex.reset();
        in.object([&](QByteArrayView link) {
          // A null link clears the value, so it fails below as a missing token and not as a wrong
          // type.
          if (link == "base_token")
            base = in.null() ? std::nullopt : std::optional(relationID(in, u"base_token"));
          else if (link == "quote_token")
            quote = in.null() ? std::nullopt : std::optional(relationID(in, u"quote_token"));
          else if (link == "dex")
            dex = in.null() ? std::nullopt : std::optional(relationID(in, u"dex"));
          else
            in.skip();
        });
      });
    } else {
      in.skip();
    }
  });
  // The two outer objects are tested before their fields, so an absent "attributes" is reported by
  // that name and not as a missing "address". The dereferences further down rely on these checks
  // not returning.
  if (!attributes) JsonStream::missing(u"attributes");
  if (!relationships) JsonStream::missing(u"relationships");
  if (!address) JsonStream::missing(u"address");
  if (!name) JsonStream::missing(u"name");
  if (!base) JsonStream::missing(u"base_token");
  if (!quote) JsonStream::missing(u"quote_token");
  if (!dex) JsonStream::missing(u"dex");
  p.address = *address;
  p.name = *name;
  p.base_token = *base;
  p.quote_token = *quote;
  p.dex = *dex;
  return p;
}

// Takes lower-case digits only, so the caller lower-cases first. The lengths count the "0x": 2 +
// 40 = 42 and 2 + 64 = 66.
bool poolAddressShape(const QString& a) {
  if ((a.size() != 42 && a.size() != 66) || !a.startsWith(u"0x")) return false;
  for (qsizetype i = 2; i < a.size(); ++i) {
    const char16_t c = a[i].unicode();
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::optional<double> number(const std::optional<QString>& text) {
  return text ? parseDouble(*text) : std::nullopt;
}

// The lower-cased id equals `key`. The case-blind test first spares a copy for every other id.
bool sameID(const QString& id, const QString& key) {
  // `key` must already be lower case: a key with a capital in it never matches, because the last
  // test compares the lowered id exactly.
  return id.size() == key.size() && id.compare(key, Qt::CaseInsensitive) == 0 && id.toLower() == key;
}

// "uniswap-v3-robinhood" reads "Uniswap V3".
QString exchangeName(QString id) {
  id.remove(QStringLiteral("-robinhood"));
  id.replace(u'-', u' ');
  QStringList words = id.split(u' ');
  for (QString& w : words)
    if (!w.isEmpty()) w = w.left(1).toUpper() + w.mid(1).toLower();
  return words.join(u' ');
}

}  // namespace

Pools Pools::decode(const QByteArray& body) {
  // Replies run to megabytes: they are read in one pass, skipping what no field names.
  JsonStream in(body);
  if (in.peek() != JsonStream::Kind::object) throw JsonError(QStringLiteral("an object was expected"));
  Pools out;
  bool data = false;
  in.object([&](QByteArrayView key) {
    if (key != "data") return in.skip();
    data = false;
    out.data.clear();
    if (in.null()) return;
    if (in.peek() != JsonStream::Kind::array) JsonStream::wrongType(u"data", "an array");
    data = true;
    in.array([&] { out.data.append(pool(in)); });
  });
  in.finish();
  if (!data) JsonStream::missing(u"data");
  return out;
}

// The base side is tested first, so a pool with the token on both sides counts as "base". Market
// cap and price change are passed on for the base token only; as the quote token it gets the
// reserve and volume, with the other two left none.
std::optional<Venue> Pools::venue(const Pool& pool, const QString& token) {
  const QString id = QStringLiteral("robinhood_") + token;
  QString side;
  if (sameID(pool.base_token, id))
    side = QStringLiteral("base");
  else if (sameID(pool.quote_token, id))
    side = QStringLiteral("quote");
  else
    return std::nullopt;
  const QString address = pool.address.toLower();
  if (!poolAddressShape(address)) return std::nullopt;
  const bool base = side == u"base";
  // A token's pools mostly share a few exchanges.
  thread_local QString lastDex, lastName;
  // The last name is kept per thread, so a run of pools with the same dex id formats it once. Both
  // strings start empty, which agrees with the empty name an empty id would give.
  if (pool.dex != lastDex) {
    lastDex = pool.dex;
    lastName = exchangeName(pool.dex);
  }
  return Venue{address,
               side,
               lastName,
               number(pool.reserve_in_usd),
               number(pool.volume_usd_h24),
               base ? number(pool.market_cap_usd) : std::nullopt,
               base ? number(pool.price_change_h24) : std::nullopt};
}
