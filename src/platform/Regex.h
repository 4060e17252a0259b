#pragma once
// The app's one regular-expression engine: ICU's, in ICU's dialect (Unicode \s and \w, \uhhhh
// escapes), over UTF-16 text.
//
// Define each pattern once, as a constant at namespace scope (or a static class member) in the file
// that uses it; it compiles on first use and every later call reuses the compiled form.
//
// A guard asks `matches` (the whole text) or `contains` (some part), whose result tells a match,
// no match and "could not run" apart: the pattern did not compile, or the match ran past the
// engine's work limit (runaway backtracking). It reads that result through `allows` (a pattern
// that lets text through) or `denies` (one that refuses it); both refuse the text when the pattern
// could not run. The extracting calls treat "could not run" as no match, so nothing is extracted
// (firstMatch gives none, allMatches nothing); replaceAll gives none.
//
// Every Regex alive registers itself with the place it is defined, so that one test can compile
// every pattern the app defines; patterns at namespace scope register at start-up.

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <mutex>
#include <optional>
#include <source_location>

struct RegexProgram;

enum class RegexResult { matched, noMatch, couldNotRun };

// For a pattern that lets text through: only a match lets it through.
inline bool allows(RegexResult result) {
  return result == RegexResult::matched;
}
// For a pattern that refuses text: a match refuses it, and so does a pattern that could not run.
inline bool denies(RegexResult result) {
  return result != RegexResult::noMatch;
}

// One match. Positions are in UTF-16 units of the searched text.
class RegexMatch {
public:
  // -1 when the group took no part in the match (or does not exist).
  qsizetype start(int group = 0) const;
  qsizetype end(int group = 0) const;
  qsizetype length(int group = 0) const;
  // A null text when the group took no part in the match (or does not exist).
  QString captured(int group = 0) const;
  QString captured(QStringView name) const;
  // The pattern's capture groups, not counting group 0, the whole match.
  int groupCount() const { return int(groups.size()) - 1; }

private:
  friend struct RegexMatchBuilder;
  struct Group {
    qsizetype start = -1, end = -1;
    QString text;
  };
  QList<Group> groups;
  std::shared_ptr<const RegexProgram> program;  // for group names
};

class Regex {
public:
  enum Flag {
    CaseInsensitive = 0x1,
    Multiline = 0x2,  // ^ and $ also match at line ends
    DotAll = 0x4,     // . also matches line ends
    Extended = 0x8,   // white space and #-comments in the pattern are ignored
  };
  Q_DECLARE_FLAGS(Flags, Flag)

  explicit Regex(const QString& pattern, Flags flags = {},
                 std::source_location where = std::source_location::current());
  explicit Regex(QStringView pattern, Flags flags = {}, std::source_location where = std::source_location::current())
      : Regex(pattern.toString(), flags, where) {}
  ~Regex();
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  const QString& pattern() const { return source; }
  Flags flags() const { return options; }
  // Where the pattern is defined in the app's sources.
  const std::source_location& definedAt() const { return where; }
  bool valid() const;
  // Why the pattern did not compile, with the offset; empty when it did.
  QString error() const;

  // Whether the whole text matches.
  RegexResult matches(QStringView text) const;
  // Whether some part of the text matches.
  RegexResult contains(QStringView text) const;
  // The first match that starts at or after `from`.
  std::optional<RegexMatch> firstMatch(QStringView text, qsizetype from = 0) const;
  QList<RegexMatch> allMatches(QStringView text) const;
  // Replaces every match; in `replacement`, $n and ${name} insert a group and \ escapes the next
  // character. None when the pattern could not run or the replacement names a group it lacks.
  std::optional<QString> replaceAll(QStringView text, QStringView replacement) const;

  // Every Regex alive, in order of construction.
  static QList<const Regex*> registered();

private:
  const RegexProgram& program() const;

  QString source;
  Flags options;
  std::source_location where;
  mutable std::once_flag compileOnce;
  mutable std::shared_ptr<const RegexProgram> compiled;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Regex::Flags)
