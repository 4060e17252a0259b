// The made-up "Demo" profile: archive replies written here and taken in through the same decoder
// and intake as real ones, so every panel shows them as it would show a real scan. Nothing is
// sent to the archive; only the token's prices are asked for, as for any profile.
#include "model/DEXValue.h"
#include "platform/Translation.h"
#include "scanner/ScannerModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <limits>

namespace {

// Whole seconds of the clock, two hours back, kept far enough from the 64-bit limits that the
// offsets below cannot overflow; no working clock comes near them.
qint64 demoTime(Date now) {
  const qint64 seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  constexpr qint64 margin = qint64(1) << 40;
  const qint64 bounded =
      std::clamp(seconds, std::numeric_limits<qint64>::min() + margin, std::numeric_limits<qint64>::max() - margin);
  return bounded - 7200;
}

}  // namespace

void ScannerModel::example() {
  resetProfile();
  showingSample = true;
  setup = false;
  handle = QStringLiteral("Demo");
  input = QStringLiteral("@Demo");
  selected = XReport::tokens;

  const qint64 t = demoTime(now());
  const QString demo = ::tr(QStringLiteral("Demo"));
  auto post = [&](const QString& id, const QString& middle, qint64 at) {
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("text"), demo + middle + aiDemoAddress},
                       {QStringLiteral("postedAt"), at},
                       {QStringLiteral("isRepost"), false}};
  };
  const QJsonObject first = post(QStringLiteral("1"), QStringLiteral(" · $AI · "), t);
  const QJsonObject second = post(QStringLiteral("2"), QStringLiteral(" · #ad · $AI · "), t + 600);
  auto mention = [](const QJsonObject& p) {
    return QJsonObject{{QStringLiteral("postId"), p[QStringLiteral("id")]},
                       {QStringLiteral("postedAt"), p[QStringLiteral("postedAt")]},
                       {QStringLiteral("chain"), QStringLiteral("ROBINHOOD")},
                       {QStringLiteral("symbol"), QStringLiteral("ai")},
                       {QStringLiteral("tokenAddress"), aiDemoAddress}};
  };
  const QJsonObject profile{
      {QStringLiteral("username"), QStringLiteral("Demo")},
      {QStringLiteral("usernames"), QJsonArray{QJsonObject{{QStringLiteral("username"), QStringLiteral("Demo_old")},
                                                           {QStringLiteral("lastSeenAt"), t - 86400}}}},
      {QStringLiteral("posts"), QJsonArray{first}},
      {QStringLiteral("mentions"), QJsonArray{mention(first), mention(second)}},
  };

  for (const XReport kind : summaryTypes) {
    QJsonObject reply = profile;
    if (kind == XReport::deleted) reply[QStringLiteral("posts")] = QJsonArray{second};
    const QByteArray body = QJsonDocument(reply).toJson(QJsonDocument::Compact);
    try {
      accept(XResult::decode(body, QStringLiteral("Demo"), kind), kind, 1);
    } catch (...) {
      // A kind that does not decode is left out; the others still show.
    }
  }
  refreshPrices();
}
