#pragma once
// One token search result.

#include "model/Venue.h"

#include <QList>
#include <QString>

struct TokenMatch {
  QString id;  // the token address
  QString name;
  double liquidity = 0;
  QList<Venue> venues;
  QString logo;
  bool operator==(const TokenMatch&) const = default;
};
