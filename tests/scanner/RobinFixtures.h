/*
 * Writes the reply as JSON text from rows a test can bend one field at a time. The QByteArray
 * fields are pasted in as ready JSON, quotes included, so a field can become null or another type;
 * the QString ones are put between quotes without escaping. robinReply joins the rows that
 * robinRowJSON writes.
 */
#pragma once
// ZodivA's caller reply (GET /caller/{handle}) in the shape the caller API documents: the account,
// its measured summary, the tracked corpus and the recent graded calls, with members beside the
// ones the app reads.

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QString>

#include <optional>

namespace fixtures {

struct RobinRow {
  QString token = QStringLiteral("0x2e8c31162b855a2ffa90f6f8634643ad6f111e18");
  QByteArray symbol = "\"moon\"";
  QByteArray tweetedAt = "\"2024-05-01T12:00:00Z\"";
  QByteArray status = "\"graded\"";
  QByteArray grade = "\"A\"";
  QString id = QStringLiteral("1785000000000000001");
  std::optional<QString> url = QStringLiteral("https://x.com/alice/status/1785000000000000001");
  QByteArray entry = "0.0025";
  QByteArray hour = "40";
  QByteArray low = "-35.5";
  QByteArray pulled = "12";
};

// Without a url the member is left out altogether, not written as null. likes and peak_24h_pct are
// fixed, so no row can vary them.
inline QByteArray robinRowJSON(const RobinRow& r) {
  const QByteArray url = r.url ? ", \"url\": \"" + r.url->toUtf8() + '"' : QByteArray();
  return R"({"token": ")" + r.token.toUtf8() + R"(", "symbol": )" + r.symbol + R"(, "chain": "robinhood",
  "tweeted_at": )" +
         r.tweetedAt + R"(,
  "card": {"status": )" +
         r.status + R"(, "grade": )" + r.grade + R"(, "move_1h_pct": )" + r.hour + R"(, "low_24h_pct": )" + r.low +
         R"(, "price_at_call_usd": )" + r.entry + R"(, "pulled_pct_24h": )" + r.pulled + R"(, "peak_24h_pct": 180.2,
    "post": {"id": ")" +
         r.id.toUtf8() + '"' + url + R"(, "likes": 12}}})";
}

// No rows give an empty recent_calls array, which is still a valid reply. measured and corpus are
// raw JSON too and replace the whole object.
inline QByteArray robinReply(const QString& handle, const QList<RobinRow>& rows,
                             const QByteArray& measured = R"({"calls": 8, "early_calls": 3, "med_1h": 0.1234,
    "last_measured": "2024-05-02T08:00:00Z", "win_rate_24h": 0.5})",
                             const QByteArray& corpus = R"({"mentions_tracked": 42, "first_seen": "2023-01-01"})") {
  QByteArrayList items;
  for (const RobinRow& r : rows) items << robinRowJSON(r);
  return R"({"ok": true, "data": {"handle": ")" + handle.toUtf8() + R"(", "display_name": "Alice",
  "measured": )" +
         measured + R"(, "corpus": )" + corpus + R"(,
  "recent_calls": [)" +
         items.join(",\n") + "]}}";
}

}  // namespace fixtures
