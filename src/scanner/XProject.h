#pragma once
// One entry of the public DeFi protocols list.

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct XProject {
  std::optional<QString> name, slug, twitter, category, symbol, address;
  std::optional<double> tvl;
  bool operator==(const XProject&) const = default;

  // "$" and the upper-cased symbol, when the symbol is a ticker.
  std::optional<QString> ticker() const;
  // The 0x contract address, trimmed, when the address is one.
  std::optional<QString> contract() const;

  // Throws JsonError for an entry with a value of the wrong type.
  static XProject read(const QJsonObject& object);
  // The whole list; one bad entry fails it. Throws JsonError.
  static QList<XProject> decodeList(const QByteArray& body);
};
