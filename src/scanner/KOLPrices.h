#pragma once
// The market prices of token calls: the latest quote of each token, and the price at a call's
// post time. The scanner reaches them through this interface so that tests can script them.
//
// Until call grading brings the market clients, the stand-in knows no token: `latest` gives no
// quote and `history` gives the quote back unchanged. Neither fails.

#include "platform/Task.h"
#include "scanner/AssetKey.h"
#include "scanner/CallQuote.h"

#include <QHash>
#include <QList>

class KOLPrices {
public:
  virtual ~KOLPrices() = default;
  // The latest quote of each token the market knows; tokens without an answer are absent.
  virtual QCoro::Task<QHash<AssetKey, CallQuote>> latest(QList<AssetKey> keys, CancelToken token) = 0;
  // The quote with `then` and `candleEnd` filled for the minute before `time` (seconds since 1970).
  virtual QCoro::Task<CallQuote> history(AssetKey key, CallQuote quote, double time, CancelToken token) = 0;

  static std::shared_ptr<KOLPrices> standIn();
};
