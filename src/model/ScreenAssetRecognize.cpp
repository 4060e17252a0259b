// Text recognition of a captured strip, and the rules that keep a misread from naming a token.
#include "model/AddressChecksum.h"
#include "model/HoverVideo.h"
#include "model/RegionLevels.h"
#include "model/ScreenAsset.h"
#include "platform/ScreenSpace.h"
#include "platform/TextRecognizer.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr double minConfidence = 0.5;

double score(const QRectF& r, QPointF p) {
  return 2 * std::abs(r.center().y() - p.y()) + std::max(0.0, std::abs(r.center().x() - p.x()) - r.width() / 2);
}

// Recognised monospaced links come apart at their dots and slashes ("https://youtu. be/..."): the
// line with those spaces taken out, and for each of its units the unit of the line it came from.
struct Joined {
  QString text;
  QList<qsizetype> from;
};
Joined joinedLinks(const QString& line) {
  Joined out;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const bool space = line[i] == u' ';
    const auto joint = [](QChar c) { return c == u'.' || c == u'/' || c == u'-' || c == u'_'; };
    const bool afterJoint = i > 0 && joint(line[i - 1]);
    const bool beforeJoint = i + 1 < line.size() && joint(line[i + 1]);
    if (space && (afterJoint || beforeJoint)) continue;
    out.text += line[i];
    out.from << i;
  }
  return out;
}

// Symbols the engine reads in place of hex digits: "O", "o", "@", "©" and "®" for 0, "l", "i"
// and "I" for 1, "£" for f, "¢" for c. The line's own reading of an address takes them for the
// digits they stand for.
QChar hexLookalike(QChar c) {
  switch (c.unicode()) {
    case u'l':
    case u'i':
    case u'I':
      return u'1';
    case u'O':
    case u'o':
    case u'@':
    case u'\u00A9':
    case u'\u00AE':
      return u'0';
    case u'\u00A3':
      return u'f';
    case u'\u00A2':
      return u'c';
    default:
      return c;
  }
}

// Marks the engine reads inside a line of small glyphs, in a digit's place or between two: "|",
// ".", "€", "(". Not the end of an address that is not yet address-long.
bool strayMark(QChar c) {
  return !c.isLetterOrNumber() && !c.isSpace() && c != u'$';
}

const QString hexDigits = QStringLiteral("0123456789abcdefABCDEFx");

// Whether a recognised line holds a 64-digit hash, read with lookalikes for some of its digits and
// stray marks among them: a hash whose tail reads "O£7e..." is still no address.
bool holdsMisreadHash(const QString& line) {
  QString digits = line;
  for (QChar& c : digits) c = hexLookalike(c);
  digits.removeIf(strayMark);
  return ScreenAsset::holdsLongHash(digits);
}

// Whether the line goes on after `end` in more hex digits, a lookalike or a stray mark among them:
// the address read there is then part of something longer. A lower-case o is taken for a letter
// here, since words after an address start with it.
bool runsOnInHex(const QString& line, qsizetype end) {
  int strays = 0;
  while (end < line.size() && (line[end].isSpace() || (strayMark(line[end]) && ++strays <= 2))) ++end;
  int digits = 0;
  for (; end < line.size() && digits < 3; ++end, ++digits) {
    const QChar c = line[end] == u'o' ? line[end] : hexLookalike(line[end]);
    if (!hexDigits.contains(c) || c == u'x') break;
  }
  return digits >= 3;
}

// Where a recognised line may hold an address the engine garbled ("1l" for "1", a space inside):
// "0x" (or "Ox") and the run of letters, digits and lookalikes after it, single spaces and a stray
// mark or two allowed until it is address-long.
QList<std::pair<qsizetype, qsizetype>> addressSpans(const QString& line) {
  QList<std::pair<qsizetype, qsizetype>> spans;
  const auto glyph = [](QChar c) { return c.isLetterOrNumber() || hexLookalike(c) != c; };
  for (qsizetype at = 0; at + 1 < line.size(); ++at) {
    const auto zero = [](QChar c) { return hexLookalike(c) == u'0'; };
    // Small faces' zero is read as a 6 now and then; the re-reads give the span its zero.
    if ((!zero(line[at]) && line[at] != u'6') || (line[at + 1] != u'x' && line[at + 1] != u'X')) continue;
    // It also splits the zero in two ("O0x"): the span then starts at the first half.
    qsizetype start = at;
    if (at > 0 && zero(line[at - 1]) && (at == 1 || !line[at - 2].isLetterOrNumber()))
      start = at - 1;
    else if (at > 0 && line[at - 1].isLetterOrNumber())
      continue;
    qsizetype end = at + 2, glyphs = 2;
    int strays = 0;
    const auto glyphFollows = [&](qsizetype i) {
      return (i < line.size() && glyph(line[i])) || (i + 1 < line.size() && line[i] == u' ' && glyph(line[i + 1]));
    };
    const auto strayFollows = [&](qsizetype i) {
      return strays < 2 && i < line.size() && strayMark(line[i]) && glyphFollows(i + 1);
    };
    while (end < line.size()) {
      if (glyph(line[end])) {
        ++end, ++glyphs;
      } else if (line[end] == u' ' && glyphs < 42 && end + 1 < line.size() &&
                 (glyph(line[end + 1]) || strayFollows(end + 1))) {
        ++end;
      } else if (glyphs < 42 && strayFollows(end)) {
        ++end, ++strays;
      } else {
        break;
      }
    }
    // Longer runs are hashes the engine garbled: no misreading adds ten glyphs to an address.
    if (glyphs >= 38 && glyphs < 52) spans.append({start, end - start});
  }
  return spans;
}

