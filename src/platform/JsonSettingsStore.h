#pragma once
// The settings store on disk: one JSON file, private to the user, rewritten atomically. Each entry
// is tagged with its kind so that values come back as they went in:
//   {"dragDEX": {"bool": true}, "n": {"int": "123"}, "ratio": {"float": "0.1"},
//    "name": {"string": "x"}, "hosts": {"list": ["a", "b"]}, "groups": {"data": "<base64>"}}
// Integers and floats are kept as texts: JSON numbers would round 64-bit integers and lose -0.
//
// Writing an entry its current value changes nothing. The changes of one turn of the event loop
// reach the disk together, in one save at the end of that turn; pending changes are also saved
// when the application is about to quit and when the store is destroyed. A save replaces the file
// whole (platform/SafeFile.h): one that fails, on a full disk say, leaves the old file as it was
// and its changes pending, to be tried again at the next change, after `retryDelay` and at quit.
//
// Nothing is written until the first change. A file that does not parse, or is larger than
// `maxFileBytes`, is moved aside (to "<name>.corrupt") before that first write, and entries this
// version cannot read are written back untouched, so a newer or hand-edited file is never silently
// destroyed. A store that may write removes, as it opens, the temporary files that saves cut short
// left beside the file.
//
// Copies of the app on other displays share the file. A save locks the file's folder, reads the
// file again and writes over it only the entries this store set or removed since its last save;
// the others stay as the file has them. Its own readings stay what it read, with its changes.

#include "platform/Clock.h"
#include "platform/SettingsStore.h"

#include <QJsonObject>
#include <QObject>
#include <QSet>

#include <memory>

class JsonSettingsStore final : public SettingsStore {
public:
  // A read-only store reads the file like any other and drops every write: nothing is ever
  // created or changed on disk.
  enum class Access { readWrite, readOnly };

  explicit JsonSettingsStore(QString path = defaultPath(), Access access = Access::readWrite,
                             Clock& clock = Clock::system());
  ~JsonSettingsStore() override;

  // $XDG_CONFIG_HOME/veltrax/settings.json
  static QString defaultPath();
  const QString& path() const { return filePath; }

  std::optional<SettingValue> object(const QString& key) const override;
  void set(const QString& key, const SettingValue& value) override;
  void remove(const QString& key) override;
  QStringList keys() const override;

  // Saves pending changes now instead of at the end of the turn.
  void flush();
  // How long after a failed save the next try comes, unless a change or the quit comes first.
  static constexpr Seconds retryDelay{30};
  // Far above what the app stores: a few dozen flags, pins and sets within what the import
  // accepts (lists of 2048 texts of 4 KB, 2 MB of sets) and observation records of some 7 KB
  // for each watched account. Reading a larger file would hold up the start for many seconds.
  static constexpr qint64 maxFileBytes = 64 * 1024 * 1024;

  // Whether the last save reached the disk. After a failed save the previous file is intact and
  // the store keeps the new values in memory, still pending.
  bool lastWriteSucceeded() const { return lastWriteOk; }
  // How many times the file has been saved.
  int saves() const { return saveCount; }

private:
  struct FileRead {
    bool exists = false;
    std::optional<QJsonObject> root;  // none when the file is unusable
    QString problem;
  };
  FileRead read() const;
  void load();
  void scheduleSave();
  bool moveCorruptFileAside();
  bool save();  // pending changes, if any; whether none are left
  bool write();

  QString filePath;
  Access access;
  Clock& clock;
  std::unique_ptr<QObject> saver;  // runs the deferred save; dropping it cancels one
  QSet<QString> touched;           // keys set or removed since the last save
  bool saveQueued = false;         // a save waits for the end of this turn
  bool savesOnQuit = false;
  TimerHandle retry;
  int saveCount = 0;
  QHash<QString, SettingValue> entries;
  QJsonObject unreadable;     // entries of a kind or shape this version cannot read, kept as found
  bool fileUnusable = false;  // the file exists but could not be read or parsed
  bool lastWriteOk = true;
};
