#pragma once
// The saved archive reports of one account. So far what the scanner's badges read; the reader
// that assembles it comes with the saved history.

#include "model/XReport.h"
#include "model/XResult.h"

#include <QHash>
#include <QList>
#include <QString>

struct SavedXHistory {
  QList<XResult::Handle> names;
  QList<XResult::Post> deleted;
  QList<XResult::Post> posts;
  QList<XResult::Mention> mentions;
  QHash<QString, qint64> counts;  // by report kind's raw value
  bool operator==(const SavedXHistory&) const = default;

  bool available(XReport kind) const { return counts.contains(rawValue(kind)); }
};
