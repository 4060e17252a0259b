/*
 * Builds a pool's page link from the GeckoTerminal host in force.
 */
#include "model/Venue.h"

#include "model/WebHosts.h"

QUrl Venue::url() const {
  return QUrl(QStringLiteral("https://") + WebHosts::current().geckoTerminal + QStringLiteral("/robinhood/pools/") +
              pool);
}
