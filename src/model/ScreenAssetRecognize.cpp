// Text recognition of a captured strip, and the rules that keep a misread from naming a token.
#include "model/ScreenAsset.h"

#include "model/HoverVideo.h"
#include "platform/ScreenSpace.h"
#include "platform/TextRecognizer.h"

#include <QImage>

#include <cmath>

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

// Where a recognised line may hold an address the engine garbled ("1l" for "1", a space inside):
// "0x" (or "Ox") and the run of letters and digits after it, single spaces allowed until it is
// address-long.
QList<std::pair<qsizetype, qsizetype>> addressSpans(const QString& line) {
  QList<std::pair<qsizetype, qsizetype>> spans;
  for (qsizetype at = 0; at + 1 < line.size(); ++at) {
    // The engine reads the leading zero as a letter O as often as not.
    const QChar zero = line[at];
    if ((zero != u'0' && zero != u'O' && zero != u'o') || line[at + 1] != u'x') continue;
    if (at > 0 && line[at - 1].isLetterOrNumber()) continue;
    qsizetype end = at + 2, glyphs = 2;
    while (end < line.size()) {
      if (line[end].isLetterOrNumber()) {
        ++end, ++glyphs;
      } else if (line[end] == u' ' && glyphs < 42 && end + 1 < line.size() && line[end + 1].isLetterOrNumber()) {
        ++end;
      } else {
        break;
      }
    }
    if (glyphs >= 38) spans.append({at, end - at});
  }
  return spans;
}

const QString hexDigits = QStringLiteral("0123456789abcdefABCDEFx");
const QString linkCharacters =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~:/?#@!$&()*+,;=%");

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
    QList<Found> found;
    if (video) {
      const Joined joined = joinedLinks(line.text);
      for (const Found& f : HoverVideo::matches(joined.text)) {
        const qsizetype start = joined.from[f.start];
        const qsizetype end = joined.from[f.start + f.length - 1] + 1;
        found.append({start, end - start, f.value});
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
              if (f.length > 0) found.append({0, line.text.size(), f.value});
        }
    }
    if (dex) {
      for (const Found& f : values(line.text))
        if (!f.value.startsWith(u"0x")) found.append(f);
      // Addresses come only from the hex-only re-read of their span, which must give one valid
      // address that a second re-read, at another scale, gives again.
      if (!holdsLongHash(line.text))
        for (const auto& [start, length] : addressSpans(line.text)) found.append({start, length, QString()});
    }
    for (const Found& f : found) {
      const std::optional<QRectF> box = line.boundingBox(f.start, f.length, size);
      if (!box) continue;
      const QRectF r(area.left() + box->left() * area.width(), area.top() + box->top() * area.height(),
                     box->width() * area.width(), box->height() * area.height());
      if (r.width() <= 8 || r.height() <= 3 || r.left() <= area.left() + 2 || r.right() >= area.right() - 2) continue;
      if (!ScreenSpace::contains(r.adjusted(-14, -9, 14, 9), point)) continue;
      QString value = f.value;
      if (value.isEmpty()) {
        // A margin of a line's height all round: the engine reads a glyph cut close worse.
        const int pad = int(box->height() * size.height());
        const QRect pixels =
            QRect(int(box->left() * size.width()) - pad, int((1 - box->bottom()) * size.height()) - pad,
                  int(box->width() * size.width()) + 2 * pad, int(box->height() * size.height()) + 2 * pad)
                .intersected(image.rect());
        // Read again at a few scales until two reads give the same valid address.
        QStringList reads;
        std::optional<QString> agreed;
        for (const double scale : {1.0, 0.75, 0.6, 0.85, 0.5, 1.1}) {
          const QImage part = scale == 1.0 ? image.copy(pixels)
                                           : image.copy(pixels).scaled(int(pixels.width() * scale),
                                                                       int(pixels.height() * scale),
                                                                       Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
          const auto again = engine.reread(part, part.rect(), hexDigits);
          if (!again) continue;
          const QString read = QString(*again).remove(u' ');
          const QList<Found> addresses = values(read);
          if (addresses.size() != 1 || addresses[0].length != read.size()) continue;
          // Letter case aside: the engine mixes up c and C, f and F, and an address is the same
          // token in either case.
          for (const QString& earlier : reads)
            if (earlier.compare(read, Qt::CaseInsensitive) == 0) agreed = earlier;
          if (agreed) break;
          reads << read;
        }
        if (!agreed) continue;
        value = *agreed;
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
