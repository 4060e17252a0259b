// DEXInput::selection on a 12,000-byte paste and on a 64 KB text: the median of 20 runs each,
// with the time per byte. tools/bench runs it from the release tree.
#include "model/DEXInput.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// A pasted post thread: prose with tickers, links and amounts, and a numbered list of 24
// labelled addresses, cut to `bytes` UTF-8 bytes.
QString paste(qsizetype bytes) {
  QString text;
  for (int i = 1; i <= 24; ++i)
    text += QStringLiteral("%1. $TOKEN%1 (0x%2)\n").arg(i).arg(quint64(i) * 0x9e3779b97f4a7c15ULL, 40, 16, QChar(u'0'));
  const QString prose = QStringLiteral(
      "gm frens, $WETH is pumping again, up 12%% today, see https://x.com/alice/status/1790000000000000001 and the "
      "chart at https://geckoterminal.com/robinhood/tokens/0x0bd7d308f8e1639fab988df18a8011f41eacad73 right now, "
      "before $5K becomes $50K. Not financial advice; DYOR, mind the contract, never share your wallet words.\n");
  while (text.toUtf8().size() < bytes) text += prose;
  QByteArray utf8 = text.toUtf8().left(bytes);
  return QString::fromUtf8(utf8);
}

void measure(const char* what, const QString& text) {
  const qsizetype bytes = text.toUtf8().size();
  std::vector<double> runs;
  bool found = false;
  for (int i = 0; i < 20; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const auto result = DEXInput::selection(text);
    const auto end = std::chrono::steady_clock::now();
    found = result.has_value();
    runs.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  std::sort(runs.begin(), runs.end());
  const double median = (runs[9] + runs[10]) / 2;
  std::printf("DEXInput.selection, %s (%lld bytes, %s): median of 20 %.1f us, %.3f us per byte\n", what,
              static_cast<long long>(bytes), found ? "an input" : "refused", median, median / double(bytes));
}

}  // namespace

int main() {
  measure("12,000-byte paste", paste(12000));
  measure("64 KB text", paste(64 * 1024));
  return 0;
}
