#include "platform/SettingsStore.h"

#include <charconv>

namespace {
bool textIsOn(const QString& text) {
  const QString t = text.trimmed().toLower();
  if (t == u"true" || t == u"yes") return true;
  const QByteArray utf8 = t.toUtf8();
  long long n = 0;
  auto [end, ec] = std::from_chars(utf8.constData(), utf8.constData() + utf8.size(), n);
  return ec == std::errc() && end == utf8.constData() + utf8.size() && n != 0;
}
}  // namespace

bool SettingsStore::boolean(const QString& key) const {
  auto v = object(key);
  if (!v) return false;
  if (auto* b = std::get_if<bool>(&*v)) return *b;
  if (auto* i = std::get_if<qint64>(&*v)) return *i != 0;
  if (auto* d = std::get_if<double>(&*v)) return *d != 0.0;
  if (auto* s = std::get_if<QString>(&*v)) return textIsOn(*s);
  return false;
}

namespace {
// The entry only when it holds a value of kind T.
template <class T>
std::optional<T> entryOf(const SettingsStore& store, const QString& key) {
  auto v = store.object(key);
  if (v)
    if (auto* value = std::get_if<T>(&*v)) return *value;
  return std::nullopt;
}
}  // namespace

std::optional<bool> SettingsStore::rawBoolean(const QString& key) const { return entryOf<bool>(*this, key); }
std::optional<QStringList> SettingsStore::stringList(const QString& key) const {
  return entryOf<QStringList>(*this, key);
}
std::optional<QByteArray> SettingsStore::data(const QString& key) const { return entryOf<QByteArray>(*this, key); }
std::optional<QString> SettingsStore::string(const QString& key) const { return entryOf<QString>(*this, key); }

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
  ++writes;
  entries.remove(key);
}

QStringList MemorySettingsStore::keys() const { return entries.keys(); }
