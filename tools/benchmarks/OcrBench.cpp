// The screen recogniser on the bench set, one core (the engine keeps to one thread):
// - synthetic strips: the lens's own style (white monospaced text on near-black, drawn at 2x), and
//   1x desktop text in sans, serif, geometric and monospaced faces at 13 to 18 px, dark on light,
//   light on dark, on coloured fills, and inside a window whose surround differs (light dialogs on
//   black and on dark blue desktops, dark windows on light ones);
// - with a display (tools/bench gives its Xvfb), real captures cropped as the lens crops: a GTK
//   dialog (zenity, its default font) on a black and on a light root window, and an xterm in its
//   default bitmap font, whose figure is reported apart.
// Addresses as screens write them (EIP-55 mixed case, or lower case) inside a sentence, tickers,
// and 64-digit hashes that must give no address. A held-out set, in faces, sizes and grounds the
// others do not use, is measured last and apart; nothing is tuned on it.
// A small-text variant of the first set (its faces and looks at 11 and 12 px) is measured apart
// when asked for.
// A large-text variant (21 px, half bold, the pointer high or low on the line) likewise.
// Usage: ocr_bench [SYNTHETIC_STRIPS [CAPTURES [HELD_OUT_STRIPS [SMALL_STRIPS [LARGE_STRIPS]]]]]
#include "model/AddressChecksum.h"
#include "model/ScreenAsset.h"
#include "platform/ScreenCapture.h"
#include "platform/ScreenSpace.h"
#include "platform/TextRecognizer.h"
#include "support/TextStrip.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

// Xlib last: its macros clash with Qt.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

enum class Kind { address, ticker, hash };

// What the strip being read shows, for the list of misses.
QString shown;

struct Tally {
  int addresses = 0, found = 0, wrong = 0, hashes = 0, fromHash = 0, tickers = 0, tickersFound = 0;
  std::vector<double> ms;

  void add(Kind kind, const QString& expected, const std::optional<ScreenAsset>& asset, double took,
           const QImage& image = {}) {
    ms.push_back(took);
    const QString value = asset ? asset->value : QString();
    // OCR_BENCH_MISSES=folder keeps the strips read wrong, or not at all, for a look.
    static const QString misses = qEnvironmentVariable("OCR_BENCH_MISSES");
    const bool missed =
        kind == Kind::hash ? value.startsWith(u"0x") : value.compare(expected, Qt::CaseInsensitive) != 0;
    if (!misses.isEmpty() && missed && !image.isNull()) {
      static int n = 0;
      const QString name = QStringLiteral("%1/%2-%3.png")
                               .arg(misses)
                               .arg(++n, 3, 10, QChar(u'0'))
                               .arg(value.isEmpty() ? QStringLiteral("none") : QStringLiteral("wrong"));
      image.save(name);
      std::printf("    %s (%s): %s read %s\n", qPrintable(name), qPrintable(shown), qPrintable(expected),
                  qPrintable(value));
    }
    if (kind == Kind::address) {
      ++addresses;
      if (value.compare(expected, Qt::CaseInsensitive) == 0)
        ++found;
      else if (value.startsWith(u"0x"))
        ++wrong;
    } else if (kind == Kind::ticker) {
      ++tickers;
      if (value == expected) ++tickersFound;
    } else {
      ++hashes;
      if (value.startsWith(u"0x")) ++fromHash;
    }
  }
  void add(const Tally& other) {
    addresses += other.addresses, found += other.found, wrong += other.wrong, hashes += other.hashes;
    fromHash += other.fromHash, tickers += other.tickers, tickersFound += other.tickersFound;
    ms.insert(ms.end(), other.ms.begin(), other.ms.end());
  }
  double at(double q) const {
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    return sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, size_t(q * sorted.size()))];
  }
  void line(const char* name) const {
    std::printf("  %-34s addresses %d/%d, %d misread as another; tickers %d/%d; 64-hex gave %d/%d; median %.0f ms\n",
                name, found, addresses, wrong, tickersFound, tickers, fromHash, hashes, at(0.5));
  }
  void summary(const char* what) const {
    std::printf(
        "ocr, %s: addresses found %.1f %% (%d/%d, case aside), read as another address %d (%s), "
        "addresses from 64-hex %d/%d, tickers %.1f %% (%d/%d)\n",
        what, addresses ? 100.0 * found / addresses : 0, found, addresses, wrong,
        wrong ? ("1 in " + QByteArray::number(addresses / wrong)).constData() : "none", fromHash, hashes,
        tickers ? 100.0 * tickersFound / tickers : 0, tickersFound, tickers);
    std::printf("ocr, %s: per strip on one core: median %.0f ms, p95 %.0f ms (%zu strips)\n", what, at(0.5), at(0.95),
                ms.size());
  }
};

