/*
 * Screens one post down to a single labelled contract, then joins it to that contract's quote.
 * `make` is a chain of refusals in which any doubt about repost state, time, wording, address or
 * ticker ends with no candidate. `matched` runs later, once a quote is at hand, and compares the
 * pool's symbol with the ticker that `make` kept.
 */
#include "scanner/PostCandidate.h"

#include "model/DEXInput.h"
#include "model/TopMentions.h"
#include "platform/Regex.h"
#include "scanner/PostAddress.h"
#include "scanner/Promotion.h"

#include <QSet>

namespace {

// Transfers, donations, bridges and secrets, or an address inside a link.
const Regex kUnsafeWording(QStringLiteral(
    "(?i)\\b(?:bridge|bridged|send|deposit|recipient|donate|donation|private\\s*key|seed|кошел[её]к|перевод|донат|"
    "airdrop\\s+address)\\b|https?://[^\\s]*0x[0-9a-f]{40}"));
// The label and the address it introduces.
const Regex kLabel(
    QStringLiteral("(?i)(?:^|[\\s(\\[{])(?:ca|contract(?: address)?)\\s*[:：]\\s*(0x[0-9a-f]{40})(?![\\p{L}\\p{N}_])"));

}  // namespace

std::optional<PostCandidate> PostCandidate::make(const XResult::Post& post, Date now) {
  // isRepost is optional, so != false refuses an unknown flag as well as a true one.
  if (post.repost() || post.isRepost != false) return std::nullopt;
  if (!post.postedAt || *post.postedAt <= 0 || *post.postedAt > secondsSince1970(now) || !post.text)
    return std::nullopt;
  const QString& text = *post.text;
  if (Promotion::hasConflictingNetwork(text) || denies(kUnsafeWording.contains(text))) return std::nullopt;
  const QStringList addresses = PostAddress::extract(text);
  const QStringList tags = post.tags();
  const QSet<QString> distinctTags(tags.begin(), tags.end());
  // Repeats are harmless: $ABC twice passes, while $ABC with $XYZ or a second address is refused.
  if (addresses.size() != 1 || distinctTags.size() > 1) return std::nullopt;
  const std::optional<QString> value = DEXInput::tokenValue(addresses.front());
  if (!value) return std::nullopt;
  const std::optional<AssetKey> key = AssetKey::make(QStringLiteral("ROBINHOOD"), value);
  if (!key) return std::nullopt;
  bool labelled = false;
  // The label must stand before the very address that was extracted; letter case may differ
  // between the two.
  for (const RegexMatch& m : kLabel.allMatches(text))
    if (m.captured(1).compare(*value, Qt::CaseInsensitive) == 0) labelled = true;
  if (!labelled) return std::nullopt;
  std::optional<QString> tag;
  if (!tags.isEmpty()) tag = tags.front().mid(1);
  return PostCandidate{*key, tag, post};
}

std::optional<XResult::Mention> PostCandidate::matched(const CallQuote& quote) const {
  if (!quote.symbol) return std::nullopt;
  const std::optional<QString> symbol = TopMentions::symbolOf(*quote.symbol);
  // A post without a ticker takes whatever symbol the pool has; one with a ticker needs an exact
  // match.
  if (!symbol || (tag && *tag != *symbol)) return std::nullopt;
  return XResult::Mention{symbol,      QStringLiteral("robinhood"), key.address(), std::nullopt, post.id, post.postedAt,
                          std::nullopt};
}
