#pragma once
// The GeckoTerminal candles document of one pool, decode-only: the rows and the address and
// symbol of the pool's two tokens. Only the market data reads it.

#include <QByteArray>
#include <QList>
#include <QString>

struct History {
  struct Asset {
    QString address, symbol;
  };
  QList<QList<double>> ohlcv_list;  // "data" "attributes" "ohlcv_list"
  Asset base, quote;                // "meta"

  // Throws JsonError unless the body is the whole document; every row element must be a number.
  static History decode(const QByteArray& body);
};