QString hex(QRandomGenerator& random, int digits) {
  static const char* lower = "0123456789abcdef";
  QString out;
  for (int i = 0; i < digits; ++i) out += QChar::fromLatin1(lower[random.bounded(16)]);
  return out;
}

// Half of the addresses in their checksum's case, as wallets and explorers show them, half in
// lower case.
QString address(QRandomGenerator& random, bool checksummed) {
  const QString lower = QStringLiteral("0x") + hex(random, 40);
  return checksummed ? AddressChecksum::written(lower) : lower;
}

QString ticker(QRandomGenerator& random) {
  QString out = QStringLiteral("$");
  const int n = 3 + random.bounded(4);
  for (int i = 0; i < n; ++i) out += QChar(u'A' + random.bounded(26));
  return out;
}

std::optional<ScreenAsset> timedRead(TextRecognizer& engine, const QImage& image, QRectF area, QPointF point,
                                     double& took) {
  QElapsedTimer timer;
  timer.start();
  std::optional<ScreenAsset> asset;
  try {
    asset = ScreenAsset::recognize(engine, image, area, point);
  } catch (const TextRecognizer::Failure&) {
  }
  took = timer.nsecsElapsed() / 1e6;
  return asset;
}

// A look of desktop text: its ink and paper, and the window it may stand in.
struct Look {
  const char* name;
  QColor ink, paper;
  std::optional<QColor> window;  // the text's own background, the paper around it
};

// How a variant of the set draws its desktop text: 13 to 18 px for the set proper; smaller, or
// larger, bolder and off the line's middle, for variants of its faces and looks that such text is
// tuned on without the held-out set.
struct Variant {
  std::pair<int, int> sizes{13, 18};
  bool lensStrips = true;
  bool boldAndOffCentre = false;
};

