#pragma once
// The DEX page's market data for one token: its Robinhood Chain pools from GeckoTerminal, 72
// candles of the chosen interval from the deepest pool that has them, a reload once a minute
// while the page is shown, a one-minute hold on every GeckoTerminal request after HTTP 429, the
// recent loads per token and interval (so switching back is instant) and, while no candles are
// on view, a DEX Screener quote. Failures become one text in `issue`; the object schedules its
// own retry. Main thread only; a cancelled load or quote writes nothing.

#include "dex/DEXQuote.h"
#include "dex/Interval.h"
#include "model/Candle.h"
#include "model/Venue.h"
#include "model/market/MarketHosts.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/Observable.h"
#include "platform/Task.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

struct MarketParts {
  HttpClient* http = nullptr;  // none: the app's shared client
  Clock* clock = nullptr;      // none: the system clock
  QUrl geckoTerminal = MarketHosts().geckoTerminal;
  // The DEX Screener quote of a token; none: DEXQuote::read through the shared artwork cache.
  std::function<QCoro::Task<std::optional<DEXQuote>>(QString address, CancelToken token)> readQuote;
};

class Market final : public ObservableObject {
  Q_OBJECT
public:
  explicit Market(MarketParts parts = {});
  ~Market() override;

  Published<Interval> interval{this, Interval::five};  // of the candles in `bars`
  Published<QList<Candle>> bars{this, {}};             // oldest first, one per time
  Published<QString> pair{this, {}};                   // "BASE / QUOTE" of the candles on view
  Published<std::optional<Venue>> venue{this, std::nullopt};
  Published<std::optional<DEXQuote>> quote{this, std::nullopt};
  Published<bool> busy{this, false};
  Published<QString> issue{this, {}};
  Published<std::optional<qint64>> hover{this, std::nullopt};  // written by the candle plot
  Published<bool> waiting{this, false};                        // held back after HTTP 429

  // An address chooses its token (with the venues a search found for it, best first); any other
  // text clears the selection.
  void select(const QString& text, const QList<Venue>& venues = {});
  void stop();
  void resume();
  void change(Interval next);
  void load();

  // "0x" and 40 lower-case hex digits, or empty.
  const QString& token() const { return current; }
  Interval wantedInterval() const { return wanted; }
  // The pools to take candles from, best first.
  const QList<Venue>& venues() const { return candidates; }

  // The failures of a load, with their texts.
  enum class Error { limited, network, mismatch, missing, empty };
  static QString message(Error e);

  // At most this many snapshots and quotes are kept.
  static constexpr int kept = 24;

private:
  struct Snapshot {
    QString pair;
    Venue venue;
    QList<Candle> bars;
    Date date;
  };
  struct Pending;  // the load task or the timed reload

  void restore();
  void fetchQuote();
  void schedule();
  QString prefix(Interval i) const;
  Date now() const { return clock->now(); }
  static QCoro::Task<> run(QPointer<Market> weak, QString token, Interval wanted, CancelToken cancel);
  static QCoro::Task<> readQuote(QPointer<Market> weak, QString token, CancelToken cancel);

  HttpClient* http;
  Clock* clock;
  QUrl host;
  std::function<QCoro::Task<std::optional<DEXQuote>>(QString, CancelToken)> quoteReader;

  std::optional<TaskHandle> quoteTask;
  QHash<QString, std::pair<Date, DEXQuote>> quotes;
  QHash<QString, Snapshot> cache;
  QList<Venue> candidates;
  Date venueDate = distantPast;
  Interval wanted = Interval::five;
  QString current;
  std::unique_ptr<Pending> task;
  Date lastFetch = distantPast;
  Date blockedUntil = distantPast;
};
