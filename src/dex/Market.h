#pragma once
// The DEX page's market data for one token. So far only its selection; pools, candles and
// refreshes come with the market-data code.

#include "model/Venue.h"
#include "platform/Observable.h"

#include <QList>
#include <QString>

class Market final : public ObservableObject {
  Q_OBJECT
public:
  Market() = default;

  // An empty address clears the selection.
  void select(const QString& address, const QList<Venue>& venues);
  void stop();
  void resume();

  const QString& address() const { return selected; }
  const QList<Venue>& venues() const { return selectedVenues; }

  Published<bool> busy{this, false};

private:
  QString selected;
  QList<Venue> selectedVenues;
};
