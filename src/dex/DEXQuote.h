#pragma once
// One price quote for a token: of DEX Screener's pairs for it, the Robinhood Chain pair in which
// it is the base token with the most liquidity.

#include "platform/Clock.h"
#include "platform/Task.h"

#include <QByteArray>
#include <QString>

#include <optional>

class DEXArtworkCache;

struct DEXQuote {
  QString pair;  // base symbol " / " quote symbol, each cut to 18 characters
  std::optional<double> reserve, volume, change, cap;
  double usd;  // finite and above 0
  Date stamp = std::chrono::system_clock::now();

  // The quote in a token-pairs body for `address` (lower case); none when no row qualifies.
  // Throws JsonError when the body is not an array of pair rows.
  static std::optional<DEXQuote> decode(const QByteArray& body, const QString& address);
  // The quote through the pairs cache (the shared one by default); its errors are thrown unchanged.
  static QCoro::Task<std::optional<DEXQuote>> read(QString address, CancelToken token, DEXArtworkCache& cache);
  static QCoro::Task<std::optional<DEXQuote>> read(QString address, CancelToken token);
};
