/*
 * Builds token keys from a chain name and an address as written elsewhere, so that different
 * spellings of one token compare equal. The chain name is looked up in a fixed table, whose DEX id
 * then decides how the address is checked and stored; the same id later leads back to the
 * GeckoTerminal id and picks the way addresses are compared.
 */
#include "scanner/AssetKey.h"

#include "model/DEXValue.h"

#include <algorithm>

namespace {

// Base58 leaves out 0, I, O and l, which are easily confused.
bool base58(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '1' && u <= '9') return true;
  if (u >= 'A' && u <= 'Z') return u != 'I' && u != 'O';
  if (u >= 'a' && u <= 'z') return u != 'l';
  return false;
}

}  // namespace

const QHash<QString, AssetKey::Network>& AssetKey::networks() {
  static const QHash<QString, Network> table = [] {
    QHash<QString, Network> t;
    auto add = [&t](std::initializer_list<const char*> names, const char* dex, const char* gecko) {
      for (const char* n : names)
        t.insert(QString::fromLatin1(n), {QString::fromLatin1(dex), QString::fromLatin1(gecko)});
    };
    add({"ETH", "ETHEREUM"}, "ethereum", "eth");
    add({"SOL", "SOLANA"}, "solana", "solana");
    add({"BASE"}, "base", "base");
    add({"ROBINHOOD", "ROBINHOOD_CHAIN", "RHC"}, "robinhood", "robinhood");
    add({"SCROLL"}, "scroll", "scroll");
    add({"CELO"}, "celo", "celo");
    add({"BSC", "BNB"}, "bsc", "bsc");
    add({"ARB", "ARBITRUM"}, "arbitrum", "arbitrum");
    add({"POLYGON"}, "polygon", "polygon_pos");
    add({"AVAX", "AVALANCHE"}, "avalanche", "avax");
    add({"OP", "OPTIMISM"}, "optimism", "optimism");
    add({"MONAD"}, "monad", "monad");
    return t;
  }();
  return table;
}

std::optional<AssetKey> AssetKey::make(const std::optional<QString>& chain, const std::optional<QString>& address) {
  if (!chain) return std::nullopt;
  // Upper-casing lets "eth" and "Ethereum" both reach the chain id "ethereum".
  const auto network = networks().constFind(chain->toUpper());
  if (network == networks().constEnd() || !address) return std::nullopt;
  if (network->dex == u"solana") {
    if (address->size() < 32 || address->size() > 44 || !std::all_of(address->begin(), address->end(), base58))
      return std::nullopt;
    return AssetKey(network->dex, *address);
  }
  // The token check ignores white space around an address; the key keeps the address it read,
  // so that one token never gets two keys.
  const std::optional<QString> value = dexValue(*address);
  // 42 characters are "0x" and the 40 hex digits of a 20-byte address.
  if (!value || value->size() != 42 || !value->startsWith(u"0x")) return std::nullopt;
  return AssetKey(network->dex, value->toLower());
}

QString AssetKey::gecko() const {
  // Names of one chain share both ids, so the hash's unspecified order can't change the result.
  for (const Network& n : networks())
    if (n.dex == chainID) return n.gecko;
  qFatal("AssetKey: a chain outside the network table");
}

// Base58 is case-sensitive, so Solana addresses must match exactly; elsewhere only the other side
// needs lower-casing.
bool AssetKey::matches(const QString& other) const {
  return chainID == u"solana" ? other == tokenAddress : other.toLower() == tokenAddress;
}
