#include "dex/History.h"

#include "platform/JsonReader.h"

namespace {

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
  for (const QJsonValue& row : JsonReader::requiredArray(attributes, u"ohlcv_list")) {
    QList<double> numbers;
    for (const QJsonValue& v : JsonReader::array(row)) {
      if (!v.isDouble()) throw JsonError(QStringLiteral("\"ohlcv_list\" holds a value that is not a number"));
      numbers.append(v.toDouble());
    }
    out.ohlcv_list.append(std::move(numbers));
  }
  out.base = asset(meta, u"base");
  out.quote = asset(meta, u"quote");
  return out;
}
