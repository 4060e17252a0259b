#pragma once
// The system-wide check of one token value and its canonical form.

#include <QString>

#include <optional>

// An "0x" address of 40 hex digits, returned with its letters as written, or a "$" ticker of
// 1 to 16 letters, digits and underscores (at least one letter), returned upper-cased without
// the "$". White space around the value is ignored; texts over 128 UTF-8 bytes are refused.
std::optional<QString> dexValue(const QString& text);

// The example token shown as "$AI"; the window picker's warm-up draws it too.
inline const QString aiDemoAddress = QStringLiteral("0x2e8c31162b855a2ffa90f6f8634643ad6f111e18");
