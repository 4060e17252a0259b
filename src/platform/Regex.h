#pragma once
// The app's one regular-expression engine: ICU's, in ICU's dialect (Unicode \s and \w, \uhhhh
// escapes), over UTF-16 text.
//
// Build each pattern once, as a namespace-scope constant or a function-local static; it compiles
// on first use and every later call reuses the compiled form. A pattern that fails to compile
// makes the object invalid, and an invalid object refuses everything: matches and contains give
// false, firstMatch gives none, allMatches gives nothing, replaceAll gives the text back. A guard
// built on it therefore fails closed. A match that runs past the engine's work limit (runaway
// backtracking) is refused the same way.
//
// Every Regex alive registers itself, so that one test can compile every pattern the app defines.
// Patterns at namespace scope register at start-up; a function-local one once its function ran.

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringView>
#include <memory>
#include <mutex>
#include <optional>

struct RegexProgram;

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

  explicit Regex(const QString& pattern, Flags flags = {});
  explicit Regex(QStringView pattern, Flags flags = {}) : Regex(pattern.toString(), flags) {}
  ~Regex();
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  const QString& pattern() const { return source; }
  Flags flags() const { return options; }
  bool valid() const;
  // Why the pattern did not compile, with the offset; empty when it did.
  QString error() const;

  // Whether the whole text matches.
  bool matches(QStringView text) const;
  // Whether some part of the text matches.
  bool contains(QStringView text) const;
  // The first match that starts at or after `from`.
  std::optional<RegexMatch> firstMatch(QStringView text, qsizetype from = 0) const;
  QList<RegexMatch> allMatches(QStringView text) const;
  // Replaces every match; in `replacement`, $n and ${name} insert a group and \ escapes the next
  // character. A replacement naming a group the pattern lacks leaves the text unchanged.
  QString replaceAll(QStringView text, QStringView replacement) const;

  // Every Regex alive, in order of construction.
  static QList<const Regex*> registered();

 private:
  const RegexProgram& program() const;

  QString source;
  Flags options;
  mutable std::once_flag compileOnce;
  mutable std::shared_ptr<const RegexProgram> compiled;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Regex::Flags)
