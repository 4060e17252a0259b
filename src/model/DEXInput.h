#pragma once
// The parsed input of the token grammar: a token, a profile, a list of addresses, or a post.

#include <QList>
#include <QString>

#include <variant>

struct DEXInput {
  struct Mention {
    QString address;
    QString label;
    bool operator==(const Mention&) const = default;
  };
  struct Token {
    QString value;
    bool operator==(const Token&) const = default;
  };
  struct Profile {
    QString handle;
    bool operator==(const Profile&) const = default;
  };
  struct Addresses {
    QList<Mention> mentions;
    bool operator==(const Addresses&) const = default;
  };
  struct Post {
    QString handle;
    QString id;
    bool operator==(const Post&) const = default;
  };

  std::variant<Token, Profile, Addresses, Post> value;

  static DEXInput token(QString v) { return {Token{std::move(v)}}; }
  static DEXInput profile(QString h) { return {Profile{std::move(h)}}; }
  static DEXInput addresses(QList<Mention> m) { return {Addresses{std::move(m)}}; }
  static DEXInput post(QString h, QString id) { return {Post{std::move(h), std::move(id)}}; }

  bool operator==(const DEXInput&) const = default;
};
