#pragma once
// GeckoTerminal's candles of one pool (GET /api/v2/networks/{network}/pools/{pool}/ohlcv/...),
// decode-only: the rows as they came and the pool's tokens under "meta". All or nothing: a missing
// key or a value of another type fails the whole reply, inside the rows too (a null or a text in a
// row). The DEX page's chart reads both tokens, the scanner's call prices the base address only.

#include <QByteArray>
#include <QList>
#include <QString>

struct PoolCandles {
  struct Asset {
    QString address, symbol;
  };
  QList<QList<double>> ohlcv_list;  // "data" "attributes" "ohlcv_list": time, open, high, low, close, volume
  Asset base, quote;                // "meta"

  // What a reader reads of "meta", all of it required; the rest of "meta" is ignored whatever it
  // holds, and its fields stay empty.
  enum class Meta { baseAddress, bothTokens };  // bothTokens: the address and symbol of each
  static PoolCandles decode(const QByteArray& body, Meta meta);
};
