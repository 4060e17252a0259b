#pragma once
// The archive's price list: the credits one request (one page) of each report kind costs.

#include "model/XReport.h"
#include "platform/Clock.h"

#include <QByteArray>
#include <QHash>

struct ArchivePricing {
  QHash<XReport, qint64> rates;
  Date updated;
  bool operator==(const ArchivePricing&) const = default;

  // The credits of an automatic scan: the summary batch, one page of each kind.
  qint64 batch() const;

  // The built-in list, taken on 18 December 2026.
  static ArchivePricing snapshot();
  // The live list from the archive's reply, dated `now`. Throws JsonError for a body of another
  // shape and ResponseError (badServerResponse) when a kind lacks its one price in 0…1e9.
  static ArchivePricing decode(const QByteArray& body, Date now);
};