// The glyphs of line.text[start, start + length) cut out for a re-read, with a margin of a line's
// height all round: the engine reads a glyph cut close worse. Sideways the cut stops halfway to
// the neighbouring glyphs, and the margin beyond is the strip's background: a neighbour's glyph
// read as one more digit fills in a dropped one, and the misread is a whole address.
QImage spanImage(const QImage& image, const RecognizedText& line, qsizetype start, qsizetype length) {
  QRectF glyphs;
  std::optional<double> before, after;
  for (qsizetype i = 0; i < line.boxes.size(); ++i) {
    const QRectF& b = line.boxes[i];
    if (b.isEmpty()) continue;
    if (i < start)
      before = b.right();
    else if (i >= start + length && !after)
      after = b.left();
    else if (i >= start && i < start + length)
      glyphs = glyphs.isNull() ? b : glyphs.united(b);
  }
  const int pad = int(glyphs.height());
  int left = int(glyphs.left()) - pad, right = int(std::ceil(glyphs.right())) + pad;
  if (before) left = std::max(left, int(std::ceil((*before + glyphs.left()) / 2)));
  if (after) right = std::min(right, int((glyphs.right() + *after) / 2));
  const QRect cut =
      QRect(left, int(glyphs.top()) - pad, right - left, int(glyphs.height()) + 2 * pad).intersected(image.rect());
  if (cut.isEmpty()) return QImage();
  QImage out(cut.width() + 2 * pad, cut.height(), QImage::Format_Grayscale8);
  // The strip is levelled: its background is white everywhere.
  out.fill(Qt::white);
  QPainter(&out).drawImage(pad, 0, image, cut.x(), cut.y(), cut.width(), cut.height());
  // Ink in the margin that a blank gap parts from the glyphs is something else: a window's edge, a
  // line above or below, an icon. Blanked, it cannot be read as one more glyph.
  const auto blank = [&](int x0, int x1, int y0, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (out.constScanLine(y)[x] < 160) return false;
    return true;
  };
  const QRect inner(pad + int(glyphs.left()) - cut.x(), int(glyphs.top()) - cut.y(), int(glyphs.width()),
                    int(glyphs.height()));
  const int gap = std::max(3, pad / 5);
  const auto clear = [&](int x0, int x1, int y0, int y1) {
    for (int y = std::max(0, y0); y < std::min(out.height(), y1); ++y)
      std::fill(out.scanLine(y) + std::max(0, x0), out.scanLine(y) + std::min(out.width(), x1), uchar(255));
  };
  // Gaps are looked for beside the glyphs' own rows, and above and below their own columns: a
  // window's edge runs through the rows above, a title bar through the columns beside.
  const int rowsFrom = std::max(0, inner.top()), rowsTo = std::min(out.height(), inner.bottom() + 1);
  const int columnsFrom = std::max(0, inner.left()), columnsTo = std::min(out.width(), inner.right() + 1);
  for (int x = inner.right() + 1; x + gap <= out.width(); ++x)
    if (blank(x, x + gap, rowsFrom, rowsTo)) {
      clear(x, out.width(), 0, out.height());
      break;
    }
  for (int x = inner.left() - 1; x - gap >= 0; --x)
    if (blank(x - gap + 1, x + 1, rowsFrom, rowsTo)) {
      clear(0, x - gap + 1, 0, out.height());
      break;
    }
  const int rows = std::max(2, pad / 10);
  for (int y = inner.bottom() + 1; y + rows <= out.height(); ++y)
    if (blank(columnsFrom, columnsTo, y, y + rows)) {
      clear(0, out.width(), y, out.height());
      break;
    }
  for (int y = inner.top() - 1; y - rows >= 0; --y)
    if (blank(columnsFrom, columnsTo, y - rows + 1, y + 1)) {
      clear(0, out.width(), 0, y - rows + 1);
      break;
    }
  return out;
}

// Where the engine may have read a ticker's "$" as a letter S: a word of an S and 1 to 16 capitals,
// digits or "_".
QList<std::pair<qsizetype, qsizetype>> dollarSpans(const QString& line) {
  QList<std::pair<qsizetype, qsizetype>> spans;
  for (qsizetype at = 0; at < line.size(); ++at) {
    if (line[at] != u'S' || (at > 0 && line[at - 1] != u' ')) continue;
    qsizetype end = at + 1;
    // The engine also splits a "$" in two, as "S$".
    if (end < line.size() && line[end] == u'$') ++end;
    while (end < line.size() && end - at <= 18 && (line[end].isUpper() || line[end].isDigit() || line[end] == u'_'))
      ++end;
    if (end - at >= 2 && end - at <= 18 && line[end - 1] != u'$' && (end == line.size() || line[end] == u' '))
      spans.append({at, end - at});
  }
  return spans;
}

