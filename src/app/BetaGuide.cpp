/*
 * Seeds the settings store from an older settings file and builds the addresses of three site
 * pages. prepare decides whether this run may import and loads the old file into a hash;
 * importPreferences then filters that hash key by key into the store. The marker is checked in
 * both, so importPreferences also runs at most once when called directly. A value of the wrong
 * type or over a limit is skipped silently, and since the marker is set regardless, it is not
 * tried again.
 */
#include "app/BetaGuide.h"

#include "model/GroupSet.h"
#include "platform/JsonSettingsStore.h"
#include "platform/Process.h"
#include "platform/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

// The product site's origin is a build setting.
#ifndef VELTRAX_SITE
#define VELTRAX_SITE "https://veltrax.app"
#endif

namespace BetaGuide {
namespace {

constexpr const char* bundleIdentifier = "app.veltrax.mac";
constexpr qsizetype maximumListEntries = 2048;
constexpr qsizetype maximumEntryBytes = 4096;
constexpr qsizetype maximumGroupBytes = 2'000'000;
constexpr qsizetype maximumSets = 1024;

bool acceptedList(const QStringList& list) {
  return list.size() <= maximumListEntries &&
         std::all_of(list.begin(), list.end(), [](const QString& s) { return utf8Size(s) <= maximumEntryBytes; });
}

bool acceptedGroups(const QByteArray& data) {
  // Checked before decoding, so oversized data is never parsed.
  if (data.size() > maximumGroupBytes) return false;
  const std::optional<QList<GroupSet>> sets = GroupSet::decode(data);
  if (!sets || sets->size() > maximumSets) return false;
  QSet<QUuid> ids;
  for (const GroupSet& s : *sets) ids.insert(s.id);
  // The set collapses repeated ids: three groups of which two share an id leave 2 against 3, and
  // the whole value is refused.
  return ids.size() == sets->size();
}

QUrl page(const char* path) {
  return QUrl(QStringLiteral(VELTRAX_SITE) + QLatin1String(path));
}

}  // namespace

QString formerPath() {
  QFileInfo current(JsonSettingsStore::defaultPath());
  // The result still contains the "..", which prepare cleans before opening the file.
  return current.dir().absoluteFilePath(QStringLiteral("../pinmoor/settings.json"));
}

void prepare(SettingsStore& store) {
  if (process::testing) return;
  if (QString::fromLatin1(process::bundleIdentifier) != QLatin1String(bundleIdentifier)) return;
  // A missing or false marker lets the import go on; a true one spares later runs from opening the
  // former file.
  if (store.rawBoolean(QString::fromLatin1(marker)) == true) return;
  // A missing file reads as an empty store; the former file is never changed.
  const JsonSettingsStore former(QDir::cleanPath(formerPath()), JsonSettingsStore::Access::readOnly);
  QHash<QString, SettingValue> old;
  for (const QString& key : former.keys())
    if (std::optional<SettingValue> value = former.object(key)) old.insert(key, *value);
  importPreferences(old, store);
}

void importPreferences(const QHash<QString, SettingValue>& old, SettingsStore& into) {
  const QString markerKey = QString::fromLatin1(marker);
  if (into.rawBoolean(markerKey) == true) return;
  // Any stored value counts as present, even false or an empty list, so a choice already made here
  // wins over the old one.
  auto absent = [&](const QString& key) { return !into.object(key).has_value(); };
  for (const char* name : {"edges", "dragDEX", "dexLeft", "youtubeLeft"}) {
    const QString key = QString::fromLatin1(name);
    auto it = old.constFind(key);
    if (it == old.constEnd() || !absent(key)) continue;
    if (const bool* value = std::get_if<bool>(&*it)) into.set(key, *value);
  }
  for (const char* name : {"pins", "widgetOrder", "hiddenWidgets"}) {
    const QString key = QString::fromLatin1(name);
    auto it = old.constFind(key);
    if (it == old.constEnd() || !absent(key)) continue;
    if (const QStringList* list = std::get_if<QStringList>(&*it); list && acceptedList(*list)) into.set(key, *list);
  }
  const QString groups = QStringLiteral("groups");
  if (auto it = old.constFind(groups); it != old.constEnd() && absent(groups))
    if (const QByteArray* data = std::get_if<QByteArray>(&*it); data && acceptedGroups(*data)) into.set(groups, *data);
  // Set last: a run that ends before this line imports again, and keys already copied are then
  // left alone.
  into.set(markerKey, true);
}

QUrl guide() {
  static const QUrl url = page("/help.html");
  return url;
}
QUrl privacy() {
  static const QUrl url = page("/privacy.html");
  return url;
}
QUrl terms() {
  static const QUrl url = page("/terms.html");
  return url;
}

}  // namespace BetaGuide
