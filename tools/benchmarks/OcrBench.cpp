// The screen recogniser on synthetic strips: the lens's own style (white monospaced text on
// near-black, drawn at 2x) and 1x captures in DejaVu Sans, Liberation Sans and Liberation Mono
// (dark on light). Random addresses in any letter case inside a sentence, tickers, and 64-digit
// hashes that must give no address. One core: the recogniser keeps to one thread.
#include "model/ScreenAsset.h"
#include "platform/TextRecognizer.h"
#include "support/TextStrip.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Style {
  const char* name;
  const char* family;
  double scale;
  bool dark;
};

QString hex(QRandomGenerator& random, int digits, bool anyCase) {
  static const char* lower = "0123456789abcdef";
  QString out;
  for (int i = 0; i < digits; ++i) {
    QChar c = QChar::fromLatin1(lower[random.bounded(16)]);
    if (anyCase && random.bounded(2)) c = c.toUpper();
    out += c;
  }
  return out;
}

QString ticker(QRandomGenerator& random) {
  QString out = QStringLiteral("$");
  const int n = 3 + random.bounded(4);
  for (int i = 0; i < n; ++i) out += QChar(u'A' + random.bounded(26));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  TextRecognizer::useModule(QStringLiteral(VELTRAX_OCR_MODULE));
  const int perStyle = argc > 1 ? std::atoi(argv[1]) : 60;
  const Style styles[] = {{"lens style, 2x", "DejaVu Sans Mono", 2, true},
                          {"DejaVu Sans, 1x", "DejaVu Sans", 1, false},
                          {"Liberation Sans, 1x", "Liberation Sans", 1, false},
                          {"Liberation Mono, 1x", "Liberation Mono", 1, false}};
  const QString prefixes[] = {QStringLiteral("CA: "), QStringLiteral("contract "), QStringLiteral("token at "),
                              QStringLiteral("buy ")};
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

  int addresses = 0, found = 0, wrong = 0, hashes = 0, fromHash = 0, tickers = 0, tickersFound = 0;
  std::vector<double> ms;
  for (const Style& style : styles) {
    int sFound = 0, sWrong = 0, sTickers = 0, sTickersFound = 0, sAddresses = 0;
    for (int i = 0; i < perStyle; ++i) {
      const int kind = i % 4;  // two address strips, a ticker, a hash
      QString expected, text, target;
      if (kind < 2) {
        expected = QStringLiteral("0x") + hex(random, 40, true);
        target = expected;
        text = prefixes[random.bounded(4)] + expected + QStringLiteral(" on Robinhood");
      } else if (kind == 2) {
        expected = ticker(random);
        target = expected;
        text = QStringLiteral("Markets · ") + expected + QStringLiteral(" is up");
      } else {
        target = QStringLiteral("0x") + hex(random, 64, false);
        text = QStringLiteral("tx ") + target;
      }
      TextStrip strip{text, QString::fromLatin1(style.family)};
      strip.scale = style.scale;
      if (!style.dark) {
        strip.ink = QColor(0x1d, 0x1d, 0x1f);
        strip.paper = Qt::white;
        strip.weight = 400;
        strip.pixelSize = 15;
      }
      QFont font(strip.family);
      font.setPixelSize(strip.pixelSize);
      font.setWeight(QFont::Weight(strip.weight));
      const QFontMetricsF metrics(font);
      const double left = (strip.width - metrics.horizontalAdvance(text)) / 2;
      const double x = left + metrics.horizontalAdvance(text.left(text.indexOf(target))) +
                       metrics.horizontalAdvance(target) / 2;
      const QImage image = strip.render();
      QElapsedTimer timer;
      timer.start();
      std::optional<ScreenAsset> asset;
      try {
        asset = ScreenAsset::recognize(engine, image, {0, 0, 1120, 126}, {x, 63});
      } catch (const TextRecognizer::Failure&) {
      }
      // Times of full 2240 by 252 strips only, as the lens reads them.
      ms.push_back(timer.nsecsElapsed() / 1e6);
      const QString value = asset ? asset->value : QString();
      if (kind < 2) {
        ++addresses, ++sAddresses;
        if (value.compare(expected, Qt::CaseInsensitive) == 0) ++found, ++sFound;
        else if (value.startsWith(u"0x")) ++wrong, ++sWrong;
      } else if (kind == 2) {
        ++tickers, ++sTickers;
        if (value == expected) ++tickersFound, ++sTickersFound;
      } else {
        ++hashes;
        if (value.startsWith(u"0x")) ++fromHash;
      }
    }
    std::printf("  %-22s addresses %d/%d found, %d misread as another; tickers %d/%d\n", style.name, sFound,
                sAddresses, sWrong, sTickersFound, sTickers);
  }
  std::sort(ms.begin(), ms.end());
  const auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * ms.size()))]; };
  std::printf("ocr: addresses found %.1f %% (%d/%d, case aside), read as another address %d (1 in %s), "
              "addresses from 64-hex %d/%d, tickers %.1f %% (%d/%d)\n",
              100.0 * found / addresses, found, addresses, wrong,
              wrong ? QByteArray::number(addresses / wrong).constData() : "none", fromHash, hashes,
              100.0 * tickersFound / tickers, tickersFound, tickers);
  std::printf("ocr: per 2240x252 strip on one core: median %.0f ms, p95 %.0f ms (%zu strips)\n", at(0.5), at(0.95),
              ms.size());
}
