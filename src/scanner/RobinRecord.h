#pragma once
// One account's ZodivA call grades: ZodivA's summary of the account and its graded token calls on
// Robinhood Chain, read strictly from the caller API (GET /caller/{handle}, JSON).
//
// A reply about another account, with more than 100 rows, a negative count or an inconsistent
// summary is refused whole; a row that fails one of its tests is dropped without a trace; a number
// out of its range empties only its own field.

#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/Task.h"
#include "scanner/AssetKey.h"
#include "scanner/CallQuote.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct RobinRecord {
  // ZodivA's own figures, as received. The field names are the reply's keys.
  struct Measured {
    qint64 calls = 0;
    qint64 early_calls = 0;
    std::optional<double> med_1h;  // a fraction: 0.1 is +10 %
    std::optional<QString> last_measured;
    bool operator==(const Measured&) const = default;
  };

  struct Call {
    QString id;  // the X post ID
    AssetKey key;
    QString symbol;  // "$" and the ticker, or the address's first 9 characters and "…"
    Date posted;
    std::optional<double> entry;   // USD at the call, > 0
    std::optional<double> hour;    // move in the first hour, percent, graded calls only
    std::optional<double> low;     // lowest in 24 h against the entry, percent
    std::optional<double> pulled;  // share of the pool's liquidity pulled in 24 h, percent
    bool operator==(const Call&) const = default;

    // The change from `entry` to the quote's price now, in percent.
    std::optional<double> change(const std::optional<CallQuote>& quote) const;
  };

  std::optional<Measured> measured;
  std::optional<qint64> mentions;  // token mentions ZodivA tracks
  QList<Call> calls;               // newest first
  Date fetched{};                  // when the reply was read: the present the post times were held to
  bool operator==(const RobinRecord&) const = default;

  // The distinct tokens of the calls, in the order of their first call.
  QList<AssetKey> contracts() const;

  // The record of a bare handle (as the X normaliser keeps it), over `transport`: PublicX::Problem
  // invalid for another handle form or a body of 6,000,000 bytes or more, http with the status
  // for an answer other than 200; transport failures, JsonError and Cancelled pass unchanged.
  static QCoro::Task<RobinRecord> fetch(QString handle, HttpClient& transport, Clock& clock, CancelToken token);
  static HttpRequest request(const QString& handle);
  // The reply read at `now`: JsonError for a body of the wrong shape, PublicX::Problem invalid
  // for one that the record tests refuse.
  static RobinRecord decode(const QByteArray& body, const QString& handle, Date now);
  // An internet date-time, with or without fractional seconds; none for 64 bytes or more.
  static std::optional<Date> timestamp(const std::optional<QString>& text);
};
