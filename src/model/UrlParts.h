#pragma once
// One strict splitter of link texts into their RFC 3986 components. QUrl normalises what it
// parses (host case, percent forms, dots), so every rule that reasons about the pieces of a link
// reads them from here, exactly as written.
//
// A text splits only when every character is one RFC 3986 allows where it stands: no white
// space, no backslash, no character outside ASCII, "%" only before two hex digits, "[" and "]"
// only around an IP literal host, at most one "@" and one "#".

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

struct UrlParts {
  struct QueryItem {
    QString name;                  // percent-decoded
    std::optional<QString> value;  // percent-decoded; none for an item without "="
  };

  std::optional<QString> scheme;  // as written
  std::optional<QString> user, password;
  std::optional<QString> host;  // as written, present (maybe empty) whenever "//" opens an authority
  std::optional<QString> port;  // present for any ":" after the host, even an empty one
  QString path;                 // percent-encoded, as written
  std::optional<QString> query;
  std::optional<QString> fragment;

  static std::optional<UrlParts> split(QStringView text);
  // A link as a user gives it: trimmed, at most 2048 UTF-8 bytes, no white space or backslash
  // anywhere, read as https when it names no scheme ("://").
  static std::optional<UrlParts> splitLink(const QString& text);

  // The query's items in order; "+" stays "+". Empty when there is no query.
  QList<QueryItem> queryItems() const;
  // The text again from the pieces; equal to the text split for any text that split.
  QString text() const;
};

// Percent-decodes to UTF-8 text; none for bytes that are not UTF-8.
std::optional<QString> percentDecoded(QStringView text);
