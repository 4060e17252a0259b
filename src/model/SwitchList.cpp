// The Switch list: loading its entries, composing what the page lists, pins, recents and the
// keyboard selection.
#include "model/Index.h"
#include "model/Model.h"
#include "platform/Accessibility.h"
#include "platform/AppFiles.h"
#include "platform/Browsers.h"
#include "platform/Translation.h"
#include "platform/Workspace.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QThreadPool>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

const QString kPins = QStringLiteral("pins");

struct RunningRecord {
  qint64 pid = 0;
  QString path;
  QString bundleIdentifier;  // the browser's identifier for a known browser, else the desktop-file id
  QString name;
};

}  // namespace

void Model::load() {
  // Each load takes a new number. The window and tab lookups below finish later and compare it
  // with `version`, so results of an older load are dropped instead of being added to this one's
  // `extra`.
  const qint64 generation = ++version;
  extra = {};
  tabError = false;
  if (test) {
    fillDemo();
    return;
  }

  std::vector<RunningApplication> running;
  if (desktop.workspace)
    for (RunningApplication& app : desktop.workspace->runningApplications())
      if (app.regular && app.pid != desktop.ownPID) running.push_back(std::move(app));
  QStringList runningPaths;
  for (const RunningApplication& app : running)
    if (!app.bundlePath.isEmpty()) runningPaths << app.bundlePath;
  const QSet<QString> runningSet(runningPaths.begin(), runningPaths.end());

  // The order here is the order of the list: pins, running recents, then the other running apps,
  // with only the first occurrence kept. With pins A, B, recents C, A and running A, C, D the
  // result is A, B, C, D; B is listed although it is not running, provided its file exists.
  QStringList candidates = pins.get();
  for (const QString& path : recent)
    if (runningSet.contains(path)) candidates << path;
  candidates << runningPaths;
  QSet<QString> seen;
  QList<Item> entries;
  for (const QString& path : candidates) {
    if (seen.contains(path)) continue;
    seen.insert(path);
    // An app no desktop entry describes has no file: it is listed while it runs.
    if (!QFileInfo::exists(path) && !(AppFiles::isWindowClassPath(path) && runningSet.contains(path))) continue;
    entries << Item::application(path, runningSet.contains(path));
  }
  apps = entries;

  // The lookups run after this function has returned, so they capture copies of these plain
  // records rather than references to the local `running`.
  std::vector<RunningRecord> records;
  for (const RunningApplication& app : running) {
    if (app.bundlePath.isEmpty()) continue;
    const QString browser = Browsers::bundleIdentifierOfDesktopID(app.bundleIdentifier);
    records.push_back({app.pid, app.bundlePath, browser.isEmpty() ? app.bundleIdentifier : browser, app.name});
  }

  QPointer<Model> self(this);
  if (useAX.get() && windowsTrusted()) {
    const Accessibility* ax = desktop.accessibility;
    // The worker only carries `self` along and never looks through it. The found windows are
    // posted to the application object's thread, where the model is checked and changed.
    QThreadPool::globalInstance()->start([self, ax, records, generation] {
      QList<Item> found;
      for (const RunningRecord& r : records) found << windows(*ax, r.pid, r.path);
      QMetaObject::invokeMethod(QCoreApplication::instance(), [self, found, generation] {
        // By now the model may be gone, a newer load may have begun or the setting may have been
        // switched off; in each case the windows are discarded.
        if (!self || self->version != generation || !self->useAX.get()) return;
        self->extra = self->extra.get() + found;
      });
    });
  }

  if (useTabs.get()) {
    // The tab scan starts a quarter of a second later, so a load that is superseded within that
    // time never asks the browsers.
    clock.after(Seconds(0.25), [self, records, generation] {
      if (!self || self->version != generation || !self->useTabs.get()) return;
      spawn([self, records, generation](CancelToken) -> QCoro::Task<> {
        // A browser that runs as several processes is still asked once.
        QSet<QString> asked;
        for (const RunningRecord& r : records) {
          const auto name = BrowserTab::supported().constFind(r.bundleIdentifier);
          if (name == BrowserTab::supported().constEnd() || asked.contains(*name)) continue;
          asked.insert(*name);
          ScriptRunner* runner = self ? self->desktop.scripts : nullptr;
          auto [tabs, ok] = co_await BrowserTab::scan(runner, *name, r.path, r.name);
          // The model can be destroyed or reloaded while the scan is suspended, so `self` is
          // tested after every await before it is used again.
          if (!self || self->version != generation) co_return;
          // Tabs are added browser by browser. A failed scan sets `tabError` but does not stop the
          // loop from asking the remaining browsers.
          self->extra = self->extra.get() + tabs;
          if (!ok) self->tabError = true;
        }
      });
    });
  }
}