Tally synthetic(TextRecognizer& engine, QRandomGenerator& random, int strips, Variant variant = {}) {
  const auto sizes = variant.sizes;
  const bool lensStrips = variant.lensStrips;
  const char* faces[] = {"DejaVu Sans",      "DejaVu Serif",    "DejaVu Sans Mono", "Liberation Sans",
                         "Liberation Serif", "Liberation Mono", "URW Gothic",       "Nimbus Mono PS"};
  const Look looks[] = {
      {"dark on white", QColor(0x1d, 0x1d, 0x1f), Qt::white, {}},
      {"light on dark", QColor(0xe8, 0xe8, 0xe8), QColor(0x1e, 0x1e, 0x1e), {}},
      {"white on blue", Qt::white, QColor(0x15, 0x65, 0xc0), {}},
      {"dark on pale yellow", QColor(0x3a, 0x30, 0x00), QColor(0xff, 0xf4, 0xc2), {}},
      {"light window, black desktop", QColor(0x2e, 0x34, 0x36), Qt::black, QColor(0xf6, 0xf5, 0xf4)},
      {"light window, dark blue desktop", QColor(0x2e, 0x34, 0x36), QColor(0x0b, 0x1f, 0x3a), QColor(0xfa, 0xfa, 0xfa)},
      {"dark window, light desktop", Qt::white, QColor(0xe8, 0xe8, 0xe8), QColor(0x24, 0x24, 0x24)},
      {"grey on white, low contrast", QColor(0x6b, 0x6b, 0x6b), Qt::white, {}},
  };
  const QString prefixes[] = {QStringLiteral("CA: "), QStringLiteral("contract "), QStringLiteral("token at "),
                              QStringLiteral("buy "), QString()};
  std::map<QString, Tally> byLook;
  Tally lens, all;
  for (int i = 0; i < strips; ++i) {
    const int kind = i % 4;  // an EIP-55 address, a lower-case one, a ticker, a hash
    const bool lensStyle = lensStrips && i % 9 == 0;
    QString expected, text;
    if (kind < 2) {
      expected = address(random, kind == 0);
      text = prefixes[random.bounded(5)] + expected + QStringLiteral(" on Robinhood");
    } else if (kind == 2) {
      expected = ticker(random);
      text = QStringLiteral("Markets · ") + expected + QStringLiteral(" is up");
    } else {
      expected = QStringLiteral("0x") + hex(random, 64);
      text = QStringLiteral("tx ") + expected;
    }
    TextStrip strip{text};
    const Look& look = looks[random.bounded(int(std::size(looks)))];
    if (!lensStyle) {
      strip.family = QString::fromLatin1(faces[random.bounded(int(std::size(faces)))]);
      strip.pixelSize = sizes.first + random.bounded(sizes.second - sizes.first + 1);
      strip.weight = variant.boldAndOffCentre && random.bounded(2) == 0 ? 700 : 400;
      strip.scale = 1;
      strip.ink = look.ink;
      strip.paper = look.paper;
    }
    // The pointer rests on some glyph of the value: the strip is centred there.
    const QRectF target = strip.place(expected);
    strip.shift = strip.width / 2.0 - (target.left() + random.bounded(1.0) * target.width());
    if (variant.boldAndOffCentre) strip.drop = (random.bounded(1.0) - 0.5) * 0.6 * target.height();
    if (!lensStyle && look.window) {
      // The text sits in the window's top-left part, as a dialog's label does.
      const QRectF placed = strip.place(text);
      const double margin = 10 + random.bounded(50);
      const double above = 8 + random.bounded(40), below = 8 + random.bounded(60);
      strip.window = QRectF(placed.left() - margin, placed.top() - above,
                            placed.width() + margin + 20 + random.bounded(300), placed.height() + above + below);
      strip.windowPaper = *look.window;
    }
    const QRectF area(0, 0, strip.width, strip.height);
    const QPointF point(strip.width / 2.0, strip.height / 2.0);
    shown = lensStyle ? QStringLiteral("lens style")
                      : QStringLiteral("%1 %2 px, %3").arg(strip.family).arg(strip.pixelSize).arg(look.name);
    double took = 0;
    const QImage image = strip.render();
    const auto asset = timedRead(engine, image, area, point, took);
    const Kind k = kind < 2 ? Kind::address : kind == 2 ? Kind::ticker : Kind::hash;
    (lensStyle ? lens : byLook[QString::fromLatin1(look.name)]).add(k, expected, asset, took, image);
    all.add(k, expected, asset, took);
  }
  if (lensStrips) lens.line("lens style, 2x");
  for (const auto& [name, tally] : byLook) tally.line(name.toUtf8().constData());
  return all;
}

