#include "model/RTFText.h"

#include <QSet>

#include <vector>

namespace {

// Destinations whose text is not part of the document's characters.
const QSet<QByteArray>& skippedDestinations() {
  static const QSet<QByteArray> words{"fonttbl",   "colortbl",     "stylesheet", "info",      "pict",
                                      "header",    "footer",       "headerl",    "headerr",   "headerf",
                                      "footerl",   "footerr",      "footerf",    "listtable", "listoverridetable",
                                      "rsidtbl",   "generator",    "xmlnstbl",   "themedata", "colorschememapping",
                                      "datastore", "latentstyles", "object",     "fldinst",   "filetbl",
                                      "revtbl",    "pgdsctbl",     "mmathPr",    "bkmkstart", "bkmkend"};
  return words;
}

bool isLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
int hexValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Group {
  bool skip = false;
  int unicodeSkip = 1;  // fallback characters after each \u
};

}  // namespace

namespace RTFText {

std::optional<QString> plain(const QByteArray& rtf) {
  if (rtf.size() > maxBytes || !rtf.startsWith("{\\rtf")) return std::nullopt;
  QString out;
  std::vector<Group> groups;
  int pendingSkip = 0;  // fallback characters still to drop after a \u
  bool closedTop = false;

  const char* p = rtf.constData();
  const char* const end = p + rtf.size();
  auto put = [&](QChar c) {
    // Tested before the count, so hidden text does not use up the fallback characters still owed.
    if (groups.back().skip) return;
    if (pendingSkip > 0) {
      --pendingSkip;
      return;
    }
    out.append(c);
  };

  while (p < end) {
    const char c = *p++;
    if (closedTop) {
      // Only line ends and NULs may follow the document.
      if (c != '\r' && c != '\n' && c != '\0') return std::nullopt;
      continue;
    }
    if (c == '{') {
      // Tested before the push, so 64 open groups are allowed and the 65th is refused.
      if (int(groups.size()) >= maxDepth) return std::nullopt;
      groups.push_back(groups.empty() ? Group{} : groups.back());
      continue;
    }
    if (groups.empty()) return std::nullopt;
    if (c == '}') {
      groups.pop_back();
      pendingSkip = 0;
      if (groups.empty()) closedTop = true;
      continue;
    }
    // Bare line ends only lay out the source; breaks in the text come from control words or an
    // escaped line end.
    if (c == '\r' || c == '\n') continue;
    if (c != '\\') {
      put(QChar::fromLatin1(c));
      continue;
    }
    if (p >= end) return std::nullopt;
    const char s = *p;
    if (!isLetter(s)) {
      ++p;
      switch (s) {
        case '\\':
        case '{':
        case '}':
          put(QChar::fromLatin1(s));
          break;
        case '~':
          put(QChar(0x00A0));
          break;
        case '_':
          put(QChar(0x2011));
          break;
        case '\'': {
          if (end - p < 2 || hexValue(p[0]) < 0 || hexValue(p[1]) < 0) return std::nullopt;
          // For \'e9 this is 14 * 16 + 9 = 233, the Latin-1 "é".
          put(QChar::fromLatin1(char(hexValue(p[0]) * 16 + hexValue(p[1]))));
          p += 2;
          break;
        }
        case '*':
          // Groups opened inside this one copy the flag, so the whole destination stays silent.
          groups.back().skip = true;
          break;
        case '\r':
        case '\n':
          put(u'\n');
          break;
        default:
          break;  // \- and the other control symbols add no character
      }
      continue;
    }
    const char* wordStart = p;
    while (p < end && isLetter(*p) && p - wordStart < 32) ++p;
    const QByteArray word(wordStart, p - wordStart);
    bool hasParam = false, negative = false;
    long param = 0;
    if (p < end && *p == '-') {
      negative = true;
      ++p;
    }
    // Stopping at a million keeps `param` below ten million, so it cannot overflow; the loop after
    // it swallows the remaining digits.
    while (p < end && isDigit(*p) && param < 1'000'000) {
      hasParam = true;
      param = param * 10 + (*p++ - '0');
    }
    while (p < end && isDigit(*p)) ++p;
    if (negative) param = -param;
    // One space after a control word is its delimiter, not text; a second one is kept.
    if (p < end && *p == ' ') ++p;

    if (skippedDestinations().contains(word)) {
      groups.back().skip = true;
    } else if (word == "par" || word == "line" || word == "sect" || word == "page" || word == "row") {
      put(u'\n');
    } else if (word == "tab" || word == "cell") {
      put(u'\t');
    } else if (word == "uc" && hasParam) {
      groups.back().unicodeSkip = int(std::max(0L, std::min(param, 8L)));
    } else if (word == "u" && hasParam) {
      const char16_t unit = char16_t(param < 0 ? param + 65536 : param);
      put(QChar(unit));
      if (!groups.back().skip) pendingSkip = groups.back().unicodeSkip;
    }
  }
  // The data ended with a group still open.
  if (!closedTop) return std::nullopt;
  return out;
}

}  // namespace RTFText
