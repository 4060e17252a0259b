#pragma once
// Token search on Robinhood Chain: the two reply documents, their ranking into token matches,
// and the lookup that asks GeckoTerminal's pool search first and DEX Screener's search second.
// No state and no cache: the DEX page keeps its answers.

#include "model/TokenMatch.h"
#include "model/market/MarketHosts.h"
#include "platform/HttpClient.h"
#include "platform/Task.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace DEXSearch {

// The GeckoTerminal pools-search reply (a JSON:API document).
struct Directory {
  struct Row {
    QString id;
    std::optional<QString> reserve_in_usd;
    QString base_token, quote_token;  // the relationships' "data" "id"s
  };
  struct Token {
    QString id;
    QString address, symbol;
    std::optional<QString> name, image_url;
  };
  QList<Row> data;
  std::optional<QList<Token>> included;

  static Directory decode(const QByteArray& body);  // throws JsonError
};

// The DEX Screener search reply.
struct Screener {
  struct Token {
    QString address, symbol;
    std::optional<QString> name;
  };
  struct Pair {
    QString chainId;
    Token baseToken;
    std::optional<Token> quoteToken;
    std::optional<QString> imageUrl;  // "info" "imageUrl"; "header" is checked and not kept
    bool hasLiquidity = false;
    std::optional<double> liquidityUSD;
  };
  std::optional<QList<Pair>> pairs;

  static Screener decode(const QByteArray& body);  // throws JsonError
};

// A text beginning with "0x" that DEXInput::tokenValue accepts, lower-cased.
std::optional<QString> valid(QStringView text);
// Largest liquidity first (absent counts as 0), then by id; the first of each id kept.
QList<TokenMatch> sorted(QList<TokenMatch> matches);
// The matches of `key` (upper-case, without "$") in a GeckoTerminal reply; throws its decode error.
QList<TokenMatch> primary(const QByteArray& body, const QString& key);
// The same for a DEX Screener reply.
QList<TokenMatch> fallback(const QByteArray& body, const QString& key);

// The ranked matches of `symbol` (as dexValue gives it); PublicX::Problem::invalid for any
// other symbol, before any request. The first source with matches wins; failing both, the last
// failure is thrown, and no failure with no matches is the empty list.
QCoro::Task<QList<TokenMatch>> lookup(QString symbol, HttpClient& via, CancelToken token, MarketHosts hosts = {});

// Joins a base address and a path with its query, keeping the text exactly (no re-encoding).
QUrl endpoint(const QUrl& base, const QString& pathAndQuery);

}  // namespace DEXSearch
