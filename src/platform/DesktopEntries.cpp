#include "platform/DesktopEntries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>

namespace {

constexpr qint64 maximumEntrySize = 1 << 20;  // entries are small; anything larger is not one

// The general escapes of string values. Unknown escapes stay as written: Exec's own quoting
// rules give them their meaning later.
QString unescapeString(QStringView value) {
  QString out;
  out.reserve(value.size());
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value[i];
    if (c != u'\\' || i + 1 == value.size()) {
      out += c;
      continue;
    }
    const QChar next = value[++i];
    switch (next.unicode()) {
      case 's':
        out += u' ';
        break;
      case 'n':
        out += u'\n';
        break;
      case 't':
        out += u'\t';
        break;
      case 'r':
        out += u'\r';
        break;
      case '\\':
        out += u'\\';
        break;
      default:
        out += c;
        out += next;
    }
  }
  return out;
}

bool isTrue(const QString& value) {
  return value == u"true" || value == u"1";
}

// The Name[xx] keys that fit a locale, best first: lang_COUNTRY@MODIFIER, lang_COUNTRY,
// lang@MODIFIER, lang.
QStringList localeKeys(const QString& locale) {
  QString rest = locale;
  QString modifier;
  if (qsizetype at = rest.indexOf(u'@'); at >= 0) {
    modifier = rest.mid(at + 1);
    rest.truncate(at);
  }
  if (qsizetype dot = rest.indexOf(u'.'); dot >= 0) rest.truncate(dot);
  QString lang = rest;
  QString country;
  if (qsizetype underscore = rest.indexOf(u'_'); underscore >= 0) {
    lang = rest.left(underscore);
    country = rest.mid(underscore + 1);
  }
  QStringList keys;
  if (lang.isEmpty()) return keys;
  if (!country.isEmpty() && !modifier.isEmpty()) keys << lang + u'_' + country + u'@' + modifier;
  if (!country.isEmpty()) keys << lang + u'_' + country;
  if (!modifier.isEmpty()) keys << lang + u'@' + modifier;
  keys << lang;
  return keys;
}

// Exec split into arguments; nullopt when a quote is left open.
std::optional<QStringList> splitExec(const QString& exec) {
  QStringList args;
  QString current;
  bool inArgument = false;
  bool quoted = false;
  for (qsizetype i = 0; i < exec.size(); ++i) {
    const QChar c = exec[i];
    if (quoted) {
      if (c == u'"') {
        quoted = false;
      } else if (c == u'\\' && i + 1 < exec.size() && QStringView(u"\"`$\\").contains(exec[i + 1])) {
        current += exec[++i];
      } else {
        current += c;
      }
      continue;
    }
    if (c == u' ' || c == u'\t' || c == u'\n') {
      if (inArgument) args << std::exchange(current, {});
      inArgument = false;
      continue;
    }
    inArgument = true;
    if (c == u'"') {
      quoted = true;
    } else if (c == u'\\' && i + 1 < exec.size()) {
      current += exec[++i];
    } else {
      current += c;
    }
  }
  if (quoted) return std::nullopt;
  if (inArgument) args << current;
  return args;
}

// "%%" is a percent sign; every other field code stands for launch arguments, not the program.
QString withoutFieldCodes(const QString& word) {
  QString out;
  for (qsizetype i = 0; i < word.size(); ++i) {
    if (word[i] != u'%') {
      out += word[i];
    } else if (i + 1 < word.size()) {
      if (word[++i] == u'%') out += u'%';
    }
  }
  return out;
}

