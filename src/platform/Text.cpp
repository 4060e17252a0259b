#include "platform/Text.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

// Building a character iterator loads its rules; each thread keeps one.
icu::BreakIterator* characterIterator() {
  thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) it.reset();
    return it;
  }();
  return iterator.get();
}

// Calls `boundary` with the end of each character, in order, until it returns false. Without
// ICU (or for a text too long for it) every code point counts as one character.
template <typename Fn>
void forEachCharacterEnd(QStringView text, Fn boundary) {
  icu::BreakIterator* it = characterIterator();
  if (!it || text.size() > std::numeric_limits<int32_t>::max()) {
    for (qsizetype i = 0; i < text.size();) {
      i += (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
      if (!boundary(i)) return;
    }
    return;
  }
  // A read-only alias: the iterator reads the caller's buffer without a copy.
  const icu::UnicodeString alias(false, text.utf16(), int32_t(text.size()));
  it->setText(alias);
  for (int32_t end = it->next(); end != icu::BreakIterator::DONE; end = it->next())
    if (!boundary(qsizetype(end))) break;
  static const icu::UnicodeString nothing;
  it->setText(nothing);  // hold no pointer into the caller's text
}

}  // namespace

qsizetype utf8Size(QStringView text) {
  qsizetype bytes = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < 0x80) {
      bytes += 1;
    } else if (c < 0x800) {
      bytes += 2;
    } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      bytes += 4;
      ++i;
    } else if (QChar::isSurrogate(c)) {
      bytes += 1;  // a lone surrogate: Qt's encoder writes '?'
    } else {
      bytes += 3;
    }
  }
  return bytes;
}

qsizetype graphemeCount(QStringView text) {
  qsizetype count = 0;
  forEachCharacterEnd(text, [&](qsizetype) {
    ++count;
    return true;
  });
  return count;
}

QString truncateGraphemes(const QString& text, qsizetype count) {
  if (count <= 0) return QString();
  if (count >= text.size()) return text;  // a character is at least one unit
  qsizetype seen = 0, cut = text.size();
  forEachCharacterEnd(text, [&](qsizetype end) {
    if (++seen < count) return true;
    cut = end;
    return false;
  });
  return cut == text.size() ? text : text.left(cut);
}

QString lastGraphemes(const QString& text, qsizetype count) {
  if (count <= 0) return QString();
  // The last count + 1 character boundaries, 0 among them: the first of them is the cut.
  std::vector<qsizetype> ring(size_t(count) + 1, 0);
  qsizetype seen = 0;
  forEachCharacterEnd(text, [&](qsizetype end) {
    ++seen;
    ring[size_t(seen % (count + 1))] = end;
    return true;
  });
  if (seen <= count) return text;
  return text.mid(ring[size_t((seen - count) % (count + 1))]);
}
