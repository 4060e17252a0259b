/*
 * Turns an app's accessibility window list into entries, with one read for the list and then one
 * per window for its title. A messaging timeout is set on each element before it is read, so a
 * slow app holds up the caller for a bounded time per read.
 */
#include "model/Index.h"

#include "platform/Translation.h"

std::optional<AXValue> attribute(const Accessibility& ax, const AXElement& element, const QString& name) {
  return ax.attribute(element, name);
}

QList<Item> windows(const Accessibility& ax, qint64 pid, const QString& path) {
  AXElement app = Accessibility::application(pid);
  app.messagingTimeout = Seconds(0.18);
  const std::optional<AXValue> list = attribute(ax, app, QStringLiteral("AXWindows"));
  const auto* elements = list ? std::get_if<QList<AXElement>>(&*list) : nullptr;
  if (!elements) return {};
  const QString detail = Item::application(path, false).title + ::tr(QStringLiteral(" · Window"));
  QList<Item> entries;
  for (qsizetype p = 0; p < elements->size(); ++p) {
    AXElement element = elements->at(p);
    element.messagingTimeout = Seconds(0.1);
    const std::optional<AXValue> title = attribute(ax, element, QStringLiteral("AXTitle"));
    const auto* text = title ? std::get_if<QString>(&*title) : nullptr;
    if (!text || text->isEmpty()) continue;
    Item entry;
    // `p` counts untitled windows too: with pid 812 and window 0 untitled, the first entry kept is
    // "w-812-1".
    entry.id = QStringLiteral("w-%1-%2").arg(pid).arg(p);
    entry.title = *text;
    entry.detail = detail;
    entry.path = path;
    entry.window = element;
    entries << entry;
  }
  return entries;
}
