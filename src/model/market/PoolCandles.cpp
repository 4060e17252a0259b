/*
 * Turns a candle reply into rows of numbers and the tokens it names, passing every key through the
 * required readers of JsonReader, so decode returns either a complete value or none at all.
 */
#include "model/market/PoolCandles.h"

#include "platform/JsonReader.h"

namespace {

// With symbol false that key is not read, so a reply without it still decodes and the field is an
// empty string.
PoolCandles::Asset asset(const QJsonObject& meta, QStringView key, bool symbol) {
  const QJsonObject o = JsonReader::requiredObject(meta, key);
  return {JsonReader::requiredString(o, u"address"), symbol ? JsonReader::requiredString(o, u"symbol") : QString()};
}

}  // namespace

PoolCandles PoolCandles::decode(const QByteArray& body, Meta meta) {
  const QJsonObject top = JsonReader::object(JsonReader::parse(body));
  const QJsonObject attributes = JsonReader::requiredObject(JsonReader::requiredObject(top, u"data"), u"attributes");
  const QJsonObject tokens = JsonReader::requiredObject(top, u"meta");
  const bool both = meta == Meta::bothTokens;
  PoolCandles out;
  out.ohlcv_list = JsonReader::numberRows(JsonReader::requiredArray(attributes, u"ohlcv_list"), u"ohlcv_list");
  out.base = asset(tokens, u"base", both);
  if (both) out.quote = asset(tokens, u"quote", true);
  return out;
}