// Whether the first glyph of the word at `start` stands out above or below the glyphs after it,
// as a "$" does around the S the engine read it as; an S keeps to the capitals' height, but for
// an overshoot of a fraction of a pixel. The engine's boxes are too rough for that at desktop
// sizes: the glyphs are told apart by the blank columns between them in the image itself, and
// measured by their ink.
bool dollarShaped(const QImage& image, const RecognizedText& line, qsizetype start, qsizetype length) {
  QRectF word;
  for (qsizetype i = start; i < start + length && i < line.boxes.size(); ++i)
    if (!line.boxes[i].isEmpty()) word = word.isNull() ? line.boxes[i] : word.united(line.boxes[i]);
  if (word.isNull()) return false;
  const int h = int(word.height());
  const int x0 = std::max(0, int(word.left())), x1 = std::min(image.width() - 1, int(std::ceil(word.right())));
  const int y0 = std::max(0, int(word.top()) - h / 2), y1 = std::min(image.height() - 1, int(word.bottom()) + h / 2);
  // Each glyph's ink extent, top and bottom, glyphs parted by columns without ink.
  struct Extent {
    int top, bottom;
  };
  std::vector<Extent> glyphs;
  bool inGlyph = false;
  for (int x = x0; x <= x1; ++x) {
    int top = -1, bottom = -1;
    for (int y = y0; y <= y1; ++y)
      if (qGray(image.pixel(x, y)) < 160) {
        if (top < 0) top = y;
        bottom = y;
      }
    if (top < 0) {
      inGlyph = false;
      continue;
    }
    if (!inGlyph) glyphs.push_back({top, bottom});
    inGlyph = true;
    glyphs.back().top = std::min(glyphs.back().top, top);
    glyphs.back().bottom = std::max(glyphs.back().bottom, bottom);
  }
  if (glyphs.size() < 2) return false;
  std::vector<int> tops, bottoms;
  for (size_t i = 1; i < glyphs.size(); ++i) tops.push_back(glyphs[i].top), bottoms.push_back(glyphs[i].bottom);
  std::sort(tops.begin(), tops.end());
  std::sort(bottoms.begin(), bottoms.end());
  const int top = tops[tops.size() / 2], bottom = bottoms[bottoms.size() / 2];
  const double beyond = std::max(1.5, 0.06 * (bottom - top));
  return glyphs[0].top <= top - beyond || glyphs[0].bottom >= bottom + beyond;
}

const QString linkCharacters =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~:/?#@!$&()*+,;=%");
const QString tickerCharacters = QStringLiteral("$ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_");

// A find whose value the line's reading alone does not settle, with the characters its re-read
// may give.
struct Candidate {
  qsizetype start, length;
  QString value;
  const QString* check;
};

// Hex glyphs the engine takes for one another at a given size: f and 1, b and 6, e and c, 0 and 8,
// 3 and 8, 5 and 6, a and d. Two reads of one image at one scale make the same mistake together.
bool confusable(QStringView address) {
  static const QString glyphs = QStringLiteral("013568abcdefABCDEF");
  return std::any_of(address.begin() + 2, address.end(), [](QChar c) { return glyphs.contains(c); });
}

// Fewer letters than this leave the checksum too few cases to tell a misread by.
constexpr int checksumLetters = 8;

// A read address as the checksum rules take it. The engine slips a letter's case now and then
// (f read as F at the end of a line, c as C): a read with one or two letters in the other case
// among many is an address in one case, not a claim of a checksum, since a checksum sets about
// half its letters upper case. A read whose case the checksum settles but for a c or two read in
// the other case (the two differ by their size alone) is that address: every other letter's case
// still holds, which no read with a wrong digit does.
struct CaseRead {
  QString text;
  AddressChecksum::Claim claim;
};
CaseRead caseOf(const QString& read) {
  using AddressChecksum::Claim;
  // A checksum that holds is one, however few letters it sets in the other case.
  const Claim claim = AddressChecksum::of(read);
  if (claim == Claim::holds) return {read, claim};
  const qsizetype upper = std::count_if(read.begin() + 2, read.end(), [](QChar c) { return c >= u'A' && c <= u'F'; });
  const qsizetype lower = std::count_if(read.begin() + 2, read.end(), [](QChar c) { return c >= u'a' && c <= u'f'; });
  // Its capital is the engine's commonest slip of an f, often several times in a line.
  const bool onlyCapitalF =
      std::all_of(read.begin() + 2, read.end(), [](QChar c) { return c == u'F' || !(c >= u'A' && c <= u'E'); });
  if (upper && lower && (std::min(upper, lower) <= 2 || onlyCapitalF) && upper + lower >= checksumLetters)
    return {lower > upper || onlyCapitalF ? read.toLower() : QStringLiteral("0x") + read.mid(2).toUpper(), Claim::none};
  if (claim != Claim::fails) return {read, claim};
  const QString written = AddressChecksum::written(read);
  // An f read as its capital, or the other way, is the engine's commonest slip too, but too
  // common a letter to leave the checksum enough to tell a misread by: such a read is a vote.
  int slips = 0, fSlips = 0;
  for (qsizetype i = 2; i < read.size(); ++i)
    if (written[i] != read[i]) {
      const QChar c = read[i].toLower();
      slips += c == u'c' ? 1 : 3;
      fSlips += c == u'c' || c == u'f' ? 1 : 3;
    }
  if (slips <= 2) return {written, Claim::holds};
  if (fSlips <= 2) return {written, Claim::none};
  return {read, Claim::fails};
}

