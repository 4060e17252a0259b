#include "panel/OverviewFeeds.h"

#include "model/Model.h"

void player(Model& m, const QString& command) {
  if (m.test) return;
  (void)command;
}
