#include "app/BetaGuide.h"

#include "platform/Process.h"
#include "platform/ServiceHosts.h"

namespace BetaGuide {
void prepare(SettingsStore& store) {
  if (process::testing) return;
  (void)store;
}

QUrl guide(const SettingsStore& store) {
  QUrl site = ServiceHosts::baseURL(store, QStringLiteral("siteHost"), QUrl(QStringLiteral("https://veltrax.app")));
  site.setPath(QStringLiteral("/help.html"));
  return site;
}
}  // namespace BetaGuide
