#include "scanner/KOLPrices.h"

namespace {

class NoMarket final : public KOLPrices {
public:
  QCoro::Task<QHash<AssetKey, CallQuote>> latest(QList<AssetKey>, CancelToken) override { co_return {}; }
  QCoro::Task<CallQuote> history(AssetKey, CallQuote quote, double, CancelToken) override { co_return quote; }
};

}  // namespace

std::shared_ptr<KOLPrices> KOLPrices::standIn() {
  static const std::shared_ptr<KOLPrices> shared = std::make_shared<NoMarket>();
  return shared;
}
