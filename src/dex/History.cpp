/*
 * Reads the rows from data.attributes and the two tokens from meta, which stands beside data at
 * the top of the document.
 */
#include "dex/History.h"

#include "platform/JsonReader.h"

namespace {

// One reader serves base and quote, so both must be objects with an address and a symbol, both
// strings.
History::Asset asset(const QJsonObject& meta, QStringView key) {
  const QJsonObject o = JsonReader::requiredObject(meta, key);
  return {JsonReader::requiredString(o, u"address"), JsonReader::requiredString(o, u"symbol")};
}

}  // namespace

History History::decode(const QByteArray& body) {
  const QJsonObject top = JsonReader::object(JsonReader::parse(body));
  const QJsonObject attributes = JsonReader::requiredObject(JsonReader::requiredObject(top, u"data"), u"attributes");
  const QJsonObject meta = JsonReader::requiredObject(top, u"meta");
  History out;
  out.ohlcv_list = JsonReader::numberRows(JsonReader::requiredArray(attributes, u"ohlcv_list"), u"ohlcv_list");
  out.base = asset(meta, u"base");
  out.quote = asset(meta, u"quote");
  return out;
}
