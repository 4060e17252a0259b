#pragma once
// The system-wide check of one token value and its canonical form.

#include <QString>

#include <optional>

// An "0x" address of 40 hex digits, returned with its letters as written, or a "$" ticker of
// 1 to 16 letters, digits and underscores (at least one letter), returned upper-cased without
// the "$". White space around the value is ignored; texts over 128 UTF-8 bytes are refused.
std::optional<QString> dexValue(const QString& text);
