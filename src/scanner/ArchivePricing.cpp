/*
 * Turns the archive's JSON reply into one rate per report kind, and adds rates up into the cost of
 * a summary batch. Decoding takes two passes: the reply is first read whole into slugs and credit
 * lists, then each kind looks up its own endpoint. Endpoints no kind asks for are ignored once
 * their shape has passed, while one kind without a usable price fails the whole decode.
 */
#include "scanner/ArchivePricing.h"

#include "platform/JsonReader.h"
#include "platform/ResponseError.h"

#include <algorithm>

ArchivePricing ArchivePricing::snapshot() {
  static const ArchivePricing list{{{XReport::names, 10844},
                                    {XReport::deleted, 21687},
                                    {XReport::addresses, 3615},
                                    {XReport::account, 21687},
                                    {XReport::tokens, 10844}},
                                   dateFromSeconds(1797595200)};
  return list;
}

qint64 ArchivePricing::batch() const {
  qint64 sum = 0;
  // A kind missing from `rates` adds 0, so a partly filled list gives a lower sum, not an error.
  for (XReport kind : summaryXReports) sum += rates.value(kind, 0);
  return sum;
}

ArchivePricing ArchivePricing::decode(const QByteArray& body, Date now) {
  using namespace JsonReader;
  struct Endpoint {
    QString slug;
    QList<qint64> credits;
  };
  // The whole shape first, as a typed decoder reads it: every key required, every type checked.
  QList<Endpoint> endpoints;
  for (const QJsonValue& e : requiredArray(object(parse(body)), QStringLiteral("endpoints"))) {
    const QJsonObject endpoint = object(e);
    Endpoint read{requiredString(endpoint, QStringLiteral("slug")), {}};
    for (const QJsonValue& p : requiredArray(endpoint, QStringLiteral("prices")))
      read.credits.append(requiredInteger(object(p), QStringLiteral("credits")));
    endpoints.append(read);
  }
  ArchivePricing out{{}, now};
  for (XReport kind : allXReports) {
    const QString slug = QStringLiteral("social-") + rawValue(kind);
    auto it = std::find_if(endpoints.cbegin(), endpoints.cend(), [&](const Endpoint& e) { return e.slug == slug; });
    // An empty or longer price list is refused rather than guessed from; 0 and 1,000,000,000
    // themselves pass.
    if (it == endpoints.cend() || it->credits.size() != 1 || it->credits.front() < 0 ||
        it->credits.front() > 1'000'000'000)
      throw ResponseError(ResponseError::Kind::badServerResponse);
    out.rates.insert(kind, it->credits.front());
  }
  return out;
}
