#pragma once
// The one input grammar for tokens, X profiles and X posts, and the value it gives: a token, a
// profile, a list of labelled addresses, or a post. Every way such text enters the app ends
// here. The functions are pure and may run on any thread; a refusal is always an absent result,
// never a message: the callers choose the words.
//
// Lengths are UTF-8 bytes: 12000 for a selection, 2048 for one link, 160 for a contract-address
// line, 128 for one token value.

#include "model/PasteboardContents.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <functional>
#include <optional>
#include <variant>

struct UrlParts;

struct DEXInput {
  struct Mention {
    QString address;  // canonical, letters as written
    QString label;    // the ticker before it, exactly as written, "$" included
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

  // Longest selection `selection` reads, in UTF-8 bytes.
  static constexpr qsizetype maxSelection = 12000;

  static DEXInput token(QString v) { return {Token{std::move(v)}}; }
  static DEXInput profile(QString h) { return {Profile{std::move(h)}}; }
  static DEXInput addresses(QList<Mention> m) { return {Addresses{std::move(m)}}; }
  static DEXInput post(QString h, QString id) { return {Post{std::move(h), std::move(id)}}; }

  bool operator==(const DEXInput&) const = default;

  // The canonical token value: the address as written, or "$" and the upper-cased symbol.
  // The zero address is refused.
  static std::optional<QString> tokenValue(QStringView text);
  // One token, or one https link: a token page, an X search for a token, or an X post.
  static std::optional<DEXInput> parse(QStringView text);
  // Any text a user pastes, selects, types or drops.
  static std::optional<DEXInput> selection(QStringView text);

  // The query of an X search link: its value (a ticker-and-address query gives the lower-cased
  // address and the ticker) or nothing. Internal to the grammar and the link reader.
  struct Search {
    QString value;
    std::optional<QString> ticker;
  };
  static std::optional<Search> search(const UrlParts& link);

  // Token values in a post text, in order, each once, at most 24; links, long hashes and dollar
  // amounts do not count.
  static QStringList tokens(QStringView in);
  // What a post offers: its addresses, then its tickers; or the one address it labels as its
  // contract address.
  static QStringList postTargets(QStringView text);

  // One input from a link and its texts (title, name, plain form ...), refused when they
  // disagree.
  static std::optional<DEXInput> resolve(const std::optional<QString>& url, const QStringList& labels);
  // The token value of the element under the pointer. `attribute` reads one accessibility
  // attribute ("AXURL", "AXTitle", ...); none when the read fails.
  static std::optional<QString> destination(const std::function<std::optional<QVariant>(const QString&)>& attribute);
  // The input a drag carries.
  static std::optional<DEXInput> dropped(const PasteboardContents& board);
};