// The words `env -S` makes of its string, as GNU env splits it: blanks separate, quotes and
// backslash escapes as env reads them, ${NAME} from the environment the entry starts in (ours),
// and '#' at the start of a word ends the string. nullopt for what env refuses.
std::optional<QStringList> splitEnvString(const QString& s) {
  QStringList words;
  QString word;
  bool inWord = false;
  enum class Quote { none, single, twin } quote = Quote::none;
  const auto expand = [&](qsizetype& i) {
    // Only ${NAME} is expanded; a bare '$' is refused.
    if (i + 1 >= s.size() || s[i + 1] != u'{') return false;
    const qsizetype close = s.indexOf(u'}', i + 2);
    if (close < 0) return false;
    const QString name = s.sliced(i + 2, close - i - 2);
    if (name.isEmpty() || name[0].isDigit()) return false;
    for (QChar c : name)
      if (!(c.unicode() < 128 && (c.isLetterOrNumber() || c == u'_'))) return false;
    word += qEnvironmentVariable(name.toLatin1().constData());
    i = close;
    return true;
  };
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (quote == Quote::single) {
      if (c == u'\'')
        quote = Quote::none;
      else if (c == u'\\' && i + 1 < s.size() && (s[i + 1] == u'\\' || s[i + 1] == u'\''))
        word += s[++i];
      else
        word += c;
      continue;
    }
    if (c == u'\\') {
      if (++i == s.size()) return std::nullopt;
      inWord = true;
      switch (s[i].unicode()) {
        case '"':
        case '\'':
        case '\\':
        case '$':
        case '#':
          word += s[i];
          break;
        case 'f':
          word += u'\f';
          break;
        case 'n':
          word += u'\n';
          break;
        case 'r':
          word += u'\r';
          break;
        case 't':
          word += u'\t';
          break;
        case 'v':
          word += u'\v';
          break;
        case '_':
          if (quote == Quote::twin) {
            word += u' ';
          } else {
            words << std::exchange(word, {});
            inWord = false;
          }
          break;
        case 'c':
          if (quote == Quote::twin) return std::nullopt;
          words << word;
          return words;
        default:
          return std::nullopt;
      }
      continue;
    }
    if (quote == Quote::twin) {
      if (c == u'"')
        quote = Quote::none;
      else if (c != u'$')
        word += c;
      else if (!expand(i))
        return std::nullopt;
      continue;
    }
    if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r') {
      if (inWord) words << std::exchange(word, {});
      inWord = false;
      continue;
    }
    if (c == u'#' && !inWord) break;
    inWord = true;
    if (c == u'\'')
      quote = Quote::single;
    else if (c == u'"')
      quote = Quote::twin;
    else if (c != u'$')
      word += c;
    else if (!expand(i))
      return std::nullopt;
  }
  if (quote != Quote::none) return std::nullopt;
  if (inWord) words << word;
  return words;
}

// The command `env` runs, given its arguments: GNU env's options with their values, an
// obsolete lone "-", then the NAME=value settings. nullopt when env would refuse them or no
// command follows.
std::optional<QStringList> envCommand(QStringList args) {
  enum class Value { none, required, optional };
  struct LongOption {
    QStringView name;
    Value value;
    bool runsNothing = false;  // answers itself and starts no command
  };
  static constexpr LongOption longOptions[] = {
      {u"ignore-environment", Value::none},
      {u"null", Value::none},
      {u"unset", Value::required},
      {u"chdir", Value::required},
      {u"split-string", Value::required},
      {u"block-signal", Value::optional},
      {u"default-signal", Value::optional},
      {u"ignore-signal", Value::optional},
      {u"list-signal-handling", Value::none},
      {u"debug", Value::none},
      {u"help", Value::none, true},
      {u"version", Value::none, true},
  };
  qsizetype i = 0;
  // -S's words take its place, and the options go on from their start. A ${NAME} may bring
  // another -S, so their number is bounded.
  int splits = 0;
  const auto split = [&args, &i, &splits](const QString& text) {
    if (++splits > 8) return false;
    const std::optional<QStringList> words = splitEnvString(text);
    if (!words) return false;
    for (qsizetype k = words->size(); k-- > 0;) args.insert(i, words->at(k));
    return true;
  };
  while (i < args.size()) {
    const QString arg = args[i];
    if (arg == u"--") {
      ++i;
      break;
    }
    if (!arg.startsWith(u'-') || arg == u"-") break;
    ++i;
    if (arg.startsWith(u"--")) {
      const qsizetype equals = arg.indexOf(u'=');
      const QStringView name = QStringView(arg).sliced(2, (equals < 0 ? arg.size() : equals) - 2);
      // A long option may be cut short to any prefix that names one option only.
      const LongOption* option = nullptr;
      int prefixed = 0;
      for (const LongOption& o : longOptions) {
        if (o.name == name) {
          option = &o;
          prefixed = 1;
          break;
        }
        if (o.name.startsWith(name)) {
          option = &o;
          ++prefixed;
        }
      }
      if (name.isEmpty() || prefixed != 1 || option->runsNothing) return std::nullopt;
      if (option->value == Value::none && equals >= 0) return std::nullopt;
      if (option->value != Value::required) continue;
      QString value;
      if (equals >= 0)
        value = arg.sliced(equals + 1);
      else if (i < args.size())
        value = args[i++];
      else
        return std::nullopt;
      if (option->name == u"split-string" && !split(value)) return std::nullopt;
      continue;
    }
    for (qsizetype j = 1; j < arg.size(); ++j) {
      const QChar letter = arg[j];
      if (letter == u'i' || letter == u'0' || letter == u'v') continue;
      if (letter != u'u' && letter != u'C' && letter != u'S') return std::nullopt;
      // The rest of the word is the value, else the next argument.
      QString value;
      if (j + 1 < arg.size())
        value = arg.sliced(j + 1);
      else if (i < args.size())
        value = args[i++];
      else
        return std::nullopt;
      if (letter == u'S' && !split(value)) return std::nullopt;
      break;
    }
  }
  if (i < args.size() && args[i] == u"-") ++i;
  while (i < args.size() && args[i].contains(u'=')) ++i;
  if (i == args.size()) return std::nullopt;
  return args.sliced(i);
}

