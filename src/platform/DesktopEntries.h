#pragma once
// Installed applications as desktop entries: the index of the XDG "applications" folders and the
// lookup from a running window (its WM_CLASS and executable) to the entry it was started from.

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct DesktopEntry {
  QString id;    // desktop-file id: "vendor-tool.desktop" for applications/vendor/tool.desktop
  QString path;  // absolute path of the entry file
  QString name;  // Name, or the Name[xx] that best fits the locale
  QString startupWMClass;
  QString exec;              // the Exec value with string escapes resolved
  QString program;           // Exec's program word, unquoted; empty when Exec is missing or malformed
  QString icon;              // an icon-theme name or an absolute file path
  QString workingDirectory;  // Path
  bool terminal = false;
  bool noDisplay = false;
  bool hidden = false;

  bool operator==(const DesktopEntry&) const = default;
};

class DesktopEntries {
public:
  // `dataDirs` in precedence order; an id found in an earlier folder masks the same id later.
  // `locale` is a POSIX locale name ("de_AT.UTF-8@euro") that picks the localized Name.
  explicit DesktopEntries(QStringList dataDirs = defaultDataDirs(), QString locale = messagesLocale());

  // XDG_DATA_HOME, then XDG_DATA_DIRS (default /usr/local/share:/usr/share).
  static QStringList defaultDataDirs();
  // LC_ALL, else LC_MESSAGES, else LANG; empty for C and POSIX.
  static QString messagesLocale();

  // One entry file; nullopt for anything that is not an application entry with a name.
  static std::optional<DesktopEntry> parse(const QString& path, const QString& id, const QString& locale);
  // The program word of an Exec value (string escapes already resolved), by the desktop-entry
  // quoting rules; an `env` prefix (its options and NAME=value settings) is looked through.
  // nullopt when malformed, or when env would start nothing.
  static std::optional<QString> execProgram(const QString& exec);
  // The command that launches the entry with no files: Exec split by the desktop-entry quoting
  // rules, with the file and URL field codes dropped, %i, %c and %k filled in and "%%" a percent
  // sign. nullopt when Exec is missing or malformed.
  static std::optional<QStringList> launchCommand(const DesktopEntry& entry);
  // The resolved path of /proc/<pid>/exe; empty when the process is gone or not ours to read.
  static QString executableOfProcess(qint64 pid);

  // The index is read on first use and kept; this reads the folders again now.
  void rebuild();
  // Reads everything a lookup may need now, so that later lookups only read and the object can
  // be handed to another thread.
  void prepare() const;

  // Every entry, NoDisplay and Hidden ones too, in precedence order.
  const std::vector<DesktopEntry>& all() const;
  // The entries a listing shows: neither NoDisplay nor Hidden.
  std::vector<DesktopEntry> listed() const;
  std::optional<DesktopEntry> byID(const QString& id) const;

  // First StartupWMClass equal to `wmClass`, then an id equal to `wmClass` or `wmInstance`
  // (both without letter case), then an entry whose program resolves to `executable`.
  std::optional<DesktopEntry> match(const QString& wmClass, const QString& wmInstance, const QString& executable) const;

private:
  void reindex() const;
  void ensureIndex() const;
  void ensureExecutableIndex() const;

  QStringList dataDirs;
  QString locale;

  mutable bool indexed = false;
  mutable bool executablesIndexed = false;
  mutable std::vector<DesktopEntry> entries;
  mutable QHash<QString, qsizetype> byIDKey;       // id as written
  mutable QHash<QString, qsizetype> byWMClassKey;  // case-folded StartupWMClass
  mutable QHash<QString, qsizetype> byStemKey;     // case-folded id without ".desktop"
  mutable QHash<QString, qsizetype> byExecutable;  // canonical program path
};
