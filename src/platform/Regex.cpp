#include "platform/Regex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include <limits>

struct RegexProgram {
  std::unique_ptr<icu::RegexPattern> pattern;  // null when the pattern did not compile
  QString error;
};

namespace {

// In the engine's steps of 10,000 saved states, for one call: a runaway match gives up after
// about 3 ms of the main thread, while an address search through a 64,000-byte paste needs 5.
constexpr int32_t kWorkLimit = 16;

struct Registry {
  std::mutex mutex;
  QList<const Regex*> all;
};

// Function-local so that a Regex constant in any translation unit finds it built.
Registry& registry() {
  static Registry value;
  return value;
}

bool fitsIcu(QStringView text) {
  return text.size() <= std::numeric_limits<int32_t>::max();
}

// ICU reads the caller's buffer in place; the alias must outlive every matcher over it.
icu::UnicodeString alias(QStringView text) {
  return icu::UnicodeString(false, text.utf16(), int32_t(text.size()));
}

QString toQString(const icu::UnicodeString& text) {
  return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

std::unique_ptr<icu::RegexMatcher> matcherFor(const RegexProgram& program, const icu::UnicodeString& input) {
  if (!program.pattern) return nullptr;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> m(program.pattern->matcher(input, status));
  if (U_FAILURE(status)) return nullptr;
  m->setTimeLimit(kWorkLimit, status);
  return U_SUCCESS(status) ? std::move(m) : nullptr;
}

RegexResult resultOf(bool found, UErrorCode status) {
  if (U_FAILURE(status)) return RegexResult::couldNotRun;
  return found ? RegexResult::matched : RegexResult::noMatch;
}

}  // namespace

// The current match of a matcher, with its groups.
struct RegexMatchBuilder {
  static RegexMatch current(icu::RegexMatcher& m, QStringView text, std::shared_ptr<const RegexProgram> program,
                            UErrorCode& status) {
    RegexMatch match;
    match.program = std::move(program);
    for (int i = 0; i <= m.groupCount(); ++i) {
      RegexMatch::Group g;
      const int32_t start = m.start(i, status);
      const int32_t end = m.end(i, status);
      if (U_FAILURE(status)) break;
      if (start >= 0) {
        g.start = start;
        g.end = end;
        g.text = text.sliced(start, end - start).toString();
      }
      match.groups.append(std::move(g));
    }
    return match;
  }
};

qsizetype RegexMatch::start(int group) const {
  return group >= 0 && group < groups.size() ? groups[group].start : -1;
}

qsizetype RegexMatch::end(int group) const {
  return group >= 0 && group < groups.size() ? groups[group].end : -1;
}

qsizetype RegexMatch::length(int group) const {
  return group >= 0 && group < groups.size() && groups[group].start >= 0 ? groups[group].end - groups[group].start : -1;
}

QString RegexMatch::captured(int group) const {
  return group >= 0 && group < groups.size() ? groups[group].text : QString();
}

QString RegexMatch::captured(QStringView name) const {
  if (!program || !program->pattern || !fitsIcu(name)) return QString();
  UErrorCode status = U_ZERO_ERROR;
  const int32_t number = program->pattern->groupNumberFromName(alias(name), status);
  return U_SUCCESS(status) ? captured(number) : QString();
}

Regex::Regex(const QString& pattern, Flags flags, std::source_location where)
    : source(pattern), options(flags), where(where) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.all.append(this);
}

Regex::~Regex() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.all.removeOne(this);
}

QList<const Regex*> Regex::registered() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  return r.all;
}

const RegexProgram& Regex::program() const {
  std::call_once(compileOnce, [this] {
    auto program = std::make_shared<RegexProgram>();
    uint32_t icuFlags = 0;
    if (options & CaseInsensitive) icuFlags |= UREGEX_CASE_INSENSITIVE;
    if (options & Multiline) icuFlags |= UREGEX_MULTILINE;
    if (options & DotAll) icuFlags |= UREGEX_DOTALL;
    if (options & Extended) icuFlags |= UREGEX_COMMENTS;
    if (!fitsIcu(source)) {
      program->error = QStringLiteral("pattern too long");
    } else {
      UErrorCode status = U_ZERO_ERROR;
      UParseError where{};
      std::unique_ptr<icu::RegexPattern> compiledPattern(
          icu::RegexPattern::compile(alias(source), icuFlags, where, status));
      if (U_SUCCESS(status) && compiledPattern)
        program->pattern = std::move(compiledPattern);
      else
        program->error = QStringLiteral("%1 at line %2, offset %3")
                             .arg(QString::fromLatin1(u_errorName(status)))
                             .arg(where.line)
                             .arg(where.offset);
    }
    compiled = std::move(program);
  });
  return *compiled;
}

bool Regex::valid() const {
  return program().pattern != nullptr;
}

QString Regex::error() const {
  return program().error;
}

RegexResult Regex::matches(QStringView text) const {
  if (!fitsIcu(text)) return RegexResult::couldNotRun;
  const icu::UnicodeString input = alias(text);
  auto m = matcherFor(program(), input);
  if (!m) return RegexResult::couldNotRun;
  UErrorCode status = U_ZERO_ERROR;
  const bool found = m->matches(status);
  return resultOf(found, status);
}

RegexResult Regex::contains(QStringView text) const {
  if (!fitsIcu(text)) return RegexResult::couldNotRun;
  const icu::UnicodeString input = alias(text);
  auto m = matcherFor(program(), input);
  if (!m) return RegexResult::couldNotRun;
  UErrorCode status = U_ZERO_ERROR;
  const bool found = m->find(0, status);
  return resultOf(found, status);
}

std::optional<RegexMatch> Regex::firstMatch(QStringView text, qsizetype from) const {
  if (!fitsIcu(text) || from < 0 || from > text.size()) return std::nullopt;
  const icu::UnicodeString input = alias(text);
  auto m = matcherFor(program(), input);
  if (!m) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  if (!m->find(from, status) || U_FAILURE(status)) return std::nullopt;
  RegexMatch match = RegexMatchBuilder::current(*m, text, compiled, status);
  if (U_FAILURE(status)) return std::nullopt;
  return match;
}

QList<RegexMatch> Regex::allMatches(QStringView text) const {
  if (!fitsIcu(text)) return {};
  const icu::UnicodeString input = alias(text);
  auto m = matcherFor(program(), input);
  if (!m) return {};
  QList<RegexMatch> all;
  UErrorCode status = U_ZERO_ERROR;
  // After an empty match ICU resumes one code point further on, so this ends.
  while (m->find(status) && U_SUCCESS(status)) {
    all.append(RegexMatchBuilder::current(*m, text, compiled, status));
  }
  // A search cut off part-way is refused whole, not reported as a shorter list.
  if (U_FAILURE(status)) return {};
  return all;
}

std::optional<QString> Regex::replaceAll(QStringView text, QStringView replacement) const {
  if (!fitsIcu(text) || !fitsIcu(replacement)) return std::nullopt;
  const icu::UnicodeString input = alias(text);
  auto m = matcherFor(program(), input);
  if (!m) return std::nullopt;
  // ICU's own replaceAll drops the error of a search cut off at the work limit and returns the
  // text replaced only up to there; each search step is checked here instead.
  const icu::UnicodeString with = alias(replacement);
  icu::UnicodeString result;
  UErrorCode status = U_ZERO_ERROR;
  while (m->find(status) && U_SUCCESS(status)) m->appendReplacement(result, with, status);
  if (U_FAILURE(status)) return std::nullopt;
  m->appendTail(result);
  return toQString(result);
}
