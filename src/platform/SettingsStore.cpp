/*
 * The typed readings share one template over the virtual `object`, so a store supplies raw entries
 * and the kind check stays in one place. The in-memory store keeps its entries in a hash.
 */
#include "platform/SettingsStore.h"

namespace {
// The entry only when it holds a value of kind T.
template <class T>
std::optional<T> entryOf(const SettingsStore& store, const QString& key) {
  // No conversion between kinds: a qint64 1 read as a boolean counts as missing, so `boolean`
  // gives false.
  auto v = store.object(key);
  if (v)
    if (auto* value = std::get_if<T>(&*v)) return *value;
  return std::nullopt;
}
}  // namespace

bool SettingsStore::boolean(const QString& key) const {
  return rawBoolean(key).value_or(false);
}
std::optional<bool> SettingsStore::rawBoolean(const QString& key) const {
  return entryOf<bool>(*this, key);
}
std::optional<QStringList> SettingsStore::stringList(const QString& key) const {
  return entryOf<QStringList>(*this, key);
}
std::optional<QByteArray> SettingsStore::data(const QString& key) const {
  return entryOf<QByteArray>(*this, key);
}
std::optional<QString> SettingsStore::string(const QString& key) const {
  return entryOf<QString>(*this, key);
}

std::optional<SettingValue> MemorySettingsStore::object(const QString& key) const {
  auto it = entries.constFind(key);
  if (it == entries.constEnd()) return std::nullopt;
  return *it;
}

void MemorySettingsStore::set(const QString& key, const SettingValue& value) {
  ++writes;
  entries.insert(key, value);
}

void MemorySettingsStore::remove(const QString& key) {
  // Counts the call even when `key` has no entry.
  ++writes;
  entries.remove(key);
}

// The hash keeps no order, so the keys come in an arbitrary one.
QStringList MemorySettingsStore::keys() const {
  return entries.keys();
}