QString caseKey(const QString& s) {
  return s.toCaseFolded();
}

void insertFirst(QHash<QString, qsizetype>& index, const QString& key, qsizetype value) {
  if (!index.contains(key)) index.insert(key, value);
}

}  // namespace

DesktopEntries::DesktopEntries(QStringList dirs, QString locale)
    : dataDirs(std::move(dirs)), locale(std::move(locale)) {}

QStringList DesktopEntries::defaultDataDirs() {
  QStringList dirs;
  auto add = [&dirs](const QString& dir) {
    // Relative entries are invalid in these variables and are ignored.
    if (QDir::isAbsolutePath(dir) && !dirs.contains(QDir::cleanPath(dir))) dirs << QDir::cleanPath(dir);
  };
  QString home = qEnvironmentVariable("XDG_DATA_HOME");
  if (home.isEmpty()) home = QDir::homePath() + QStringLiteral("/.local/share");
  add(home);
  QString system = qEnvironmentVariable("XDG_DATA_DIRS");
  if (system.isEmpty()) system = QStringLiteral("/usr/local/share:/usr/share");
  for (const QString& dir : system.split(u':', Qt::SkipEmptyParts)) add(dir);
  return dirs;
}

QString DesktopEntries::messagesLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    QString value = qEnvironmentVariable(name);
    if (value.isEmpty()) continue;
    if (value == u"C" || value == u"POSIX" || value.startsWith(u"C.")) return {};
    return value;
  }
  return {};
}

