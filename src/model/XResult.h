#pragma once
// One decoded page of one archive report, and the post, handle and token-mention records that the
// whole scanner shares. Times are seconds since 1970.

#include "model/XReport.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct XResult {
  struct Handle {
    std::optional<QString> username{};
    std::optional<double> lastSeenAt{};
    bool operator==(const Handle&) const = default;
  };

  struct Post {
    QString id;
    std::optional<double> postedAt{};
    std::optional<QString> text{};
    std::optional<bool> isRepost{};
    bool operator==(const Post&) const = default;

    // A flagged repost, or a text that begins "RT @".
    bool repost() const;
    // Not a repost, and the text carries #ad, #sponsored, #paidpartnership or #реклама.
    bool adTag() const;
    // The cashtags of the text, upper-cased with their "$", in order, repeats kept.
    QStringList tags() const;
  };

  struct Mention {
    std::optional<QString> symbol{}, chain{}, tokenAddress{}, tokenAddressLowercased{}, postId{};
    std::optional<double> postedAt{};
    std::optional<QString> text{};
    bool operator==(const Mention&) const = default;

    // The usable token address: an alphanumeric `tokenAddress` of 10 to 100 characters on any
    // chain; else, off Solana, the lower-cased 0x address.
    std::optional<QString> address() const;
  };

  QString username;
  std::optional<QList<Handle>> usernames{};
  std::optional<QList<Post>> posts{};
  std::optional<QList<Mention>> mentions{};
  std::optional<qint64> nextPage{};
  std::optional<QString> displayName{};
  std::optional<QString> bio{};
  std::optional<QString> userId{};
  std::optional<qint64> followers{};
  std::optional<double> observedAt{};
  bool operator==(const XResult&) const = default;

  // One report page as the archive sends it, checked against the handle and the report asked
  // for. Throws JsonError for a body that does not decode and ResponseError (cannotParse) for a
  // page about another account or without its report's field.
  static XResult decode(const QByteArray& body, const QString& handle, XReport report);

  // The records from JSON objects; a wrong type throws JsonError.
  static XResult read(const QJsonObject& object);
  static Handle readHandle(const QJsonObject& object);
  static Post readPost(const QJsonObject& object);
  static Mention readMention(const QJsonObject& object);
};
