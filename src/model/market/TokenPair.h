#pragma once
// One pair of DEX Screener's token-pairs reply (GET /tokens/v1/{chainId}/{addresses}), decode-only.
// Keys are the service's own. The DEX page's quote, its artwork and the scanner's call prices each
// read other keys of the same pairs, so each reader names the ones it reads: a key it does not read
// is ignored whatever it holds, and its field stays empty.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct TokenPair {
  struct Token {
    QString address;
    std::optional<QString> symbol;
  };
  struct Info {  // the token's pictures, as received
    std::optional<QString> imageUrl, header;
  };

  QString chainId;
  QString pairAddress;
  Token baseToken;
  std::optional<Token> quoteToken;
  std::optional<QString> priceUsd;            // a number written as text
  std::optional<double> liquidity;            // "liquidity" "usd"
  std::optional<double> volume, priceChange;  // "volume" "h24", "priceChange" "h24"
  std::optional<double> marketCap;
  std::optional<Info> info;

  enum class Presence { ignored, optional, required };
  // What a reader reads beside "chainId" and the base token's "address", which every reader
  // requires. Every key it reads must hold its JSON type (null counts as absent).
  struct Reading {
    bool pairAddress = false;              // required
    bool quoteToken = false;               // required, with its "address"
    Presence symbols = Presence::ignored;  // "symbol" of each token read
    bool prices = false;                   // "priceUsd" and "liquidity" "usd"
    bool figures = false;                  // "marketCap", "volume" "h24", "priceChange" "h24"
    bool info = false;                     // "info" "imageUrl" and "header"
  };

  // The reply: a JSON array of pairs. All or nothing: throws JsonError for a body that is not
  // such an array, or for any pair that breaks `reading`.
  static QList<TokenPair> decodeList(const QByteArray& body, const Reading& reading);

  // Whether a price text may carry a "+" beside the "-" every reader takes.
  enum class Sign { minusOnly, either };
  // "priceUsd" as a number: the whole text, C locale, fraction and exponent, signed as `sign`
  // allows; white space, grouping or any other character gives none, and so do NaN and infinities.
  std::optional<double> price(Sign sign) const;
};
