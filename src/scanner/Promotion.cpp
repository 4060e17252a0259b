/*
 * Builds the list of token calls and answers questions about each one. `group` takes the mentions
 * first and the post texts second, keying both by AssetKey so that they meet in one call, and then
 * sorts by first original post. The other members work from `sources`, `deleted` and `quote` on
 * demand and store no result, so a quote set later takes effect at once. `group` leaves `quote`
 * unset, and until it is set `percent` and `thinCrash` have no value.
 */
#include "scanner/Promotion.h"

#include "model/WebHosts.h"
#include "platform/Regex.h"
#include "scanner/PostAddress.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// The names match as whole words: "database" does not count as "base", but "1 ETH" does count as
// another network. A /pool/ or /pools/ path counts on any site.
const Regex kOtherNetwork(QStringLiteral(
    "(?i)\\b(?:ethereum|eth|arbitrum|base|optimism|bsc|bnb|avalanche|polygon|solana|sol|avax|sui|monad|wallet|"
    "кошел[её]к|erc20|bep20|erc-20|tron|blast|zksync|fantom|linea|mantle|scroll)\\b|/pools?/"));
const Regex kRobinhoodChain(QStringLiteral("(?i)\\brobinhood\\s*chain\\b"));

// Every character but letters and digits escaped, which ICU reads as itself.
QString escaped(const QString& text) {
  QString out;
  for (QChar c : text) {
    if (!c.isLetterOrNumber()) out += u'\\';
    out += c;
  }
  return out;
}

// A link to a FOMO token page on Robinhood Chain. The FOMO host is a setting, so the pattern is
// compiled again only when the host changes.
bool linksFomoToken(QStringView text) {
  struct Compiled {
    QString host;
    std::unique_ptr<Regex> pattern;
  };
  // Kept between calls without a lock, so calls must not overlap on different threads.
  static Compiled compiled;
  const QString& host = WebHosts::current().fomo;
  if (!compiled.pattern || compiled.host != host) {
    compiled.host = host;
    compiled.pattern =
        std::make_unique<Regex>(QStringLiteral("(?i)\\b") + escaped(host) + QStringLiteral("/tokens/robinhood/"));
  }
  return allows(compiled.pattern->contains(text));
}

// The text places its token on Robinhood Chain.
bool onRobinhoodChain(QStringView text) {
  return allows(kRobinhoodChain.contains(text)) || linksFomoToken(text);
}

// A link to a page of the other chains' market and explorer sites. The sites are settings, so the
// pattern is compiled again only when one changes.
bool linksOtherNetwork(QStringView text) {
  struct Compiled {
    QStringList hosts;
    std::unique_ptr<Regex> pattern;
  };
  static Compiled compiled;
  const WebHosts& w = WebHosts::current();
  const QStringList hosts{w.dexScreener, w.geckoTerminal, w.etherscan, w.basescan, w.bscscan};
  if (!compiled.pattern || compiled.hosts != hosts) {
    QStringList alternatives;
    for (const QString& host : hosts) alternatives << escaped(host);
    compiled.hosts = hosts;
    compiled.pattern =
        std::make_unique<Regex>(QStringLiteral("(?i)(?:") + alternatives.join(u'|') + QStringLiteral(")/"));
  }
  return denies(compiled.pattern->contains(text));
}

}  // namespace

bool Promotion::hasConflictingNetwork(QStringView text) {
  return denies(kOtherNetwork.contains(text)) || linksOtherNetwork(text);
}

QList<XResult::Post> Promotion::originals() const {
  QList<XResult::Post> out;
  // An unknown repost flag is not false, so such a post is not an original.
  for (const XResult::Post& p : sources)
    if (!p.repost() && p.isRepost == false) out.append(p);
  return out;
}

bool Promotion::hasOriginal() const {
  return std::any_of(sources.begin(), sources.end(),
                     [](const XResult::Post& p) { return !p.repost() && p.isRepost == false; });
}

std::optional<double> Promotion::first(Date now) const {
  const double limit = secondsSince1970(now);
  std::optional<double> earliest;
  for (const XResult::Post& p : sources) {
    if (p.repost() || p.isRepost != false || !p.postedAt) continue;
    const double t = *p.postedAt;
    if (t > 0 && t <= limit && (!earliest || t < *earliest)) earliest = t;
  }
  return earliest;
}

bool Promotion::ad() const {
  const QList<XResult::Post> own = originals();
  return std::any_of(own.begin(), own.end(), [](const XResult::Post& p) { return p.adTag(); });
}

std::optional<double> Promotion::percent() const {
  // A starting price of 0 would divide by zero, and a current price of 0 gives no figure rather
  // than -100. With 2 then and 0.5 now the result is (0.25 - 1) * 100 = -75.
  if (!hasOriginal() || !quote || !quote->then || *quote->then <= 0 || quote->now <= 0) return std::nullopt;
  const double change = (quote->now / *quote->then - 1) * 100;
  if (!std::isfinite(change)) return std::nullopt;
  return change;
}

