#include "app/BetaGuide.h"

#include "platform/Process.h"

namespace BetaGuide {
void prepare(SettingsStore& store) {
  if (process::testing) return;
  (void)store;
}
}  // namespace BetaGuide