std::optional<DesktopEntry> DesktopEntries::parse(const QString& path, const QString& id, const QString& locale) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.read(maximumEntrySize + 1);
  if (bytes.size() > maximumEntrySize) return std::nullopt;
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString text = decoder(bytes);
  if (decoder.hasError()) return std::nullopt;

  const QStringList wantedLocales = localeKeys(locale);
  qsizetype nameRank = wantedLocales.size() + 1;  // rank of the Name kept so far; lower is better
  QHash<QString, QString> values;
  bool inGroup = false;
  bool sawGroup = false;

  for (QStringView rawLine : QStringView(text).split(u'\n')) {
    const QStringView line = rawLine.trimmed();
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    if (line.startsWith(u'[') && line.endsWith(u']')) {
      if (inGroup) break;  // only the first [Desktop Entry] group counts
      inGroup = line.sliced(1, line.size() - 2) == u"Desktop Entry";
      sawGroup = sawGroup || inGroup;
      continue;
    }
    if (!inGroup) continue;
    const qsizetype equals = line.indexOf(u'=');
    if (equals <= 0) continue;  // not a key line: skip it rather than lose the entry
    const QStringView key = line.first(equals).trimmed();
    const QStringView value = line.sliced(equals + 1).trimmed();

    if (key.startsWith(u"Name[") && key.endsWith(u']')) {
      const qsizetype rank = wantedLocales.indexOf(key.sliced(5, key.size() - 6).toString());
      if (rank >= 0 && rank < nameRank) {
        nameRank = rank;
        values.insert(QStringLiteral("Name"), unescapeString(value));
      }
      continue;
    }
    if (key == u"Name") {
      if (nameRank > wantedLocales.size()) {
        nameRank = wantedLocales.size();
        values.insert(QStringLiteral("Name"), unescapeString(value));
      }
      continue;
    }
    const QString keyText = key.toString();
    if (!values.contains(keyText)) values.insert(keyText, unescapeString(value));
  }

  if (!sawGroup || values.value(QStringLiteral("Type")) != u"Application") return std::nullopt;
  DesktopEntry entry;
  entry.name = values.value(QStringLiteral("Name"));
  if (entry.name.isEmpty()) return std::nullopt;
  entry.id = id;
  entry.path = QFileInfo(path).absoluteFilePath();
  entry.startupWMClass = values.value(QStringLiteral("StartupWMClass"));
  entry.exec = values.value(QStringLiteral("Exec"));
  entry.program = execProgram(entry.exec).value_or(QString());
  entry.icon = values.value(QStringLiteral("Icon"));
  entry.workingDirectory = values.value(QStringLiteral("Path"));
  entry.terminal = isTrue(values.value(QStringLiteral("Terminal")));
  entry.noDisplay = isTrue(values.value(QStringLiteral("NoDisplay")));
  entry.hidden = isTrue(values.value(QStringLiteral("Hidden")));
  return entry;
}

std::optional<QString> DesktopEntries::execProgram(const QString& exec) {
  std::optional<QStringList> args = splitExec(exec);
  if (!args || args->isEmpty()) return std::nullopt;
  QString program = withoutFieldCodes(args->first());
  // env may run env again.
  for (int passes = 0; QFileInfo(program).fileName() == u"env"; ++passes) {
    if (passes == 8) return std::nullopt;
    args = envCommand(args->sliced(1));
    if (!args) return std::nullopt;
    program = withoutFieldCodes(args->first());
  }
  if (program.isEmpty()) return std::nullopt;
  return program;
}

std::optional<QStringList> DesktopEntries::launchCommand(const DesktopEntry& entry) {
  const std::optional<QStringList> args = splitExec(entry.exec);
  if (!args || args->isEmpty()) return std::nullopt;
  QStringList command;
  for (const QString& arg : *args) {
    // Codes that stand alone expand to whole arguments, or to none.
    if (arg == u"%i") {
      if (!entry.icon.isEmpty()) command << QStringLiteral("--icon") << entry.icon;
      continue;
    }
    if (arg.size() == 2 && arg[0] == u'%' && QStringView(u"fFuUdDnNvm").contains(arg[1])) continue;
    QString out;
    for (qsizetype i = 0; i < arg.size(); ++i) {
      if (arg[i] != u'%' || i + 1 == arg.size()) {
        out += arg[i];
        continue;
      }
      switch (arg[++i].unicode()) {
        case '%':
          out += u'%';
          break;
        case 'c':
          out += entry.name;
          break;
        case 'k':
          out += entry.path;
          break;
        default:
          break;  // a file, URL or unknown code inside a word expands to nothing here
      }
    }
    command << out;
  }
  if (command.isEmpty() || command.first().isEmpty()) return std::nullopt;
  return command;
}

QString DesktopEntries::executableOfProcess(qint64 pid) {
  if (pid <= 0) return {};
  QString target = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
  // The kernel marks a program replaced on disk since it started.
  if (target.endsWith(u" (deleted)")) target.chop(10);
  return target;
}

void DesktopEntries::rebuild() {
  reindex();
}

