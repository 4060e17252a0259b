/*
 * Pulls standalone 0x addresses out of text and groups posts under the address they name, ignoring
 * letter case for identity but keeping the first spelling for display.
 */
#include "scanner/PostAddress.h"

#include "platform/Regex.h"

#include <QHash>
#include <QSet>

namespace {
// The guards on both sides refuse a longer run: 0x followed by 64 hex digits gives no match rather
// than its first 40 digits.
const Regex kAddress(QStringLiteral("(?i)(?<![a-z0-9_])0x[0-9a-f]{40}(?![a-z0-9_])"));
}  // namespace

QStringList PostAddress::extract(QStringView text) {
  QStringList out;
  if (text.isEmpty()) return out;
  QSet<QString> seen;
  for (const RegexMatch& m : kAddress.allMatches(text)) {
    // "0X" is written as "0x"; the digits keep their case.
    const QString address = QStringLiteral("0x") + m.captured().mid(2);
    if (seen.contains(address.toLower())) continue;
    seen.insert(address.toLower());
    out.append(address);
  }
  return out;
}

QList<PostAddress> PostAddress::collect(const QList<XResult::Post>& posts) {
  QList<PostAddress> out;
  QHash<QString, qsizetype> entry;  // lower-cased address to its place in `out`
  QSet<QString> seenPosts;
  for (const XResult::Post& post : posts) {
    if (seenPosts.contains(post.id)) continue;
    seenPosts.insert(post.id);
    if (!post.text) continue;
    for (const QString& address : extract(*post.text)) {
      const QString lowered = address.toLower();
      auto it = entry.constFind(lowered);
      if (it == entry.constEnd()) {
        // The size is read before the append, so it is the index of the new entry, and an index
        // stays valid when `out` grows.
        it = entry.insert(lowered, out.size());
        out.append(PostAddress{address, {}});
      }
      out[*it].sources.append(post);
    }
  }
  return out;
}
