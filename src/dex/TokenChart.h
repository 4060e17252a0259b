#pragma once
// The card in the middle of the DEX page for one token address: the interval picker with its
// refresh button, the market object's failure text, and one of three contents chosen anew at
// every change of the market object: the chart (pair header, price, time and volume of the
// focus candle, 24-hour change, candle plot, liquidity, volume, market cap, GeckoTerminal link),
// the DEX Screener quote while no candles are on view, or a loading row or "Retry". The card
// keeps nothing of its own: `look` reads it all from the market object.

#include "dex/Interval.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class CandlePlot;
class DEXArtworkCache;
class DEXPairHeader;
class FitLabel;
class Market;
class QLabel;
class QProgressBar;
class Spinner;

class TokenChart final : public QWidget {
  Q_OBJECT
public:
  struct Stat {
    QString title, value;
  };
  struct Look {
    enum class Content { chart, quote, placeholder };
    enum class Refresh { arrow, clock, progress };
    Interval selected = Interval::five;
    Refresh refresh = Refresh::arrow;
    bool refreshEnabled = true;
    QString issue;
    Content content = Content::placeholder;
    // Chart and quote.
    QString pair, exchange, price;
    std::optional<QString> change;
    bool changeLoss = false;
    QList<Stat> stats;
    // Chart only.
    QString when, volume;
    std::optional<QUrl> pool;
    // Quote only.
    QString lastSeen;
    bool quoteProgress = false, quoteRetry = false;
    // Placeholder only.
    bool loadingRow = false, retry = false;
  };
  static Look look(const Market& market);

  // `open` opens a web page in the user's browser.
  TokenChart(Market& market, QString address, DEXArtworkCache& cache, std::function<void(const QUrl&)> open,
             QWidget* parent = nullptr);

  const QString& address() const { return token; }
  void refresh();

private:
  Market& market;
  QString token;
  std::function<void(const QUrl&)> open;
  std::optional<Look> drawn;
  QList<QWidget*> intervals;
  QWidget* refreshButton;
  Spinner* refreshSpinner;
  QLabel* issueLine;
  QWidget* chartState;
  QWidget* quoteState;
  QWidget* placeholderState;
  DEXPairHeader* chartHeader;
  DEXPairHeader* quoteHeader;
  FitLabel* price;
  QLabel* change;
  FitLabel* when;
  FitLabel* volume;
  CandlePlot* plot;
  QList<QLabel*> statValues, statTitles;
  QWidget* capCell;
  QWidget* capSpacer;
  FitLabel* quotePrice;
  QLabel* quoteChange;
  QList<QLabel*> quoteValues, quoteTitles;
  QWidget* quoteCapCell;
  QWidget* quoteCapSpacer;
  QLabel* lastSeen;
  QProgressBar* quoteProgress;
  QWidget* quoteRetry;
  QWidget* loadingRow;
  QWidget* retry;
};
