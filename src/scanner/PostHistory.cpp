/*
 * Reads the base token's address under "meta" and the candle rows under "data" and "attributes"
 * into one record, which is returned only after both have been read without an exception.
 */
#include "scanner/PostHistory.h"

#include "platform/JsonReader.h"

PostHistory PostHistory::decode(const QByteArray& body) {
  const QJsonObject top = JsonReader::object(JsonReader::parse(body));
  const QJsonObject meta = JsonReader::requiredObject(top, u"meta");
  const QJsonObject base = JsonReader::requiredObject(meta, u"base");
  const QJsonObject attributes = JsonReader::requiredObject(JsonReader::requiredObject(top, u"data"), u"attributes");
  PostHistory out;
  out.baseAddress = JsonReader::requiredString(base, u"address");
  out.ohlcv_list = JsonReader::numberRows(JsonReader::requiredArray(attributes, u"ohlcv_list"), u"ohlcv_list");
  return out;
}
