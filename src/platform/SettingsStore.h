#pragma once
// The app's typed settings store. Values keep their kind; a missing entry is distinct from
// false or empty. Every reading below treats an entry of another kind as missing.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

using SettingValue = std::variant<bool, qint64, double, QString, QStringList, QByteArray>;

class SettingsStore {
public:
  virtual ~SettingsStore() = default;

  virtual std::optional<SettingValue> object(const QString& key) const = 0;
  virtual void set(const QString& key, const SettingValue& value) = 0;
  virtual void remove(const QString& key) = 0;
  virtual QStringList keys() const = 0;

  // Boolean reading: the entry when it holds a boolean, otherwise off.
  bool boolean(const QString& key) const;
  // The entry only when it holds a boolean.
  std::optional<bool> rawBoolean(const QString& key) const;
  // The entry only when it is a list of texts.
  std::optional<QStringList> stringList(const QString& key) const;
  // The entry only when it holds data.
  std::optional<QByteArray> data(const QString& key) const;
  std::optional<QString> string(const QString& key) const;
};

// A store that lives in memory only, for tests.
class MemorySettingsStore final : public SettingsStore {
public:
  std::optional<SettingValue> object(const QString& key) const override;
  void set(const QString& key, const SettingValue& value) override;
  void remove(const QString& key) override;
  QStringList keys() const override;

  int writes = 0;  // set and remove calls, for tests that check nothing was written

private:
  QHash<QString, SettingValue> entries;
};
