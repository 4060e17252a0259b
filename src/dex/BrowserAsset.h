#pragma once
// The app's URL-scheme grammar: the token value a "veltrax://dex/…" URL names.

#include <QString>

#include <optional>

// "veltrax://dex/ticker/" and a symbol gives "$" and the symbol upper-cased; "veltrax://dex/token/"
// and an address gives the address as written. The text is the URL as received: anything of 90
// bytes or more, with a "%", a further segment or a query, names nothing.
std::optional<QString> browserAsset(const QString& url);
