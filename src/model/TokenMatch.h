#pragma once
// One token found by a search, identified by `id`: two matches with one id are the same token.

#include "model/Venue.h"

#include <QList>
#include <QString>

#include <optional>

struct TokenMatch {
  QString id;    // the canonical lower-case address, without a network prefix
  QString name;  // at most 48 characters
  std::optional<double> liquidity;
  QList<Venue> venues;  // largest reserve first
  std::optional<QString> logo;
  bool operator==(const TokenMatch&) const = default;
};
