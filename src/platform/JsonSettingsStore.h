#pragma once
// The settings store on disk: one JSON file, private to the user, rewritten atomically on every
// change. Each entry is tagged with its kind so that values come back as they went in:
//   {"dragDEX": {"bool": true}, "n": {"int": "123"}, "ratio": {"float": "0.1"},
//    "name": {"string": "x"}, "hosts": {"list": ["a", "b"]}, "groups": {"data": "<base64>"}}
// Integers and floats are kept as texts: JSON numbers would round 64-bit integers and lose -0.
//
// Nothing is written until the first change. A file that does not parse is moved aside (to
// "<name>.corrupt") before that first write, and entries this version cannot read are written back
// untouched, so a newer or hand-edited file is never silently destroyed.

#include <QJsonObject>

#include "platform/SettingsStore.h"

class JsonSettingsStore final : public SettingsStore {
 public:
  explicit JsonSettingsStore(QString path = defaultPath());

  // $XDG_CONFIG_HOME/veltrax/settings.json
  static QString defaultPath();
  const QString& path() const { return filePath; }

  std::optional<SettingValue> object(const QString& key) const override;
  void set(const QString& key, const SettingValue& value) override;
  void remove(const QString& key) override;
  QStringList keys() const override;

  // Whether the last write reached the disk. After a failed write the previous file is intact and
  // the store keeps the new values in memory; the next change tries again.
  bool lastWriteSucceeded() const { return lastWriteOk; }

 private:
  void load();
  bool moveCorruptFileAside();
  void write();

  QString filePath;
  QHash<QString, SettingValue> entries;
  QJsonObject unreadable;     // entries of a kind or shape this version cannot read, kept as found
  bool fileUnusable = false;  // the file exists but could not be read or parsed
  bool lastWriteOk = true;
};
