/*
 * Paints a backdrop with a glow, roughens it with grain, lays the panel snapshot on top and saves
 * the result as a PNG. renderPreview drives it: compose builds the picture, taking its size from
 * canvas and the snapshot's corner from place, and a null image from compose ends the run before
 * any file is opened. The grain goes on before the snapshot, so the panel's own pixels stay free
 * of it.
 */
#include "panel/Preview.h"

#include "ui/Theme.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <optional>

namespace preview {

QSize canvas(const QString& name, bool right) {
  if (name.startsWith(QStringLiteral("Watch"))) return {840, 610};
  return {right ? 608 : 500, 1100};
}

QPoint place(const QString& name, bool right, QSize snapshotPoints) {
  const QSize size = canvas(name, right);
  static const std::pair<const char*, int> named[] = {
      {"Switch", 314}, {"Expanded", 256}, {"Pulse", 289}, {"Music", 296}, {"Sets", 243}};
  std::optional<int> y;
  for (const auto& [key, value] : named)
    if (name == QLatin1String(key)) y = value;
  // The 92 here and the 46 taken off below cancel out, leaving plain centring: a height of 800 on
  // 1100 gives 196, then 150. A named snapshot only loses the 46, so "Pulse" lands at 243.
  if (!y) y = (size.height() - snapshotPoints.height() + 92) / 2;
  const int x = right ? size.width() - snapshotPoints.width() : 0;
  return {x, *y - 46};
}

QImage compose(const QImage& snapshot, const QString& name, bool right) {
  const QSize size = canvas(name, right);
  QImage out(size, QImage::Format_RGBA8888_Premultiplied);
  if (out.isNull()) return out;
  const PreviewColours& colours = previewColours(right);
  const double h = size.height();
  // The layout is drawn with its origin at the bottom-left corner; this one flip maps each of
  // its points to Qt's top-left origin: (x, y) becomes (x, h - y).
  auto flip = [h](double x, double y) { return QPointF(x, h - y); };
  {
    // This painter's block must close before the grain loop writes to the image's bytes directly.
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient backdrop(flip(0, h), flip(140, 0));
    const double stops[] = {0, 0.32, 0.68, 1};
    for (int i = 0; i < 4; ++i) backdrop.setColorAt(stops[i], colours.stops[i]);
    backdrop.setSpread(QGradient::PadSpread);
    p.fillRect(QRect(QPoint(), size), backdrop);
    const QPointF centre = right ? flip(110, 350) : flip(415, 530);
    QRadialGradient glow(centre, 360);
    glow.setColorAt(0, colours.glowInner);
    glow.setColorAt(1, colours.glowOuter);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, 360, 360);
  }
  // Grain: the same grey offset on the three colour bytes of each pixel, from a generator that
  // always starts at 121, so every picture of one canvas size has the same grain.
  quint32 state = 121;
  for (int y = 0; y < size.height(); ++y) {
    uchar* row = out.scanLine(y);
    for (int x = 0; x < size.width(); ++x) {
      state = state * 1664525u + 1013904223u;
      // The top three bits give 0 to 7, so the offset runs from -4 to 3; the clamp below keeps 254
      // + 3 at 255 instead of wrapping to 1.
      const int offset = int(state >> 29) - 4;
      uchar* px = row + 4 * x;
      for (int c = 0; c < 3; ++c) px[c] = uchar(std::clamp(int(px[c]) + offset, 0, 255));
    }
  }
  const double ratio = snapshot.devicePixelRatio() > 0 ? snapshot.devicePixelRatio() : 1;
  // Whole points serve the placement only; the drawing below keeps any fraction. At ratio 2, 800
  // pixels cover 400 canvas pixels.
  const QSize points(int(std::floor(snapshot.width() / ratio)), int(std::floor(snapshot.height() / ratio)));
  const QPoint at = place(name, right, points);
  QPainter p(&out);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRectF(QPointF(at), QSizeF(snapshot.width() / ratio, snapshot.height() / ratio)), snapshot);
  return out;
}

}  // namespace preview

bool renderPreview(const QImage& snapshot, const QString& name, bool right, const QString& folder) {
  const QImage picture = preview::compose(snapshot, name, right);
  if (picture.isNull()) return false;
  // QSaveFile replaces an existing picture only on commit, so a failed encode leaves the earlier
  // one in place.
  QSaveFile file(QDir(folder).filePath(name + QStringLiteral("-desktop.png")));
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (!picture.save(&file, "PNG")) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}
