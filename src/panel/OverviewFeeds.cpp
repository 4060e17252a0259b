#include "panel/OverviewFeeds.h"

#include "model/Model.h"

void player(Model& m, const QString& command) {
  if (m.test) return;
  (void)command;
}

void refreshOverview(Model& m) { (void)m; }

void endWidgetEditing(Model& m) {
  m.editingWidgets = false;
  if (!m.test) refreshOverview(m);
}