// The glyphs of a re-read span, left to right, each the box of a run of inked columns; none when
// the ink does not part into `count` glyphs. Small glyphs touch where their edges' grey meets, so
// darker ink is tried when lighter gives too few, and a run as wide as two glyphs is parted at
// its faintest column.
std::optional<std::vector<QRect>> glyphBoxes(const QImage& span, int count) {
  const int w = span.width(), h = span.height();
  std::vector<int> columnInk(size_t(w), 0);
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) columnInk[size_t(x)] += 255 - span.constScanLine(y)[x];
  for (const int threshold : {128, 96, 64, 160}) {
    const auto inked = [&](int x, int y) { return span.constScanLine(y)[x] < threshold; };
    std::vector<std::pair<int, int>> runs;  // [from, to)
    int start = -1;
    for (int x = 0; x <= w; ++x) {
      bool any = false;
      for (int y = 0; x < w && y < h && !any; ++y) any = inked(x, y);
      if (any && start < 0) start = x;
      if (!any && start >= 0) runs.push_back({start, x}), start = -1;
    }
    if (runs.empty()) return std::nullopt;
    const auto medianWidth = [&] {
      std::vector<int> widths;
      for (const auto& [from, to] : runs) widths.push_back(to - from);
      std::nth_element(widths.begin(), widths.begin() + qsizetype(widths.size() / 2), widths.end());
      return widths[widths.size() / 2];
    };
    // Thin strokes of small serif faces break a glyph into slivers: each joins the neighbour that
    // the narrower gap parts it from.
    while (int(runs.size()) > count) {
      const int median = medianWidth();
      size_t thinnest = 0;
      for (size_t i = 1; i < runs.size(); ++i)
        if (runs[i].second - runs[i].first < runs[thinnest].second - runs[thinnest].first) thinnest = i;
      if (runs[thinnest].second - runs[thinnest].first > median / 2) break;
      const int before = thinnest > 0 ? runs[thinnest].first - runs[thinnest - 1].second : w;
      const int after = thinnest + 1 < runs.size() ? runs[thinnest + 1].first - runs[thinnest].second : w;
      if (before == w && after == w) break;
      const size_t into = before <= after ? thinnest - 1 : thinnest + 1;
      runs[std::min(into, thinnest)] = {std::min(runs[into].first, runs[thinnest].first),
                                        std::max(runs[into].second, runs[thinnest].second)};
      runs.erase(runs.begin() + qsizetype(std::max(into, thinnest)));
    }
    if (int(runs.size()) > count) continue;
    while (int(runs.size()) < count) {
      const int median = medianWidth();
      size_t widest = 0;
      for (size_t i = 1; i < runs.size(); ++i)
        if (runs[i].second - runs[i].first > runs[widest].second - runs[widest].first) widest = i;
      const int width = runs[widest].second - runs[widest].first;
      // Two narrow glyphs that touch make a run less than twice as wide as most: the last one or
      // two are parted more readily.
      const double twoGlyphs = count - int(runs.size()) <= 2 ? 1.3 : 1.6;
      if (width < twoGlyphs * median || width < 4) break;
      const auto [from, to] = runs[widest];
      int cut = from + 2;
      for (int x = from + 2; x < to - 2; ++x)
        if (columnInk[size_t(x)] < columnInk[size_t(cut)]) cut = x;
      runs[widest] = {from, cut};
      runs.insert(runs.begin() + qsizetype(widest) + 1, {cut + 1, to});
    }
    if (int(runs.size()) != count) continue;
    std::vector<QRect> boxes;
    for (const auto& [from, to] : runs) {
      int top = h, bottom = -1;
      for (int x = from; x < to; ++x)
        for (int y = 0; y < h; ++y)
          if (inked(x, y)) top = std::min(top, y), bottom = std::max(bottom, y);
      if (bottom < top) top = 0, bottom = h - 1;
      boxes.push_back(QRect(from, top, to - from, bottom - top + 1));
    }
    return boxes;
  }
  return std::nullopt;
}

// How far apart two glyphs of the span look: the mean difference of their grey levels, their
// boxes laid top-left on top-left; 1 when their sizes differ by more than a pixel or two.
double glyphDistance(const QImage& span, const QRect& a, const QRect& b) {
  if (std::abs(a.width() - b.width()) > 2 || std::abs(a.height() - b.height()) > 2) return 1;
  const int w = std::max(a.width(), b.width()), h = std::max(a.height(), b.height());
  const auto grey = [&](const QRect& r, int x, int y) {
    return x < r.width() && y < r.height() ? int(span.constScanLine(r.top() + y)[r.left() + x]) : 255;
  };
  double sum = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) sum += std::abs(grey(a, x, y) - grey(b, x, y));
  return sum / (255.0 * w * h);
}

// Glyphs of one digit that the pixel grid cut at other phases lie a pixel apart.
double alignedDistance(const QImage& span, const QRect& a, const QRect& b) {
  double best = 2;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const QRect moved = b.translated(dx, dy);
      if (moved.left() < 0 || moved.top() < 0 || moved.right() >= span.width() || moved.bottom() >= span.height())
        continue;
      best = std::min(best, glyphDistance(span, a, moved));
    }
  return best;
}

constexpr int addressLength = 42;

// For a glyph of an address, the nearest glyph of the same digit and that of another digit.
struct Nearest {
  double own = 2, other = 2;
  QChar otherDigit;
};

