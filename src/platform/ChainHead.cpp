/*
 * Runs two JSON-RPC calls in turn and lets the second start only when the first names the expected
 * chain. A failed exchange or a body that is not JSON travels as an exception private to this
 * code, while a reply without a text result comes back as an empty optional. The fetch turns both
 * into the same empty answer, so its caller has one case to handle.
 */
#include "platform/ChainHead.h"

#include "platform/JsonReader.h"
#include "platform/Numbers.h"
#include "platform/ServiceHosts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>

namespace ChainHead {
namespace {

// As a reply this reads "0x1237".
constexpr qint64 expectedChain = 4663;

struct RpcFailed {};

// One call; the reply's "result" when it is a text. Throws RpcFailed when the exchange fails or
// the body is not JSON.
QCoro::Task<std::optional<QString>> rpc(HttpClient& http, QUrl url, QString method) {
  HttpRequest request;
  request.url = url;
  request.method = "POST";
  request.headers = {{"Content-Type", "application/json"}};
  request.acceptJSON = false;
  request.timeout = Seconds(6);
  request.body = QJsonDocument(QJsonObject{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                                           {QStringLiteral("method"), method},
                                           {QStringLiteral("params"), QJsonArray()},
                                           {QStringLiteral("id"), 1}})
                     .toJson(QJsonDocument::Compact);
  HttpResponse response;
  try {
    response = co_await http.send(request, CancelToken());
  } catch (const HttpError&) {
    throw RpcFailed{};
  } catch (const Cancelled&) {
    throw RpcFailed{};
  }
  QJsonValue doc;
  try {
    doc = JsonReader::parse(response.body);
  } catch (const JsonError&) {
    throw RpcFailed{};
  }
  const QJsonValue result = doc.toObject().value(QStringLiteral("result"));
  // A JSON-RPC error reply has no "result" text and ends here as none, not as RpcFailed. For a
  // body that is not an object, `toObject` gives an empty one, so the lookup above is harmless.
  if (!doc.isObject() || !result.isString()) co_return std::nullopt;
  co_return result.toString();
}

}  // namespace

QUrl defaultEndpoint() {
  return QUrl(QStringLiteral("https://rpc.mainnet.chain.robinhood.com"));
}

QUrl endpoint(const SettingsStore& settings) {
  return ServiceHosts::baseURL(settings, QString::fromLatin1(endpointKey), defaultEndpoint());
}

// "0x1237" gives 4663 and "0x-10" gives -16; "0x", "0x-" and "0x12g" give none.
std::optional<qint64> quantity(const QString& text) {
  if (text.size() < 2) return std::nullopt;
  const QByteArray digits = text.mid(2).toLatin1();
  // Characters outside Latin-1 are changed by the conversion, so comparing with the text converted
  // back rejects them.
  if (digits.isEmpty() || text.mid(2) != QString::fromLatin1(digits)) return std::nullopt;
  const char* begin = digits.constData();
  const char* end = begin + digits.size();
  bool negative = false;
  if (*begin == '+' || *begin == '-') {
    negative = *begin == '-';
    ++begin;
  }
  if (begin == end || *begin == '+' || *begin == '-') return std::nullopt;
  unsigned long long magnitude = 0;
  auto [stop, ec] = std::from_chars(begin, end, magnitude, 16);
  if (ec != std::errc() || stop != end) return std::nullopt;
  // The negative side reaches one further: "0x-8000000000000000" is the smallest qint64, while the
  // same digits without the sign give none.
  const unsigned long long limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
  if (magnitude > limit) return std::nullopt;
  // Subtracting in unsigned arithmetic wraps, where negating the smallest value as a qint64 would
  // overflow.
  return negative ? qint64(0 - magnitude) : qint64(magnitude);
}

QCoro::Task<std::optional<QString>> fetchHead(HttpClient& http, QUrl url, QString locale) {
  try {
    const std::optional<QString> chain = co_await rpc(http, url, QStringLiteral("eth_chainId"));
    if (!chain) co_return std::nullopt;
    // An unreadable chain id is an empty optional, which is unequal to any number, so it stops
    // here too.
    if (quantity(*chain) != expectedChain) co_return std::nullopt;
    const std::optional<QString> block = co_await rpc(http, url, QStringLiteral("eth_blockNumber"));
    if (!block) co_return std::nullopt;
    const std::optional<qint64> number = quantity(*block);
    if (!number) co_return std::nullopt;
    co_return QStringLiteral("#") + groupedInteger(*number, locale);
  } catch (const RpcFailed&) {
    co_return std::nullopt;
  }
}

}  // namespace ChainHead
