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

// In the engine's steps, roughly milliseconds: far beyond any sane match, short enough that a
// runaway pattern cannot freeze the main thread.
constexpr int32_t kWorkLimit = 1000;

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

}  // namespace

// The current match of a matcher, with its groups.
struct RegexMatchBuilder {
  static RegexMatch current(icu::RegexMatcher& m, QStringView text,
                            std::shared_ptr<const RegexProgram> program, UErrorCode& status) {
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
  return group >= 0 && group < groups.size() && groups[group].start >= 0
             ? groups[group].end - groups[group].start
             : -1;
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

Regex::Regex(const QString& pattern, Flags flags) : source(pattern), options(flags) {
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

bool Regex::matches(QStringView text) const {
  if (!fitsIcu(text)) return false;
  const icu::UnicodeString input = alias(text);
  auto m = matcherFor(program(), input);
  if (!m) return false;
  UErrorCode status = U_ZERO_ERROR;
  const bool found = m->matches(status);
  return U_SUCCESS(status) && found;
}

bool Regex::contains(QStringView text) const {
  if (!fitsIcu(text)) return false;
  const icu::UnicodeString input = alias(text);
  auto m = matcherFor(program(), input);
  if (!m) return false;
  UErrorCode status = U_ZERO_ERROR;
  const bool found = m->find(0, status);
  return U_SUCCESS(status) && found;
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

QString Regex::replaceAll(QStringView text, QStringView replacement) const {
  if (!fitsIcu(text) || !fitsIcu(replacement)) return text.toString();
  const icu::UnicodeString input = alias(text);
  auto m = matcherFor(program(), input);
  if (!m) return text.toString();
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString result = m->replaceAll(alias(replacement), status);
  return U_SUCCESS(status) ? toQString(result) : text.toString();
}