// Each glyph's nearest glyphs after the "0x", as `value` names them; none where the cut is too
// rough to judge by, that is where fewer than four glyphs in five are nearest their own digit's.
std::optional<std::vector<Nearest>> likeness(const QImage& span, const std::vector<QRect>& boxes,
                                             const QString& value) {
  constexpr int length = addressLength;
  std::vector<double> apart(size_t(length * length), 2);
  for (int i = 0; i < length; ++i)
    for (int j = i + 1; j < length; ++j)
      if (i != 1 && j != 1)
        apart[size_t(i * length + j)] = apart[size_t(j * length + i)] =
            alignedDistance(span, boxes[size_t(i)], boxes[size_t(j)]);
  std::vector<Nearest> nearest;
  int alike = 0, counted = 0;
  for (int i = 2; i < length; ++i) {
    Nearest n;
    for (int j = 0; j < length; ++j) {
      if (j == i || j == 1) continue;
      const double d = apart[size_t(i * length + j)];
      if (value[j].toLower() == value[i].toLower())
        n.own = std::min(n.own, d);
      else if (d < n.other)
        n.other = d, n.otherDigit = value[j].toLower();
    }
    if (n.own <= 1) ++counted, alike += n.own <= n.other;
    nearest.push_back(n);
  }
  if (alike < 0.8 * counted) return std::nullopt;
  return nearest;
}

// Two glyphs of one digit in one line differ by little more than where the pixel grid cut them.
constexpr double closeGlyphs = 0.12;
// Cut at the same phase, they are all but the same.
constexpr double copiedGlyph = 0.03;

// An address whose reads differ at a glyph or two, settled by the glyphs themselves: each
// disputed glyph is matched against the glyphs of the same line that every read gives alike, and
// takes the digit whose own glyphs it matches clearly better than those of any other digit read
// there. The same font draws one digit alike all along a line, which no read of the engine's
// changes. None when the ink does not part into the address's glyphs, a digit read there has no
// glyph of its own elsewhere in the line, or no match is clear.
std::optional<QString> judged(const QImage& span, const QStringList& reads) {
  constexpr int length = 42;
  if (reads.size() < 2) return std::nullopt;
  std::vector<int> disputed;
  for (int i = 2; i < length; ++i)
    if (std::any_of(reads.begin(), reads.end(), [&](const QString& r) { return r[i] != reads[0][i]; }))
      disputed.push_back(i);
  if (disputed.empty() || disputed.size() > 2) return std::nullopt;
  const auto boxes = glyphBoxes(span, length);
  if (!boxes || !likeness(span, *boxes, reads[0])) return std::nullopt;
  QString value = reads[0];
  double worst = 0;
  for (const int at : disputed) {
    QString digits;
    for (const QString& r : reads)
      if (!digits.contains(r[at])) digits += r[at];
    std::vector<double> nearest;
    for (const QChar digit : digits) {
      double best = 2;
      for (int other = 2; other < length; ++other)
        if (std::find(disputed.begin(), disputed.end(), other) == disputed.end() && reads[0][other] == digit)
          best = std::min(best, alignedDistance(span, (*boxes)[size_t(at)], (*boxes)[size_t(other)]));
      if (best > 1) return std::nullopt;
      nearest.push_back(best);
    }
    const auto order = std::min_element(nearest.begin(), nearest.end()) - nearest.begin();
    if (nearest[size_t(order)] > closeGlyphs) return std::nullopt;
    for (size_t i = 0; i < nearest.size(); ++i)
      if (qsizetype(i) != order && nearest[size_t(order)] >= 0.5 * nearest[i]) return std::nullopt;
    value[at] = digits[order];
    worst = std::max(worst, nearest[size_t(order)]);
  }
  // Two reads at least must give the judged address whole; one will do where each judged glyph is
  // a copy of the digit's glyph elsewhere in the line, cut at the same phase.
  const auto whole = std::count(reads.begin(), reads.end(), value);
  if (whole < 2 && (whole < 1 || worst > copiedGlyph)) return std::nullopt;
  return value;
}

// Digits whose glyphs the engine takes for one another at every scale of a read.
bool mistakenFor(QChar read, QChar other) {
  static const QStringList pairs = {
      QStringLiteral("f1"), QStringLiteral("b6"), QStringLiteral("b8"), QStringLiteral("ec"), QStringLiteral("08"),
      QStringLiteral("06"), QStringLiteral("0d"), QStringLiteral("0a"), QStringLiteral("38"), QStringLiteral("56"),
      QStringLiteral("ad"), QStringLiteral("4d"), QStringLiteral("5d"), QStringLiteral("6d")};
  return std::any_of(pairs.begin(), pairs.end(), [&](const QString& p) {
    return (p[0] == read && p[1] == other) || (p[1] == read && p[0] == other);
  });
}

// A glyph this near another glyph of the line is a copy of it, cut at another phase of the grid.
constexpr double nearCopy = 0.15;
// Without a glyph of its own digit to weigh it against, a glyph must be nearer still: small faces
// draw an 8 and a 3, or an 8 and a 0, about a tenth apart.
constexpr double loneCopy = 0.09;

