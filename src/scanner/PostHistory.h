#pragma once
// GeckoTerminal's one-minute candles of one pool (GET /api/v2/networks/{network}/pools/{pool}/
// ohlcv/minute), decode-only: the token the prices are of, and the rows as they came.

#include <QByteArray>
#include <QList>
#include <QString>

struct PostHistory {
  QString baseAddress;                // "meta" "base" "address"
  QList<QList<double>> ohlcv_list;    // "data" "attributes" "ohlcv_list": time, open, high, low, close, volume

  // All or nothing: throws JsonError for a missing key or a value of another type, inside the rows
  // too (a null or a text in a row fails the whole reply).
  static PostHistory decode(const QByteArray& body);
};
