#include "panel/OverviewFeeds.h"

#include "model/Model.h"

void player(Model& m, const QString& command) {
  if (m.test) return;
  (void)command;
}

void refreshOverview(Model& m) { (void)m; }

void readEvents(Model& m, bool ask) {
  if (m.test) return;
  (void)ask;
}

void connectMusic(Model& m) {
  m.music = true;
  player(m, QStringLiteral("read"));
}

void endWidgetEditing(Model& m) {
  m.editingWidgets = false;
  if (!m.test) refreshOverview(m);
}