// Whether the glyphs of an address in one case that every read agrees on bear the reading out.
// The engine repeats some misreads at every scale (an "8" read "b", an "a" read "0"), but the
// glyph still looks like the line's glyphs of the digit it is: refuted when a glyph is a near copy
// of a glyph of a digit it is mistaken for, and nearer it than the glyphs of its own, or a closer
// copy of it with none of its own to weigh it against. The test needs the ink parted into the
// address's glyphs and most glyphs nearest their own digit's; where it is not, the cut is too
// rough to judge by (untold).
enum class Borne { out, refuted, untold };
// Glyphs this far apart are no cuts of one glyph.
constexpr double unlikeGlyphs = 0.25;
Borne glyphsBearOut(const QImage& span, const QString& value) {
  const auto boxes = glyphBoxes(span, addressLength);
  if (!boxes) return Borne::untold;
  const auto nearest = likeness(span, *boxes, value);
  if (!nearest) return Borne::untold;
  // How far apart this line's cut leaves the glyphs of one digit.
  std::vector<double> owns;
  for (const Nearest& n : *nearest)
    if (n.own < 1) owns.push_back(n.own);
  std::nth_element(owns.begin(), owns.begin() + qsizetype(owns.size() / 2), owns.end());
  const double typical = owns.empty() ? 1 : owns[owns.size() / 2];
  for (int i = 2; i < addressLength; ++i) {
    const Nearest& n = (*nearest)[size_t(i - 2)];
    // Narrow glyphs of condensed faces (an f, a t) are read as 1s: two 1s that look nothing alike,
    // in a line that draws its digits alike, are two glyphs.
    if (value[i] == u'1' && n.own < 1 && n.own > unlikeGlyphs && n.own > 4 * typical) return Borne::refuted;
    if (n.other > nearCopy) continue;
    // Own glyphs that all differ in size are none to weigh it against; but a glyph as near as that
    // to the glyph of a digit it is mistaken for is that digit. Near copies of other digits' glyphs
    // are a cut gone wrong.
    if (n.own >= 1) {
      if (n.other <= loneCopy && mistakenFor(value[i].toLower(), n.otherDigit)) return Borne::refuted;
      continue;
    }
    // A glyph merely nearer another digit's glyphs than its own is the cut's roughness.
    if (mistakenFor(value[i].toLower(), n.otherDigit) && 1.2 * n.other < n.own) return Borne::refuted;
  }
  return Borne::out;
}

// Reads of an address in one case that must agree: the line's own reading and two re-reads.
constexpr size_t agreeingReads = 3;

