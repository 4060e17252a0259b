/*
 * Gives all moments of one local day the same key.
 */
#include "model/DayKey.h"

#include <QDateTime>

QString dayKey(Date date) {
  const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
  const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
  // startOfDay also copes with days whose midnight a clock change skips.
  const QDateTime start = local.date().startOfDay(Qt::LocalTime);
  return QString::number(start.toSecsSinceEpoch());
}
