#pragma once
// DorEREd's first mentioners of a token, and the rule for a ticker DorEREd can be asked about,
// which the token page and the on-page contract detection share with the scanner.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

struct TopMentions {
  struct Person {
    QString handle{};
    std::optional<QString> firstMentionAt{};  // as received; only its first 10 characters are shown
    bool operator==(const Person&) const = default;
  };

  QString symbol{};
  qint64 total = 0;
  QList<Person> items{};
  bool operator==(const TopMentions&) const = default;

  // The reply body. Throws JsonError for a body that does not decode, lacks a required key or has
  // a value of the wrong type.
  static TopMentions decode(const QByteArray& body);

  // The symbol a ticker names: leading "$" dropped, upper-cased, 1 to 16 of A-Z and 0-9; nothing
  // is trimmed. None for any other text.
  static std::optional<QString> symbolOf(QStringView text);
};
