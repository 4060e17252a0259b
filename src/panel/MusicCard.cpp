#include "panel/MusicCard.h"

#include "platform/Translation.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace music {

QString time(double seconds) {
  // std::min with NaN answers by argument order; NaN is made the upper bound first.
  const double bounded = std::isnan(seconds) ? 99999.0 : std::max(0.0, std::min(99999.0, seconds));
  const auto n = static_cast<long long>(std::trunc(bounded));
  // Fixed digits whatever the C locale says.
  char text[24];
  char* end = std::to_chars(text, text + sizeof text, n / 60).ptr;
  *end++ = ':';
  const long long rest = n % 60;
  if (rest < 10) *end++ = '0';
  end = std::to_chars(end, text + sizeof text, rest).ptr;
  return QString::fromLatin1(text, end - text);
}

double fill(double width, double elapsed, double duration) {
  const double share = std::min(1.0, elapsed / std::max(1.0, duration));
  return std::max(1.0, width * share);
}

std::vector<Key> keys(bool playing) {
  return {
      {QStringLiteral("back"), QStringLiteral("backward.fill"), ::tr(QStringLiteral("Previous track"))},
      {QStringLiteral("play"), playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"),
       ::tr(QStringLiteral("Play / pause in Music"))},
      {QStringLiteral("next"), QStringLiteral("forward.fill"), ::tr(QStringLiteral("Next track"))},
  };
}

}  // namespace music
