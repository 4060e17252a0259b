#pragma once
// One token call: a token an X account promoted and the posts that promote it, grouped from the
// account's token mentions and from its posts that name one Robinhood Chain contract.

#include "model/XResult.h"
#include "platform/Clock.h"
#include "scanner/AssetKey.h"
#include "scanner/CallQuote.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

struct Promotion {
  AssetKey key;
  QString symbol;
  QHash<QString, XResult::Post> sources;  // by post id
  QSet<QString> deleted;
  QSet<QString> unmatched;  // "—" stands for a mention without post id
  std::optional<CallQuote> quote;
  bool operator==(const Promotion&) const = default;

  // The call's own posts: not reposts, and flagged as not reposted.
  QList<XResult::Post> originals() const;
  bool hasOriginal() const;
  // The earliest own post time above 0 and not after `now`.
  std::optional<double> first(Date now) const;
  bool ad() const;
  // The price change since the call, in percent.
  std::optional<double> percent() const;
  // The risk flag: a fall of 90 % or more with a pool under 500 USD or one that lost 90 % of
  // its liquidity; none without a figure to judge.
  std::optional<bool> thinCrash() const;
  // The call filter of the scanner page; 0 and unknown codes pass every call.
  bool matches(qint64 filter) const;

  // One call per token key, newest first post first (undated last), ties by address. A pure
  // computation; `now` only keeps future post times out of the order.
  static QList<Promotion> group(const QList<XResult::Mention>& mentions, const QList<XResult::Post>& posts,
                                const QList<XResult::Post>& deleted, Date now);

  // A post text that names another chain or a wallet, or links to another chain's pages.
  static bool hasConflictingNetwork(QStringView text);
};