void DesktopEntries::prepare() const {
  ensureExecutableIndex();
}

void DesktopEntries::reindex() const {
  entries.clear();
  byIDKey.clear();
  byWMClassKey.clear();
  byStemKey.clear();
  byExecutable.clear();
  executablesIndexed = false;

  QSet<QString> seen;
  for (const QString& dataDir : dataDirs) {
    const QDir applications(dataDir + QStringLiteral("/applications"));
    if (!applications.exists()) continue;
    QStringList relativePaths;
    // The suffix is tested here rather than by a name filter, which would compile a regular
    // expression, and load its engine, in every process at start.
    QDirIterator it(applications.path(), QDir::Files, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext())
      if (const QString path = it.next(); path.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive))
        relativePaths << applications.relativeFilePath(path);
    std::sort(relativePaths.begin(), relativePaths.end());

    for (const QString& relative : relativePaths) {
      QString id = relative;
      id.replace(u'/', u'-');
      // The first file with an id is the one used, even when it turns out unusable.
      if (seen.contains(id)) continue;
      seen.insert(id);
      std::optional<DesktopEntry> entry = parse(applications.filePath(relative), id, locale);
      if (!entry) continue;
      const qsizetype index = qsizetype(entries.size());
      byIDKey.insert(entry->id, index);
      // Earlier entries win every key they share with later ones.
      if (!entry->startupWMClass.isEmpty()) insertFirst(byWMClassKey, caseKey(entry->startupWMClass), index);
      insertFirst(byStemKey, caseKey(entry->id.chopped(8)), index);  // without ".desktop"
      entries.push_back(std::move(*entry));
    }
  }
  indexed = true;
}

void DesktopEntries::ensureIndex() const {
  if (!indexed) reindex();
}

void DesktopEntries::ensureExecutableIndex() const {
  ensureIndex();
  if (executablesIndexed) return;
  for (qsizetype i = 0; i < qsizetype(entries.size()); ++i) {
    const QString& program = entries[size_t(i)].program;
    if (program.isEmpty()) continue;
    QString path;
    if (QDir::isAbsolutePath(program)) {
      path = program;
    } else if (!program.contains(u'/')) {
      path = QStandardPaths::findExecutable(program);
    }
    const QString canonical = path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty()) insertFirst(byExecutable, canonical, i);
  }
  executablesIndexed = true;
}

const std::vector<DesktopEntry>& DesktopEntries::all() const {
  ensureIndex();
  return entries;
}

std::vector<DesktopEntry> DesktopEntries::listed() const {
  ensureIndex();
  std::vector<DesktopEntry> shown;
  std::copy_if(entries.begin(), entries.end(), std::back_inserter(shown),
               [](const DesktopEntry& e) { return !e.noDisplay && !e.hidden; });
  return shown;
}

std::optional<DesktopEntry> DesktopEntries::byID(const QString& id) const {
  ensureIndex();
  auto it = byIDKey.constFind(id);
  if (it == byIDKey.constEnd()) return std::nullopt;
  return entries[size_t(*it)];
}

std::optional<DesktopEntry> DesktopEntries::match(const QString& wmClass, const QString& wmInstance,
                                                  const QString& executable) const {
  ensureIndex();
  auto found = [this](const QHash<QString, qsizetype>& index, const QString& key) -> std::optional<DesktopEntry> {
    if (key.isEmpty()) return std::nullopt;
    auto it = index.constFind(key);
    if (it == index.constEnd()) return std::nullopt;
    return entries[size_t(*it)];
  };
  if (auto entry = found(byWMClassKey, caseKey(wmClass))) return entry;
  if (auto entry = found(byStemKey, caseKey(wmClass))) return entry;
  if (auto entry = found(byStemKey, caseKey(wmInstance))) return entry;
  if (executable.isEmpty()) return std::nullopt;
  ensureExecutableIndex();
  QString canonical = QFileInfo(executable).canonicalFilePath();
  if (canonical.isEmpty()) canonical = QDir::cleanPath(executable);
  return found(byExecutable, canonical);
}