// False also when there is no accessibility object, which is why load() can dereference the
// pointer after this check.
bool Model::windowsTrusted() const {
  return desktop.accessibility && desktop.accessibility->windowsTrusted();
}

void Model::fillDemo() {
  // Linux counterparts of the demo's apps, as desktop entries, with their names fixed so that the
  // demo reads the same on every machine. The first is the browser whose tabs are listed.
  static const std::pair<const char*, const char*> demoApps[] = {
      {"chromium.desktop", "Chromium"},
      {"org.gnome.TextEditor.desktop", "Text Editor"},
      {"org.gnome.Rhythmbox3.desktop", "Rhythmbox"},
      {"org.gnome.Calendar.desktop", "Calendar"},
      {"org.gnome.Evince.desktop", "Document Viewer"},
      {"org.gnome.Todo.desktop", "Endeavour"},
      {"org.gnome.Maps.desktop", "Maps"},
      {"com.github.maoschanz.drawing.desktop", "Drawing"},
      {"org.gnome.Fractal.desktop", "Fractal"},
      {"org.gnome.Calculator.desktop", "Calculator"},
      {"org.gnome.Shotwell.desktop", "Shotwell"},
  };
  std::vector<std::pair<QString, QString>> names;
  for (const auto& [id, name] : demoApps)
    names.emplace_back(QStringLiteral("/usr/share/applications/") + QLatin1String(id), QString::fromUtf8(name));
  AppFiles::rememberNames(names);
  QList<Item> entries;
  for (const auto& [path, name] : names) entries << Item::application(path, true);
  apps = entries;
  // Existing pins are kept, while the recents are always replaced. Neither is saved here.
  if (pins->isEmpty()) pins = QStringList{entries[0].path, entries[1].path};
  recent = QStringList{entries[0].path, entries[1].path, entries[2].path, entries[3].path};

  static const std::pair<const char*, const char*> tabs[] = {
      {"Robinhood Chain Docs", "docs.robinhood.com"},
      {"Design resources", "www.figma.com"},
      {"Project notes", "www.notion.so"},
      {"GTK documentation", "docs.gtk.org"},
      {"Cloudflare", "dash.cloudflare.com"},
      {"Developer Forums", "discourse.gnome.org"},
      {"Work calendar", "calendar.google.com"},
      {"Release planning", "linear.app"},
  };
  // Chromium's tabs are asked for under Chrome's name (BrowserTab::supported).
  const QString browser = BrowserTab::supported().value(QStringLiteral("com.google.Chrome"));
  QList<Item> demoTabs;
  for (qsizetype n = 0; n < qsizetype(std::size(tabs)); ++n) {
    const QString title = QString::fromUtf8(tabs[n].first);
    Item tab;
    tab.id = QStringLiteral("s-%1").arg(n);
    tab.title = title;
    tab.detail = QString::fromLatin1(tabs[n].second);
    // Sharing the first app's path is what ties the tabs to it: results() matches extras to apps
    // by path alone.
    tab.path = entries[0].path;
    tab.tab = BrowserTab{browser, 1, n + 1, title};
    demoTabs << tab;
  }
  extra = demoTabs;
}