// Strips in faces, sizes, weights and grounds that the set above never uses, and the pointer
// anywhere on the value's glyphs, high or low on them as well as along them: kept apart, so that
// what is tuned on the set above is measured on text it has not seen.
Tally heldOut(TextRecognizer& engine, QRandomGenerator& random, int strips) {
  const char* faces[] = {"Nimbus Sans", "Nimbus Roman", "C059", "P052", "URW Bookman", "Nimbus Sans Narrow"};
  const int sizes[] = {12, 19, 20, 22};
  const Look looks[] = {
      {"dark grey on light grey", QColor(0x33, 0x33, 0x33), QColor(0xec, 0xec, 0xec), {}},
      {"white on dark green", Qt::white, QColor(0x1b, 0x4d, 0x2c), {}},
      {"pale on slate", QColor(0xd0, 0xd8, 0xe0), QColor(0x2b, 0x33, 0x3d), {}},
      {"black on pale blue", Qt::black, QColor(0xdd, 0xee, 0xff), {}},
      {"light window, grey desktop", QColor(0x2e, 0x34, 0x36), QColor(0x80, 0x80, 0x80), QColor(0xf6, 0xf5, 0xf4)},
      {"dark window, white desktop", QColor(0xee, 0xee, 0xee), Qt::white, QColor(0x30, 0x30, 0x38)},
  };
  std::map<QString, Tally> byLook;
  Tally all;
  for (int i = 0; i < strips; ++i) {
    const int kind = i % 4;
    QString expected, text;
    if (kind < 2) {
      expected = address(random, kind == 0);
      text = QStringLiteral("Token ") + expected + QStringLiteral(" listed");
    } else if (kind == 2) {
      expected = ticker(random);
      text = QStringLiteral("Trending ") + expected + QStringLiteral(" now");
    } else {
      expected = QStringLiteral("0x") + hex(random, 64);
      text = QStringLiteral("hash ") + expected;
    }
    TextStrip strip{text};
    const Look& look = looks[random.bounded(int(std::size(looks)))];
    strip.family = QString::fromLatin1(faces[random.bounded(int(std::size(faces)))]);
    strip.pixelSize = sizes[random.bounded(int(std::size(sizes)))];
    strip.weight = random.bounded(3) == 0 ? 700 : 400;
    strip.scale = 1;
    strip.ink = look.ink;
    strip.paper = look.paper;
    const QRectF target = strip.place(expected);
    strip.shift = strip.width / 2.0 - (target.left() + random.bounded(1.0) * target.width());
    // The glyphs fill about the middle half of the line's height.
    strip.drop = (random.bounded(1.0) - 0.5) * 0.5 * target.height();
    if (look.window) {
      const QRectF placed = strip.place(text);
      const double margin = 10 + random.bounded(50);
      const double above = 8 + random.bounded(40), below = 8 + random.bounded(60);
      strip.window = QRectF(placed.left() - margin, placed.top() - above,
                            placed.width() + margin + 20 + random.bounded(300), placed.height() + above + below);
      strip.windowPaper = *look.window;
    }
    const QRectF area(0, 0, strip.width, strip.height);
    const QPointF point(strip.width / 2.0, strip.height / 2.0);
    shown = QStringLiteral("held out: %1 %2 px, %3").arg(strip.family).arg(strip.pixelSize).arg(look.name);
    double took = 0;
    const QImage image = strip.render();
    const auto asset = timedRead(engine, image, area, point, took);
    const Kind k = kind < 2 ? Kind::address : kind == 2 ? Kind::ticker : Kind::hash;
    byLook[QString::fromLatin1(look.name)].add(k, expected, asset, took, image);
    all.add(k, expected, asset, took);
  }
  for (const auto& [name, tally] : byLook) tally.line(name.toUtf8().constData());
  return all;
}

// Real windows under the display in $DISPLAY, read as the lens reads them.
class Desktop {
public:
  Desktop() : dpy(XOpenDisplay(nullptr)), capture(ScreenCapture::createSystem()) {
    // Windows come and go while the tree is read.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  ~Desktop() {
    if (dpy) XCloseDisplay(dpy);
  }
  bool usable() const { return dpy && capture->preflight(); }

  void rootColour(QColor colour) {
    Window root = DefaultRootWindow(dpy);
    XSetWindowBackground(dpy, root, colour.rgb() & 0xffffff);
    XClearWindow(dpy, root);
    XSync(dpy, False);
  }

  // The client area of the first mapped window of `pid`, waiting up to 10 s for it.
  std::optional<QRect> windowOf(qint64 pid) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
      if (const auto found = clientOf(pid)) {
        QThread::msleep(400);  // its first frame drawn
        return clientOf(pid);
      }
      QThread::msleep(50);
    }
    return std::nullopt;
  }

  bool mapped(qint64 pid) { return bool(clientOf(pid)); }

  // The lens's capture and read around `pointer` (root pixels, top-left).
  std::optional<ScreenAsset> read(TextRecognizer& engine, QPoint pointer, double& took, QImage& image) {
    const double height = DisplayHeight(dpy, DefaultScreen(dpy));
    const QRectF screen(0, 0, DisplayWidth(dpy, DefaultScreen(dpy)), height);
    const QPointF point = ScreenSpace::flip(QPointF(pointer) + QPointF(0.5, 0.5), height);
    const QRectF crop = ScreenAsset::crop(point, screen);
    image = capture->captureScreen(ScreenSpace::flip(crop, height).toAlignedRect());
    return timedRead(engine, image, crop, point, took);
  }

  // Where the one line of text in a dialog's capture lies: the widest run of ink, its gaps under
  // 10 pixels, in the band of rows that holds it. Root pixels.
  std::optional<QPoint> labelIn(const QRect& window) {
    const QImage shot = capture->captureScreen(window);
    if (shot.isNull()) return std::nullopt;
    const QRgb paper = shot.pixel(4, shot.height() / 2);
    auto ink = [&](int x, int y) { return std::abs(qGray(shot.pixel(x, y)) - qGray(paper)) > 60; };
    QRect best;
    for (int y = 0; y < shot.height(); ++y) {
      int start = -1, last = -10;
      for (int x = 0; x <= shot.width(); ++x) {
        const bool here = x < shot.width() && ink(x, y);
        if (here && start < 0) start = x;
        if (here) last = x;
        if (start >= 0 && (x == shot.width() || (!here && x - last >= 10))) {
          if (last - start > best.width()) best = QRect(start, y, last - start + 1, 1);
          start = -1;
        }
      }
    }
    if (best.width() < 100) return std::nullopt;
    int top = best.y(), bottom = best.y();
    auto rowInk = [&](int y) {
      for (int x = best.left(); x <= best.right(); ++x)
        if (ink(x, y)) return true;
      return false;
    };
    while (top > 0 && rowInk(top - 1)) --top;
    while (bottom + 1 < shot.height() && rowInk(bottom + 1)) ++bottom;
    return window.topLeft() + QPoint(best.center().x(), (top + bottom) / 2);
  }

