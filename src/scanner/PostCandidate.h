#pragma once
// A post that labels one Robinhood Chain contract the way the contract pill accepts it ("CA:",
// "contract:" or "contract address:" right before the address). Once the contract is priced,
// `matched` turns it into a token mention of the scanner.

#include "model/XResult.h"
#include "platform/Clock.h"
#include "scanner/AssetKey.h"
#include "scanner/CallQuote.h"

#include <optional>

struct PostCandidate {
  AssetKey key;
  std::optional<QString> tag;  // the post's one ticker, upper-case, without "$"
  XResult::Post post;

  static std::optional<PostCandidate> make(const XResult::Post& post, Date now);

  // A mention of the post with the pool's symbol, when the symbol fits the candidate's ticker.
  std::optional<XResult::Mention> matched(const CallQuote& quote) const;
};
