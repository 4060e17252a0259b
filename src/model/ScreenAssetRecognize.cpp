// Text recognition of a captured strip, and the rules that keep a misread from naming a token.
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "model/HoverVideo.h"
#include "model/ScreenAsset.h"
#include "platform/ScreenSpace.h"
#include "platform/TextRecognizer.h"

namespace {

constexpr double minConfidence = 0.5;

double score(const QRectF& r, QPointF p) {
  return 2 * std::abs(r.center().y() - p.y()) +
         std::max(0.0, std::abs(r.center().x() - p.x()) - r.width() / 2);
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

// Where a recognised line may hold an address the engine garbled ("1l" for "1", a space inside):
// "0x" (or "Ox") and the run of letters and digits after it, single spaces allowed until it is
// address-long.
QList<std::pair<qsizetype, qsizetype>> addressSpans(const QString& line) {
  QList<std::pair<qsizetype, qsizetype>> spans;
  for (qsizetype at = 0; at + 1 < line.size(); ++at) {
    // The engine reads the leading zero as a letter O as often as not.
    const auto zero = [](QChar c) { return c == u'0' || c == u'O' || c == u'o' || c == u'\u00A9'; };
    if (!zero(line[at]) || line[at + 1] != u'x') continue;
    // It also splits the zero in two ("O0x"): the span then starts at the first half.
    qsizetype start = at;
    if (at > 0 && zero(line[at - 1]) && (at == 1 || !line[at - 2].isLetterOrNumber()))
      start = at - 1;
    else if (at > 0 && line[at - 1].isLetterOrNumber())
      continue;
    qsizetype end = at + 2, glyphs = 2;
    while (end < line.size()) {
      if (line[end].isLetterOrNumber()) {
        ++end, ++glyphs;
      } else if (line[end] == u' ' && glyphs < 42 && end + 1 < line.size() &&
                 line[end + 1].isLetterOrNumber()) {
        ++end;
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
  const QRect cut = QRect(left, int(glyphs.top()) - pad, right - left, int(glyphs.height()) + 2 * pad)
                        .intersected(image.rect());
  if (cut.isEmpty()) return QImage();
  QImage out(cut.width() + 2 * pad, cut.height(), QImage::Format_RGB32);
  // The cut's top corners lie a line's height away from the glyphs: the background.
  out.fill(image.pixelColor(cut.topLeft()));
  QPainter(&out).drawImage(pad, 0, image, cut.x(), cut.y(), cut.width(), cut.height());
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
    while (end < line.size() && end - at <= 18 &&
           (line[end].isUpper() || line[end].isDigit() || line[end] == u'_'))
      ++end;
    if (end - at >= 2 && end - at <= 18 && line[end - 1] != u'$' && (end == line.size() || line[end] == u' '))
      spans.append({at, end - at});
  }
  return spans;
}

// Whether the first glyph of the word at `start` stands out above and below the glyphs after it,
// as a "$" does around the S the engine read it as. An S keeps to the capitals' height.
bool dollarShaped(const RecognizedText& line, qsizetype start, qsizetype length) {
  if (start >= line.boxes.size() || line.boxes[start].isEmpty()) return false;
  const QRectF first = line.boxes[start];
  QList<double> tops, bottoms;
  for (qsizetype i = start + 1; i < start + length && i < line.boxes.size(); ++i)
    if (!line.boxes[i].isEmpty() && line.text[i] != u'_' && line.text[i] != u'$')
      tops << line.boxes[i].top(), bottoms << line.boxes[i].bottom();
  if (tops.isEmpty()) return false;
  std::sort(tops.begin(), tops.end());
  std::sort(bottoms.begin(), bottoms.end());
  const double top = tops[tops.size() / 2], bottom = bottoms[bottoms.size() / 2];
  const double margin = std::max(2.0, 0.08 * (bottom - top));
  return first.top() <= top - margin && first.bottom() >= bottom + margin;
}

const QString hexDigits = QStringLiteral("0123456789abcdefABCDEFx");
const QString linkCharacters =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~:/?#@!$&()*+,;=%");
const QString tickerCharacters =
    QStringLiteral("$ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_");

// A find whose value the line's reading alone does not settle, with the characters its re-read
// may give.
struct Candidate {
  qsizetype start, length;
  QString value;
  const QString* check;
};

// The token that two reads give, letter case aside (the engine mixes up c and C, f and F, and an
// address is the same token in either case): the line's own reading `first` and re-reads of `span`
// at a few scales. Each read must be one whole token of the kind that `allowed` spells. None when
// no two reads agree.
std::optional<QString> confirmed(TextRecognizer& engine, const QImage& span, const QString& allowed,
                                 const QString& first) {
  const bool address = &allowed == &hexDigits;
  QStringList reads;
  const QList<ScreenAsset::Found> firstTokens = ScreenAsset::values(first);
  if (firstTokens.size() == 1 && firstTokens[0].length == first.size() &&
      firstTokens[0].value.startsWith(u"0x") == address)
    reads << first;
  for (const double scale : {1.0, 0.75, 0.6, 0.85, 0.5, 1.1}) {
    const QImage part = scale == 1.0 ? span
                                     : span.scaled(int(span.width() * scale), int(span.height() * scale),
                                                   Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const auto again = engine.reread(part, part.rect(), allowed);
    if (!again) continue;
    QString read = QString(*again).remove(u' ');
    // Every address starts "0x", so a read that lost or garbled its zero loses nothing: its 40
    // digits are what two reads must agree on.
    if (address && read.size() <= 42 && read.size() >= 41 && read[read.size() - 41] == u'x')
      read = QStringLiteral("0") + read.right(41);
    // A span that reads as more than an address and a stray glyph or two is part of something
    // longer, a hash most often, at any scale.
    if (address && read.size() > 44) return std::nullopt;
    const QList<ScreenAsset::Found> tokens = ScreenAsset::values(read);
    if (tokens.size() != 1 || tokens[0].length != read.size() || tokens[0].value.startsWith(u"0x") != address)
      continue;
    for (const QString& earlier : reads)
      if (earlier.compare(read, Qt::CaseInsensitive) == 0) return ScreenAsset::values(earlier)[0].value;
    reads << read;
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
          const QRect pixels =
              QRect(int(box->left() * size.width()), int((1 - box->bottom()) * size.height()),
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
      std::sort(tickers.begin(), tickers.end(),
                [](const Found& a, const Found& b) { return a.start < b.start; });
      for (const Found& f : tickers) {
        const bool doubtful = f.value.isEmpty() || f.value.startsWith(u"$S");
        found.append({f.start, f.length, f.value, doubtful ? &tickerCharacters : nullptr});
      }
      // Addresses come only from a hex-only re-read of their span, which must give one valid
      // address that the line's own reading or a second re-read, at another scale, gives again.
      if (!holdsLongHash(line.text))
        for (const auto& [start, length] : addressSpans(line.text))
          found.append({start, length, QString(), &hexDigits});
    }
    for (const Candidate& f : found) {
      const std::optional<QRectF> box = line.boundingBox(f.start, f.length, size);
      if (!box) continue;
      const QRectF r(area.left() + box->left() * area.width(), area.top() + box->top() * area.height(),
                     box->width() * area.width(), box->height() * area.height());
      if (r.width() <= 8 || r.height() <= 3 || r.left() <= area.left() + 2 || r.right() >= area.right() - 2)
        continue;
      if (!ScreenSpace::contains(r.adjusted(-14, -9, 14, 9), point)) continue;
      QString value = f.value;
      if (f.check) {
        QString first = f.value;
        if (f.check == &hexDigits) {
          // The line's reading of an address span, its spaces out and each letter O (no hex
          // digit) taken for the zero it stands for.
          first = line.text.mid(f.start, f.length).remove(u' ');
          for (QChar& c : first)
            if (c == u'O' || c == u'o' || c == u'\u00A9') c = u'0';
          if (first.startsWith(u"00x")) first.remove(0, 1);
        }
        const std::optional<QString> agreed =
            confirmed(engine, spanImage(image, line, f.start, f.length), *f.check, first);
        if (agreed)
          value = *agreed;
        else if (value.isEmpty() && f.check == &tickerCharacters && dollarShaped(line, f.start, f.length)) {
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
          const QList<Found> there =
              values(line.text.left(f.start) + value + line.text.mid(f.start + f.length));
          if (std::none_of(there.cbegin(), there.cend(),
                           [&](const Found& t) { return t.start == f.start && t.value == value; }))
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
