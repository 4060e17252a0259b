/*
 * Turns a symbol name into a tinted pixmap and paints it. draw() asks pixmap() for a raster at the
 * painter's device ratio; pixmap() answers from a cache or composes the symbol's SVG files, found
 * through the table, and recolours them. The cache is shared by every call and has no lock, so
 * both belong on the GUI thread, as QPixmap does. A name missing from the table becomes an empty
 * file list, then a null pixmap, and finally draws nothing.
 */
#include "ui/Symbols.h"

#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <cmath>
#include <utility>

namespace {

// The bootstrap names must also stand in Symbols.txt, which decides what is compiled in.
const QHash<QString, QStringList>& table() {
  // Built on the first call and then shared. A value with two entries is a layered symbol:
  // "pin.slash" paints the pin and then the slash over it.
  static const QHash<QString, QStringList> t{
      {"arrow.clockwise", {"arrow-clockwise"}},
      {"slider.horizontal.3", {"sliders"}},
      {"arrow.down.circle.fill", {"arrow-down-circle-fill"}},
      {"arrow.down.to.line", {"arrow-bar-down"}},
      {"testtube.2", {"eyedropper"}},
      {"play.circle", {"play-circle"}},
      {"arrow.up.left", {"arrow-up-left"}},
      {"sidebar.right", {"layout-sidebar-reverse"}},
      {"square.stack.3d.up.fill", {"layers-fill"}},
      {"dollarsign.circle", {"coin"}},
      {"clock.arrow.circlepath", {"clock-history"}},
      {"arrow.down.circle", {"arrow-down-circle"}},
      {"arrow.left.to.line", {"chevron-bar-left"}},
      {"arrow.right.to.line", {"chevron-bar-right"}},
      {"arrow.turn.down.right", {"arrow-return-right"}},
      {"at", {"at"}},
      {"chart.line.uptrend.xyaxis", {"graph-up-arrow"}},
      {"chart.xyaxis.line", {"graph-up"}},
      {"arrow.uturn.backward", {"arrow-counterclockwise"}},
      {"arrow.backward", {"arrow-left"}},
      {"arrow.triangle.2.circlepath", {"arrow-repeat"}},
      {"checkmark.circle.fill", {"check-circle-fill"}},
      {"circle", {"circle"}},
      {"chevron.down", {"chevron-down"}},
      {"chevron.left", {"chevron-left"}},
      {"chevron.right", {"chevron-right"}},
      {"chevron.up", {"chevron-up"}},
      {"clock", {"clock"}},
      {"cube", {"box"}},
      {"doc.on.clipboard", {"clipboard"}},
      {"ellipsis", {"three-dots"}},
      {"exclamationmark.triangle", {"exclamation-triangle"}},
      {"externaldrive.fill", {"device-hdd-fill"}},
      {"exclamationmark.triangle.fill", {"exclamation-triangle-fill"}},
      {"gearshape", {"gear"}},
      {"info.circle", {"info-circle"}},
      {"number", {"hash"}},
      {"key", {"key"}},
      {"key.fill", {"key-fill"}},
      {"link", {"link"}},
      {"magnifyingglass", {"search"}},
      {"person.2", {"people"}},
      {"person.crop.circle", {"person-circle"}},
      {"person.crop.circle.badge.checkmark", {"person-check"}},
      {"person.text.rectangle", {"person-vcard"}},
      {"pin", {"pin"}},
      {"pin.fill", {"pin-fill"}},
      {"pin.slash", {"pin", "slash-lg"}},
      {"plus", {"plus-lg"}},
      {"questionmark.circle", {"question-circle"}},
      {"square.grid.2x2", {"grid"}},
      {"square.stack", {"stack"}},
      {"text.alignleft", {"text-left"}},
      {"text.bubble", {"chat-left-text"}},
      {"text.viewfinder", {"fullscreen", "text-left"}},
      {"timer", {"stopwatch"}},
      {"trash", {"trash"}},
      {"xmark.circle.fill", {"x-circle-fill"}},
      {"play.rectangle.fill", {"play-btn-fill"}},
      {"film", {"film"}},
      {"rectangle.stack", {"collection"}},
      {"arrow.up.left.and.arrow.down.right", {"arrows-angle-expand"}},
      {"arrow.down.right.and.arrow.up.left", {"arrows-angle-contract"}},
      {"rectangle.lefthalf.filled", {"layout-sidebar-inset"}},
      {"rectangle.righthalf.filled", {"layout-sidebar-inset-reverse"}},
      {"xmark", {"x-lg"}},
      {"folder", {"folder"}},
      {"arrow.right.circle.fill", {"arrow-right-circle-fill"}},
      {"macwindow", {"window"}},
      {"play.circle.fill", {"play-circle-fill"}},
      {"macwindow.on.rectangle", {"window-stack"}},
      {"play.fill", {"play-fill"}},
      {"backward.fill", {"rewind-fill"}},
      {"forward.fill", {"fast-forward-fill"}},
      {"music.note", {"music-note"}},
      {"pause.fill", {"pause-fill"}},
      {"rectangle.split.2x1", {"layout-split"}},
      {"globe", {"globe"}},
      {"gobackward.10", {"rewind"}},
      {"goforward.10", {"fast-forward"}},
      {"rectangle.on.rectangle", {"pip"}},
      {"viewfinder", {"fullscreen"}},
      {"crop", {"crop"}},
      {"arrow.counterclockwise", {"arrow-counterclockwise"}},
      {"bolt.fill", {"lightning-charge-fill"}},
      {"cube.fill", {"box-fill"}},
      {"cube.transparent", {"box"}},
      {"slider.horizontal.3", {"sliders"}},
      {"checkmark", {"check-lg"}},
      {"gauge.with.dots.needle.33percent", {"speedometer2"}},
      {"square.grid.3x3", {"grid-3x3"}},
      {"calendar", {"calendar3"}},
      {"doc.text.magnifyingglass", {"file-earmark-text"}},
      {"megaphone.fill", {"megaphone-fill"}},
  };
  return t;
}

// Identifies one finished raster: its name, its edge in device pixels and its tint with alpha, so
// another colour or another pixel size is rendered anew.
struct Key {
  QString symbol;
  int pixels;
  QRgb tint;
  bool operator==(const Key&) const = default;
};
// QHash finds this by argument-dependent lookup. Equal keys must hash alike, so it mixes the same
// three fields that the defaulted comparison uses.
size_t qHash(const Key& k, size_t seed = 0) {
  return qHashMulti(seed, k.symbol, k.pixels, k.tint);
}

}  // namespace

