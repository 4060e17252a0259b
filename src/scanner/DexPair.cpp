/*
 * Sets which keys the shared pair decoder reads, then moves each pair into a DexPair in reply
 * order.
 */
#include "scanner/DexPair.h"

namespace {

constexpr TokenPair::Reading reading{.pairAddress = true, .symbols = TokenPair::Presence::optional, .prices = true};

}  // namespace

QList<DexPair> DexPair::decodeList(const QByteArray& body) {
  QList<DexPair> out;
  for (TokenPair& pair : TokenPair::decodeList(body, reading)) out.append({std::move(pair)});
  return out;
}
