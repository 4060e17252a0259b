#pragma once
// A token's identity: a canonical chain id and its contract address. Keys are made only by the
// failable constructor, so every key has a chain of the table and an address of its chain's
// form (base58 as written on Solana, lower-case 0x hex elsewhere).

#include <QHash>
#include <QString>

#include <optional>
#include <utility>

class AssetKey {
public:
  struct Network {
    QString dex;    // DEX Screener's chain id
    QString gecko;  // GeckoTerminal's network id
  };

  static std::optional<AssetKey> make(const std::optional<QString>& chain, const std::optional<QString>& address);

  // Upper-case chain name to the two services' ids.
  static const QHash<QString, Network>& networks();

  const QString& chain() const { return chainID; }
  const QString& address() const { return tokenAddress; }
  QString gecko() const;
  // Whether an address as a price service writes it names this token.
  bool matches(const QString& address) const;

  bool operator==(const AssetKey&) const = default;

private:
  AssetKey(QString c, QString a) : chainID(std::move(c)), tokenAddress(std::move(a)) {}
  QString chainID;
  QString tokenAddress;
};

inline size_t qHash(const AssetKey& key, size_t seed = 0) noexcept {
  return qHashMulti(seed, key.chain(), key.address());
}