// The token that the reads of `span` give: the line's own reading `first` and re-reads at a few
// scales, each one whole token of the kind that `allowed` spells. A ticker stands once two reads
// agree. An address read in mixed case carries its checksum: one that holds settles it, one that
// fails is a misread and counts for nothing. An address in one case stands once three reads
// agree, letter case aside, from two scales when it holds a glyph the engine confuses, and no
// read gives another address: the engine repeats its mistakes at every scale, so the glyphs must
// bear the reading out too, and where they are too rough to tell, every read must agree. An
// address it reads two ways, at a glyph or two, is settled only by those glyphs' likeness to the
// line's other glyphs (`judged`). None when no read settles it.
std::optional<QString> confirmed(TextRecognizer& engine, const QImage& span, const QString& allowed,
                                 const QString& first) {
  using AddressChecksum::Claim;
  using Model = TextRecognizer::Model;
  const bool address = &allowed == &hexDigits;
  struct Read {
    QString text;
    double scale;
    Model model;
  };
  std::vector<Read> reads;
  // Another address was read; only a checksum that holds can settle it now.
  bool disputed = false;
  // The reads agree, but a glyph looks like another digit than the one they read there.
  bool refused = false;
  // Hex-only re-reads of a face whose 1 looks like an l drop that glyph now and then, at several
  // scales alike. Such a read votes for the address that another read gives whole but for a 1
  // there: its other 39 digits agree with it.
  std::vector<Read> shortReads;
  // The other read may be the line's own, whose glyphs that are no hex digit stand for any.
  const auto whole = [](const QString& shortRead, const QString& other) -> std::optional<QString> {
    if (shortRead.size() + 1 != other.size()) return std::nullopt;
    const auto alike = [&](qsizetype gap) {
      for (qsizetype j = 0; j < shortRead.size(); ++j) {
        const QChar o = other[j < gap ? j : j + 1];
        if (o.toLower() != shortRead[j].toLower() && (j < 2 || hexDigits.contains(o))) return false;
      }
      return true;
    };
    for (qsizetype i = 2; i < other.size(); ++i)
      if (other[i] == u'1' && alike(i)) return shortRead.left(i) + u'1' + shortRead.mid(i);
    return std::nullopt;
  };
  const bool lineGlyphs =
      first.size() == 42 && first.startsWith(u"0x") &&
      std::count_if(first.begin(), first.end(), [](QChar c) { return !hexDigits.contains(c); }) <= 2;
  bool restoredVotes = false;
  // The glyphs are too rough to tell a misread the engine repeats by: every read must agree.
  bool untold = false;
  // Whether `read` settles the token; otherwise it is kept as a vote, unless it is a misread.
  const auto settles = [&](QString read, double scale, Model model, bool restored = false) -> std::optional<QString> {
    const QList<ScreenAsset::Found> tokens = ScreenAsset::values(read);
    if (tokens.size() != 1 || tokens[0].length != read.size() || tokens[0].value.startsWith(u"0x") != address)
      return std::nullopt;
    if (!address) {
      for (const Read& earlier : reads)
        if (earlier.text.compare(read, Qt::CaseInsensitive) == 0) return ScreenAsset::values(earlier.text)[0].value;
      reads.push_back({read, scale, model});
      return std::nullopt;
    }
    const CaseRead c = caseOf(read);
    if (c.claim == Claim::fails) return std::nullopt;
    const auto letters = std::count_if(c.text.begin() + 2, c.text.end(), [](QChar ch) { return ch.isLetter(); });
    if (c.claim == Claim::holds && letters >= checksumLetters) return c.text;
    for (const Read& earlier : reads)
      if (earlier.text.compare(c.text, Qt::CaseInsensitive) != 0) disputed = true;
    reads.push_back({c.text, scale, model});
    restoredVotes = restoredVotes || restored;
    // Votes for the address that a dropped 1 stood for must not outvote short reads of another.
    if (restoredVotes &&
        std::any_of(shortReads.begin(), shortReads.end(), [&](const Read& r) { return !whole(r.text, c.text); }))
      disputed = true;
    if (disputed || reads.size() < agreeingReads) return std::nullopt;
    const bool twoScales = std::any_of(reads.begin(), reads.end(), [&](const Read& r) { return r.scale != scale; });
    if ((twoScales || !confusable(c.text)) && !untold) {
      const Borne borne = glyphsBearOut(span, reads.front().text);
      if (borne == Borne::out) return reads.front().text;
      if (borne == Borne::refuted)
        refused = true;
      else
        untold = true;
    }
    return std::nullopt;
  };
  // The line was read at the re-reads' own scale.
  if (auto settled = settles(first, 1.0, Model::english)) return settled;
  const bool lineRead = !reads.empty();
  // The first re-reads are the Latin-script model's: the English one repeats its misreads at every
  // scale, and a model trained on other texts makes other ones. Where the line gave a reading, at
  // the scale of 1, the first re-read is at another.
  const std::pair<Model, double> rereads[] = {{Model::latinScript, lineRead ? 0.85 : 1.0},
                                              {Model::latinScript, lineRead ? 1.0 : 0.85},
                                              {Model::latinScript, 1.25},
                                              {Model::english, 1.1},
                                              {Model::english, 1.5},
                                              {Model::english, 0.75}};
  for (const auto& [model, scale] : rereads) {
    const QImage part = scale == 1.0 ? span
                                     : span.scaled(int(span.width() * scale), int(span.height() * scale),
                                                   Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const auto again = engine.reread(part, part.rect(), allowed, model);
    if (!again) continue;
    QString read = QString(*again).remove(u' ');
    // Every address starts "0x", so a read that lost or garbled its zero loses nothing: its 40
    // digits are what two reads must agree on.
    if (address && read.size() <= 42 && read.size() >= 41 && read[read.size() - 41] == u'x')
      read = QStringLiteral("0") + read.right(41);
    // A span that reads as more than an address and a stray glyph or two is part of something
    // longer, a hash most often, at any scale.
    if (address && read.size() > 44) return std::nullopt;
    const auto votes = reads.size();
    bool restoredRead = false;
    if (address && read.size() == 41 && read.startsWith(u"0x")) {
      std::optional<QString> restored;
      for (const Read& r : reads)
        if (!restored) restored = whole(read, r.text);
      if (!restored && lineGlyphs) restored = whole(read, first);
      if (!restored) {
        shortReads.push_back({read, scale, model});
        continue;
      }
      read = *restored;
      restoredRead = true;
    }
    if (auto settled = settles(read, scale, model, restoredRead)) return settled;
    // A new vote may be the whole address of a short read taken earlier.
    if (reads.size() > votes)
      for (auto r = shortReads.begin(); r != shortReads.end();) {
        if (const auto restored = whole(r->text, reads.back().text)) {
          const Read shortRead = *r;
          r = shortReads.erase(r);
          if (auto settled = settles(*restored, shortRead.scale, shortRead.model, true)) return settled;
          if (refused) return std::nullopt;
        } else {
          ++r;
        }
      }
  }
  if (untold && !disputed && !refused) return reads.front().text;
  if (address && disputed) {
    QStringList texts;
    for (const Read& r : reads) texts << r.text.toLower();
    if (const auto value = judged(span, texts); value && glyphsBearOut(span, *value) != Borne::refuted)
      for (const Read& r : reads)
        if (r.text.toLower() == *value) return r.text;
    // An address that four whole reads give, of both models, against two at most that give others,
    // stands unless its glyphs refute it: a misread is one read's, or one model's at every scale.
    std::map<QString, std::vector<const Read*>> votes;
    for (const Read& r : reads) votes[r.text.toLower()].push_back(&r);
    const auto most = std::max_element(votes.begin(), votes.end(),
                                       [](const auto& a, const auto& b) { return a.second.size() < b.second.size(); });
    const auto& [value, those] = *most;
    const bool bothModels =
        std::any_of(those.begin(), those.end(), [&](const Read* r) { return r->model != those.front()->model; });
    if (those.size() >= 4 && reads.size() - those.size() <= 2 && bothModels &&
        glyphsBearOut(span, value) != Borne::refuted)
      return those.front()->text;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ScreenAsset> ScreenAsset::recognize(TextRecognizer& engine, const QImage& captured, QRectF area,
                                                  QPointF point, bool dex, bool video) {
  // Glyphs of 1x captures are too small for the engine: it reads them at two pixels a point.
  QImage image = captured;
  if (area.width() > 0 && image.width() < 2 * area.width())
    image = captured.scaled(int(std::lround(2 * area.width())), int(std::lround(2 * area.height())),
                            Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  image = RegionLevels::inked(image);
  const QSizeF size = image.size();
  std::optional<ScreenAsset> best;
  double bestScore = 0;
  for (const RecognizedText& line : engine.recognize(image)) {
    if (line.confidence < minConfidence) continue;
    // The unit ranges of the line's finds, links first.
    QList<Candidate> found;
    if (video) {
      const Joined joined = joinedLinks(line.text);
      for (const Found& f : HoverVideo::matches(joined.text)) {
        const qsizetype start = joined.from[f.start];
        const qsizetype end = joined.from[f.start + f.length - 1] + 1;
        found.append({start, end - start, f.value, nullptr});
      }
      // A line that names a video host but gave no link is read once more, smaller, as link
      // characters only: monospaced ids come apart at the engine's usual scale.
      if (found.isEmpty() && line.text.contains(u"://"))
        if (const auto box = line.boundingBox(0, line.text.size(), size)) {
          const QRect pixels = QRect(int(box->left() * size.width()), int((1 - box->bottom()) * size.height()),
                                     int(box->width() * size.width()), int(box->height() * size.height()))
                                   .adjusted(-12, -12, 12, 12)
                                   .intersected(image.rect());
          const QImage smaller = image.copy(pixels).scaled(pixels.width() * 3 / 5, pixels.height() * 3 / 5,
                                                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
          if (const auto again = engine.reread(smaller, smaller.rect(), linkCharacters))
            for (const Found& f : HoverVideo::matches(joinedLinks(*again).text))
              if (f.length > 0) found.append({0, line.text.size(), f.value, nullptr});
        }
    }
    if (dex) {
      // The engine reads a "$" as an S now and then, or as "$S" or "S$": tickers that may be such a
      // misreading are read once more from their own box.
      QList<Found> tickers;
      for (const Found& f : values(line.text))
        if (!f.value.startsWith(u"0x")) tickers.append(f);
      for (const auto& [start, length] : dollarSpans(line.text))
        if (std::none_of(tickers.cbegin(), tickers.cend(), [&](const Found& t) { return t.start == start; }))
          tickers.append({start, length, QString()});
      std::sort(tickers.begin(), tickers.end(), [](const Found& a, const Found& b) { return a.start < b.start; });
      for (const Found& f : tickers) {
        const bool doubtful = f.value.isEmpty() || f.value.startsWith(u"$S");
        found.append({f.start, f.length, f.value, doubtful ? &tickerCharacters : nullptr});
      }
      // Addresses come only from a hex-only re-read of their span, which must give one valid
      // address that the line's own reading or a second re-read, at another scale, gives again.
      if (!holdsMisreadHash(line.text))
        for (const auto& [start, length] : addressSpans(line.text))
          found.append({start, length, QString(), &hexDigits});
    }
    for (const Candidate& f : found) {
      const std::optional<QRectF> box = line.boundingBox(f.start, f.length, size);
      if (!box) continue;
      const QRectF r(area.left() + box->left() * area.width(), area.top() + box->top() * area.height(),
                     box->width() * area.width(), box->height() * area.height());
      if (r.width() <= 8 || r.height() <= 3 || r.left() <= area.left() + 2 || r.right() >= area.right() - 2) continue;
      if (!ScreenSpace::contains(r.adjusted(-14, -9, 14, 9), point)) continue;
      QString value = f.value;
      if (f.check) {
        QString first = f.value;
        if (f.check == &hexDigits) {
          // The line's reading of an address span, its spaces out and each lookalike taken for
          // the digit it stands for.
          first = line.text.mid(f.start, f.length).remove(u' ');
          for (QChar& c : first) c = hexLookalike(c);
          first.removeIf(strayMark);
          for (const qsizetype x : {1, 2})
            if (first.size() > x && first[x] == u'X' && first[x - 1] == u'0') first[x] = u'x';
          if (first.startsWith(u"00x")) first.remove(0, 1);
        }
        const std::optional<QString> agreed =
            confirmed(engine, spanImage(image, line, f.start, f.length), *f.check, first);
        if (agreed)
          value = *agreed;
        else if (value.isEmpty() && f.check == &tickerCharacters && dollarShaped(image, line, f.start, f.length)) {
          const QString word = line.text.mid(f.start, f.length);
          const QString dollar = QStringLiteral("$") + word.mid(word.startsWith(u"S$") ? 2 : 1);
          const QList<Found> tokens = values(dollar);
          if (tokens.size() != 1 || tokens[0].length != dollar.size()) continue;
          value = tokens[0].value;
        } else if (f.check == &hexDigits || value.isEmpty())
          continue;
        // In the line's place the agreed address must still be one: an address that runs on into
        // more hex digits after the span is part of something longer.
        if (f.check == &hexDigits) {
          const QList<Found> there = values(line.text.left(f.start) + value + line.text.mid(f.start + f.length));
          if (std::none_of(there.cbegin(), there.cend(),
                           [&](const Found& t) { return t.start == f.start && t.value == value; }) ||
              runsOnInHex(line.text, f.start + f.length))
            continue;
        }
      }
      const double s = score(r, point);
      if (!best || s < bestScore) {
        best = ScreenAsset{value, r};
        bestScore = s;
      }
    }
  }
  return best;
}