// The steps run from price to pool. A fall of 95 % with 300 USD left is true at once; with 5000
// USD left the liquidity change decides, and if that is unknown the answer is false, not empty.
std::optional<bool> Promotion::thinCrash() const {
  const std::optional<double> change = percent();
  if (!change || !quote || !quote->liquidity || !std::isfinite(*quote->liquidity) || *quote->liquidity < 0)
    return std::nullopt;
  if (*change > -90) return false;
  if (*quote->liquidity < 500) return true;
  const std::optional<double> lp = quote->lpChange();
  return lp && *lp <= -90;
}

bool Promotion::matches(qint64 filter) const {
  switch (filter) {
    case 1:
      return ad();
    case 2:
      // A missing price counts as 0 here and so fails this test and those of codes 4 and 5. Code 6
      // compares the optional itself, so a missing price is not taken for an unchanged one.
      return percent().value_or(0) <= -90;
    case 3:
      return !deleted.isEmpty();
    case 4:
      return percent().value_or(0) > 0;
    case 5:
      return percent().value_or(0) < 0;
    case 6:
      return percent() == 0.0;
    case 7:
      return hasOriginal() && !percent();
    case 8:
      return thinCrash() == true;
    default:
      return true;
  }
}

QList<Promotion> Promotion::group(const QList<XResult::Mention>& mentions, const QList<XResult::Post>& posts,
                                  const QList<XResult::Post>& deleted, Date now) {
  QSet<QString> deletedIDs;
  for (const XResult::Post& p : deleted) deletedIDs.insert(p.id);
  // The first copy of a post wins: the account's posts before its deleted ones.
  QHash<QString, XResult::Post> index;
  for (const QList<XResult::Post>* list : {&posts, &deleted})
    for (const XResult::Post& p : *list)
      if (!index.contains(p.id)) index.insert(p.id, p);

  QHash<AssetKey, Promotion> calls;
  for (const XResult::Mention& m : mentions) {
    const std::optional<AssetKey> key = AssetKey::make(m.chain, m.address());
    if (!key) continue;
    auto it = calls.find(*key);
    if (it == calls.end())
      it = calls.insert(*key, Promotion{*key, m.symbol ? m.symbol->toUpper() : QStringLiteral("—"), {}, {}, {}, {}});
    Promotion& call = *it;
    // An indexed post is linked whole, a mention with an ID and text of its own is made into a
    // post, and the rest leave just an ID in `unmatched`.
    if (m.postId && index.contains(*m.postId)) {
      call.sources.insert(*m.postId, index.value(*m.postId));
      if (deletedIDs.contains(*m.postId)) call.deleted.insert(*m.postId);
    } else if (m.postId && m.text) {
      call.sources.insert(*m.postId, XResult::Post{*m.postId, m.postedAt, m.text, std::nullopt});
    } else {
      call.unmatched.insert(m.postId.value_or(QStringLiteral("—")));
    }
  }

  // A post that a mention already gave to an address makes no second call for it.
  QSet<QString> attributed;
  // ID and address are joined, so a post attributed to one address can still make a call for
  // another. The address is lowered because the test below compares it with the key's form.
  for (const XResult::Mention& m : mentions)
    if (m.postId)
      if (const std::optional<QString> address = m.address()) attributed.insert(*m.postId + u'|' + address->toLower());

  for (const XResult::Post& p : index) {
    if (!p.text || !p.postedAt || !(*p.postedAt > 0)) continue;
    const QString& text = *p.text;
    if (!text.contains(u"0x") && !text.contains(u"0X")) continue;
    const QStringList addresses = PostAddress::extract(text);
    if (addresses.size() != 1) continue;
    const std::optional<AssetKey> key = AssetKey::make(QStringLiteral("ROBINHOOD"), addresses.front());
    if (!key || attributed.contains(p.id + u'|' + key->address())) continue;
    // The same address form is used on many chains, so the text has to name Robinhood Chain or
    // link to it; a lack of conflicting words is not enough.
    if (hasConflictingNetwork(text) || !onRobinhoodChain(text)) continue;
    auto it = calls.find(*key);
    if (it == calls.end()) {
      const QStringList tags = p.tags();
      const QSet<QString> distinct(tags.begin(), tags.end());
      // A single distinct ticker such as $ABC gives "ABC"; with none or several, the first eight
      // characters of the address serve, as in "0x1234ab".
      const QString symbol = distinct.size() == 1 ? tags.front().mid(1) : addresses.front().left(8);
      it = calls.insert(*key, Promotion{*key, symbol, {}, {}, {}, {}});
    }
    it->sources.insert(p.id, p);
    if (deletedIDs.contains(p.id)) it->deleted.insert(p.id);
  }

  struct Sorted {
    double first;
    Promotion call;
  };
  std::vector<Sorted> sorted;
  sorted.reserve(calls.size());
  for (Promotion& call : calls) {
    // Taken before the call is moved away, and once, since the sort compares it repeatedly.
    // Undated calls get 0 and sink to the end.
    const double first = call.first(now).value_or(0);
    sorted.push_back({first, std::move(call)});
  }
  // A hash has no fixed order, so equal times are settled by address to keep the list steady.
  std::sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
    if (a.first != b.first) return a.first > b.first;
    return a.call.key.address() < b.call.key.address();
  });
  QList<Promotion> out;
  out.reserve(qsizetype(sorted.size()));
  for (Sorted& s : sorted) out.append(std::move(s.call));
  return out;
}
