#include "dex/Market.h"

void Market::select(const QString& address, const QList<Venue>& venues) {
  selected = address;
  selectedVenues = address.isEmpty() ? QList<Venue>{} : venues;
}

void Market::stop() { busy = false; }

void Market::resume() {}