private:
  std::optional<unsigned long> cardinal(Window w, Atom name) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::optional<unsigned long> value;
    if (XGetWindowProperty(dpy, w, name, 0, 1, False, AnyPropertyType, &type, &format, &items, &remaining, &data) ==
            Success &&
        data && format == 32 && items == 1)
      value = *reinterpret_cast<unsigned long*>(data) & 0xFFFFFFFFul;
    if (data) XFree(data);
    return value;
  }
  std::optional<QRect> clientOf(qint64 pid) {
    const Atom pidAtom = XInternAtom(dpy, "_NET_WM_PID", False);
    Window root = DefaultRootWindow(dpy), parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::optional<QRect> found;
    // Every top-level client, managed or not: a window manager's frames hold theirs one level down.
    std::vector<Window> windows;
    if (XQueryTree(dpy, root, &root, &parent, &children, &count)) {
      for (unsigned int i = 0; i < count; ++i) {
        windows.push_back(children[i]);
        Window r = 0, p = 0, *inner = nullptr;
        unsigned int n = 0;
        if (XQueryTree(dpy, children[i], &r, &p, &inner, &n)) {
          for (unsigned int j = 0; j < n; ++j) windows.push_back(inner[j]);
          if (inner) XFree(inner);
        }
      }
      if (children) XFree(children);
    }
    for (Window w : windows) {
      XWindowAttributes a{};
      int x = 0, y = 0;
      Window child = 0;
      if (cardinal(w, pidAtom) == std::optional<unsigned long>(pid) && XGetWindowAttributes(dpy, w, &a) &&
          a.map_state == IsViewable && a.width > 40 &&
          XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, &x, &y, &child))
        return QRect(x, y, a.width, a.height);
    }
    return found;
  }

  Display* dpy;
  std::unique_ptr<ScreenCapture> capture;
};

void stop(QProcess& p, Desktop& desktop) {
  const qint64 pid = p.processId();
  p.kill();
  p.waitForFinished(5000);
  // Its window gone before the next is read.
  QElapsedTimer waited;
  waited.start();
  while (desktop.mapped(pid) && waited.elapsed() < 3000) QThread::msleep(20);
}

// A zenity dialog showing each address in the desktop's default font, on each root colour.
Tally dialogs(TextRecognizer& engine, Desktop& desktop, QRandomGenerator& random, int perColour) {
  Tally all;
  const std::pair<const char*, QColor> roots[] = {{"GTK dialog, black desktop", Qt::black},
                                                  {"GTK dialog, light desktop", QColor(0xd4, 0xd4, 0xd4)}};
  for (const auto& [name, colour] : roots) {
    desktop.rootColour(colour);
    shown = QString::fromLatin1(name);
    Tally tally;
    for (int i = 0; i < perColour; ++i) {
      const QString expected = address(random, i % 2 == 0);
      QProcess zenity;
      zenity.start(QStringLiteral("zenity"), {"--info", "--no-wrap", "--text", expected});
      if (!zenity.waitForStarted(5000)) break;
      const auto window = desktop.windowOf(zenity.processId());
      const auto label = window ? desktop.labelIn(*window) : std::nullopt;
      if (label) {
        double took = 0;
        QImage image;
        const auto asset = desktop.read(engine, *label, took, image);
        tally.add(Kind::address, expected, asset, took, image);
      }
      stop(zenity, desktop);
    }
    tally.line(name);
    all.add(tally);
  }
  return all;
}