namespace Symbols {

QStringList resources(const QString& symbol) {
  QStringList out;
  for (const QString& name : table().value(symbol)) out << QStringLiteral(":/icons/%1.svg").arg(name);
  return out;
}

QStringList names() {
  return table().keys();
}

QPixmap pixmap(const QString& symbol, double size, const QColor& tint, qreal ratio) {
  static QHash<Key, QPixmap> cache;
  // Pixmaps belong to the application object; they go with it, not at process exit.
  static const bool releasedWithApp = [] {
    // The initialiser runs once, at the first call, so the application object must exist by then
    // for the clearing to be connected.
    if (QCoreApplication* app = QCoreApplication::instance())
      QObject::connect(app, &QObject::destroyed, [] { cache.clear(); });
    return true;
  }();
  (void)releasedWithApp;
  // 14 points at a ratio of 1.5 give 21 pixels. At least one pixel is kept, since an image of size
  // 0 would be null and could not be painted on.
  const int pixels = std::max(1, int(std::lround(size * ratio)));
  const Key key{symbol, pixels, tint.rgba()};
  if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;
  const QStringList files = resources(symbol);
  if (files.isEmpty()) return {};
  QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, and the tint step below relies on alpha 0 wherever no
  // icon has painted.
  image.fill(Qt::transparent);
  {
    // The inner scope ends the painter before the image is moved into a pixmap.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Through Qt's image plugin, which loads the SVG library at the first symbol drawn: the idle
    // app draws none.
    for (const QString& file : files) {
      QImageReader reader(file, "svg");
      reader.setScaledSize(QSize(pixels, pixels));
      p.drawImage(QPointF(0, 0), reader.read());
    }
    // The icons draw in black; the tint takes their shape.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // SourceIn multiplies the tint by the alpha already there: a pixel covered by half takes half
    // the tint, and an empty one stays clear.
    p.fillRect(image.rect(), tint);
  }
  QPixmap out = QPixmap::fromImage(std::move(image));
  out.setDevicePixelRatio(ratio);
  // Keeps at most 513 entries: the one that follows starts a new cache. Pixmaps already handed out
  // keep their shared data.
  if (cache.size() > 512) cache.clear();
  cache.insert(key, out);
  return out;
}

void draw(QPainter& p, const QString& symbol, const QRectF& box, double size, const QColor& tint, double degrees) {
  const QPixmap pm = pixmap(symbol, size, tint, p.device() ? p.device()->devicePixelRatioF() : 1.0);
  if (pm.isNull()) return;
  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // With the origin moved to the box's centre first, the rotation turns the symbol in place.
  p.translate(box.center());
  if (degrees != 0) p.rotate(degrees);
  // The source is in device pixels and the target in logical ones: 14 points at ratio 2 draw 28
  // pixels into a square of 14.
  p.drawPixmap(QRectF(-size / 2, -size / 2, size, size), pm, QRectF(pm.rect()));
  p.restore();
}

}  // namespace Symbols