// The rows the page shows, computed anew on each call. The section picks the base list, an
// expanded app replaces it with that app's windows and tabs, and a query filters what is left.
// `cursor` is an index into this list, so step() and enter() call it too.
QList<Item> Model::results() const {
  const QString q = query->trimmed();
  QList<Item> base;
  if (section.get() == u"Pinned") {
    for (const Item& item : apps.get())
      if (pins->contains(item.path)) base << item;
  } else if (section.get() == u"Recents") {
    for (const QString& path : recent) {
      // A recent app that is not in `apps` is built on the spot as not running; one whose file has
      // gone is left out.
      auto it = std::find_if(apps->begin(), apps->end(), [&](const Item& i) { return i.path == path; });
      if (it != apps->end())
        base << *it;
      else if (QFileInfo::exists(path))
        base << Item::application(path, false);
    }
  } else {
    base = apps.get();
  }

  // Inside an expanded app the whole query must occur in the title as one piece; words are not
  // matched separately and the detail is not searched.
  if (const std::optional<QString>& e = expanded.get()) {
    QList<Item> out;
    for (const Item& item : extra.get())
      if (item.path == *e && (q.isEmpty() || item.title.contains(q, Qt::CaseInsensitive))) out << item;
    return out;
  }
  if (q.isEmpty()) return base;

  // Windows and tabs take part in a search only if their app is in the section, so searching the
  // pins does not bring up tabs of an unpinned browser.
  QSet<QString> basePaths;
  for (const Item& item : base) basePaths.insert(item.path);
  QList<Item> candidates = base;
  for (const Item& item : extra.get())
    if (basePaths.contains(item.path)) candidates << item;

  const QStringList words = q.split(u' ', Qt::SkipEmptyParts);
  const QString prefix = q.toLower();
  // Every word must occur in the title or detail, in any order; titles that begin with the whole
  // query go first. For "Text Editor", both "text ed" and "ed text" match, but only the former
  // puts it in `first`. Within each group the candidate order is kept.
  QList<Item> first, rest;
  for (const Item& item : candidates) {
    const QString text = item.title + u' ' + item.detail;
    if (!std::all_of(words.begin(), words.end(),
                     [&](const QString& w) { return text.contains(w, Qt::CaseInsensitive); }))
      continue;
    (item.title.toLower().startsWith(prefix) ? first : rest) << item;
  }
  return first + rest;
}

void Model::togglePin(const QString& path) {
  QStringList list = pins.get();
  if (list.contains(path))
    list.removeAll(path);
  else
    list.prepend(path);
  pins = list;
  save(pins.get(), kPins);

  // Reorders `apps` without a reload: pinned apps in pin order, then the others as they stood.
  // With apps A, B, C, D and pins A, B, pinning D gives D, A, B, C; unpinning A after that gives
  // D, B, A, C. A pin with no listed app is skipped here but stays in `pins`.
  QList<Item> ordered;
  QSet<QString> placed;
  for (const QString& pin : pins.get()) {
    if (placed.contains(pin)) continue;
    auto it = std::find_if(apps->begin(), apps->end(), [&](const Item& i) { return i.path == pin; });
    if (it == apps->end()) continue;
    ordered << *it;
    placed.insert(pin);
  }
  for (const Item& item : apps.get())
    if (!pins->contains(item.path)) ordered << item;
  apps = ordered;
  // The rows have moved, so the old index could point at a different app.
  cursor = 0;
}

void Model::step(qint64 delta) {
  usingKeys = true;
  const qint64 n = results().size();
  if (n == 0) return;
  // In C++ the remainder of a negative number is negative, hence the added `n`. With five rows,
  // stepping by -1 from row 0 gives -1, then 4, the last row; stepping by 1 from row 4 gives 0.
  cursor = (((cursor.get() + delta) % n) + n) % n;
}

void Model::enter() {
  if (page.get() == Page::jump) {
    const QList<Item> list = results();
    // The list may have become shorter since `cursor` was set, so an index outside it does
    // nothing.
    if (cursor.get() >= 0 && cursor.get() < list.size()) select(list[cursor.get()]);
  } else if (page.get() == Page::sets && draft.get()) {
    commit();
  }
}

void Model::select(const Item& item) {
  if (testOpen) {
    (*testOpen)(item);
    return;
  }
  app.dismiss();
  QPointer<Model> self(this);
  // The callback may run after the model is gone, hence the QPointer. It brings the page back,
  // since the panel was dismissed above, and shows the text there.
  item.open(desktop, [self](const QString& text) {
    if (!self) return;
    self->app.openPage(Page::jump);
    self->info(text);
  });
}

void Model::rememberRecent(const QString& path) {
  // Removing the path first keeps it from appearing twice; the newest stays in front and the
  // oldest drop off beyond 20.
  recent.removeAll(path);
  recent.prepend(path);
  if (recent.size() > 20) recent.resize(20);
}
