// The panel's keys: Escape steps back and finally hides, Ctrl shortcuts switch pages, and on the
// Switch page the arrows, Return and Enter drive the list. Ctrl stands where the other platform
// has Command.
#include "app/Controller.h"
#include "panel/OverviewFeeds.h"
#include "panel/Pages.h"

namespace {

bool isApp(const Item& item) {
  return !item.window && !item.tab;
}

}  // namespace

bool Controller::handle(int key, Qt::KeyboardModifiers modifiers) {
  // A panel opened by the screen edge stays once the user types.
  edgeRule.keepOpen();
  if (key == Qt::Key_Escape) {
    const Page page = m.page.get();
    if (page == Page::pulse && m.editingWidgets.get())
      endWidgetEditing(m);
    else if (page == Page::dex && m.fromScanner)
      show(Page::scanner);
    else if (!m.query->isEmpty())
      m.query = QString();
    else if (page == Page::jump && m.expanded.get())
      m.expanded = std::nullopt;
    else if (page == Page::sets && m.draft.get())
      m.draft = std::nullopt;
    else
      hide();
    return true;
  }
  if (modifiers & Qt::ControlModifier) {
    switch (key) {
      case Qt::Key_S:
        show(Page::scanner);
        return true;
      case Qt::Key_D:
        show(Page::dex);
        return true;
      case Qt::Key_Q:
        quit();
        return true;
      // Switched directly: the panel keeps its edge and the resize trigger refits it.
      case Qt::Key_Comma:
        m.page = Page::settings;
        return true;
      case Qt::Key_1:
        show(Page::jump);
        return true;
      case Qt::Key_2:
        show(Page::sets);
        return true;
      case Qt::Key_3:
        show(Page::pulse);
        return true;
      case Qt::Key_Z:
        if (sets::undoByKey(m)) return true;
        break;
      default:
        break;
    }
  }
  if (m.page.get() != Page::jump) return false;
  switch (key) {
    case Qt::Key_Right: {
      if (!m.query->isEmpty()) return false;
      const QList<Item> results = m.results();
      const qint64 cursor = m.cursor.get();
      if (cursor < 0 || cursor >= results.size() || !isApp(results[cursor])) return false;
      const QString& path = results[cursor].path;
      const QList<Item>& extra = m.extra.get();
      if (std::none_of(extra.begin(), extra.end(), [&](const Item& e) { return e.path == path; })) return false;
      m.expanded = path;
      return true;
    }
    case Qt::Key_Left:
      if (!m.query->isEmpty() || !m.expanded.get()) return false;
      m.expanded = std::nullopt;
      return true;
    case Qt::Key_Down:
      m.step(1);
      return true;
    case Qt::Key_Up:
      m.step(-1);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      m.enter();
      return true;
    default:
      return false;
  }
}
