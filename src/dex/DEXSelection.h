#pragma once
// The token grammar's reading of free text (a selection, a paste). This is its least form until
// the full grammar comes with the token input: one token value, an "@" handle, or the first
// address in the text; text that speaks of seed phrases, mnemonics, recovery phrases or private
// keys is refused, as is text over 12000 bytes.

#include "model/DEXInput.h"

#include <QString>

#include <optional>

std::optional<DEXInput> dexInputSelection(const QString& text);