// An xterm in its default font (the 6 by 13 bitmap "fixed"), on a light root colour.
Tally terminals(TextRecognizer& engine, Desktop& desktop, QRandomGenerator& random, int count) {
  Tally tally;
  desktop.rootColour(QColor(0xd4, 0xd4, 0xd4));
  shown = QStringLiteral("xterm");
  for (int i = 0; i < count; ++i) {
    const QString expected = address(random, i % 2 == 0);
    QProcess term;
    term.start(QStringLiteral("xterm"),
               {"-geometry", "60x3+60+300", "-e", "sh", "-c", "printf '%s\\n' " + expected + "; sleep 600"});
    if (!term.waitForStarted(5000)) break;
    if (const auto window = desktop.windowOf(term.processId())) {
      // Two pixels of inner border, then cells 6 pixels wide and 13 high; the pointer on the
      // address's middle.
      const QPoint pointer = window->topLeft() + QPoint(2 + 21 * 6, 2 + 6);
      double took = 0;
      QImage image;
      const auto asset = desktop.read(engine, pointer, took, image);
      tally.add(Kind::address, expected, asset, took, image);
    }
    stop(term, desktop);
  }
  tally.line("xterm, default bitmap font");
  return tally;
}

}  // namespace

int main(int argc, char** argv) {
  const QByteArray display = qgetenv("DISPLAY");
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  TextRecognizer::useModule(QStringLiteral(VELTRAX_OCR_MODULE));
  if (argc > 1 && QByteArray(argv[1]).endsWith(".png")) {
    for (int i = 1; i < argc; ++i) {
      const QImage image(QString::fromLocal8Bit(argv[i]));
      const QRectF area(0, 0, image.width() >= 2000 ? image.width() / 2 : image.width(),
                        image.width() >= 2000 ? image.height() / 2 : image.height());
      std::printf("%s\n", argv[i]);
      const auto a = ScreenAsset::recognize(TextRecognizer::system(), image, area, area.center());
      std::printf("  -> %s\n", a ? qPrintable(a->value) : "none");
    }
    return 0;
  }
  const int strips = argc > 1 ? std::atoi(argv[1]) : 480;
  const int captures = argc > 2 ? std::atoi(argv[2]) : 40;
  const int held = argc > 3 ? std::atoi(argv[3]) : 640;
  const int small = argc > 4 ? std::atoi(argv[4]) : 0;
  const int large = argc > 5 ? std::atoi(argv[5]) : 0;
  QRandomGenerator random(20261230);
  TextRecognizer& engine = TextRecognizer::system();
  // The first read loads the module and makes the engine, as the first Alt+Shift+D does.
  QElapsedTimer loading;
  loading.start();
  engine.prepare();
  const double loaded = loading.nsecsElapsed() / 1e6;
  ScreenAsset::recognize(engine, TextStrip{QStringLiteral("$WARM")}.render(), {0, 0, 1120, 126}, {560, 63});
  std::printf("ocr: module loaded and engine made in %.0f ms, first read %.0f ms more\n", loaded,
              loading.nsecsElapsed() / 1e6 - loaded);

  Tally all = synthetic(engine, random, strips);
  std::optional<Tally> xterm;
  if (!display.isEmpty() && captures > 0) {
    Desktop desktop;
    if (desktop.usable() && !QStandardPaths::findExecutable(QStringLiteral("zenity")).isEmpty())
      all.add(dialogs(engine, desktop, random, captures));
    if (desktop.usable() && !QStandardPaths::findExecutable(QStringLiteral("xterm")).isEmpty())
      xterm = terminals(engine, desktop, random, captures / 2);
  }
  all.summary("bench set");
  if (xterm) xterm->summary("xterm apart");
  if (small > 0) {
    QRandomGenerator smallRandom(20261232);
    std::printf("small text, 11 and 12 px:\n");
    synthetic(engine, smallRandom, small, {{11, 12}, false}).summary("small-text set");
  }
  if (large > 0) {
    QRandomGenerator largeRandom(20261233);
    std::printf("large text, 21 px, half of it bold, the pointer high or low on it:\n");
    synthetic(engine, largeRandom, large, {{21, 21}, false, true}).summary("large-text set");
  }
  // A generator of its own: the held-out strips stay the same whatever the other sets drew.
  QRandomGenerator heldRandom(20261231);
  if (held > 0) heldOut(engine, heldRandom, held).summary("held-out set");
}
