#pragma once
// A small bounded reader of rich text (RTF): the plain characters of a document, or nothing
// when the data is not well-formed RTF, is larger than `maxBytes` or nests its groups deeper
// than `maxDepth`. Tables, fonts, pictures and other destinations are skipped.

#include <QByteArray>
#include <QString>

#include <optional>

namespace RTFText {

inline constexpr qsizetype maxBytes = 64000;
inline constexpr int maxDepth = 64;

std::optional<QString> plain(const QByteArray& rtf);

}  // namespace RTFText
