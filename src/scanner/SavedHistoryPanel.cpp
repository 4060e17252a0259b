/*
 * Turns the scanner's saved-history state into plain values for display, and turns clicks back
 * into changes of that state. panel() reads the model for the loading rows, the card and the
 * request row; savedDetail() and savedToken() work from a history passed to them and read no
 * model. The functions at the end write the model's selection and expansion fields or start a
 * read, and a later panel() call picks up the result. Texts are built in the given locale or
 * through the translator, while outside data is copied with little more than a prefix or
 * upper-casing.
 */
#include "scanner/SavedHistoryPanel.h"

#include "platform/DateText.h"
#include "platform/Numbers.h"
#include "platform/Translation.h"
#include "scanner/ArchivePricing.h"
#include "scanner/AssetKey.h"
#include "scanner/ScannerModel.h"
#include "scanner/ScannerPage.h"

namespace SavedHistoryPanel {

using ScannerPage::date;

namespace {

const QString kDot = QStringLiteral(" · ");
const QString kArchive = QStringLiteral("ZirArad · ");

QString number(qint64 n, const QString& locale) {
  return groupedInteger(n, locale);
}

// Up to six entries, two spaces apart, those without a text skipped.
template <class T, class Fn>
QString firstSix(const QList<T>& list, Fn text) {
  // The limit counts list places, not texts: if two of the first six entries have no text, four
  // are shown and the seventh is not pulled in. When none has a text the result is an empty
  // string.
  QStringList out;
  for (qsizetype i = 0; i < list.size() && i < 6; ++i)
    if (const std::optional<QString> t = text(list[i])) out.append(*t);
  return out.join(QStringLiteral("  "));
}

QString postsTitle() {
  return ::tr(QStringLiteral("Post IDs"));
}

}  // namespace

Request requestMissing(XReport kind, const QString& locale) {
  // A kind without a rate is priced 0, so its row reads "≤ 0" and the unit.
  const qint64 price = ArchivePricing::snapshot().rates.value(kind, 0);
  return {kind, kind == XReport::addresses ? postsTitle() : title(kind), kArchive + title(kind),
          QStringLiteral("≤ ") + number(price, locale) + u' ' + ::tr(QStringLiteral("Credits")).toLower()};
}

namespace {

Overview overview(const ScannerModel& s, const SavedXHistory& h) {
  // `expanded` and the footer's `postsEnabled` have no default value, so both must be assigned on
  // every path before the return.
  Overview out;
  if (h.profile && h.profile->displayName && !h.profile->displayName->isEmpty()) out.name = h.profile->displayName;
  if (!h.names.isEmpty())
    out.handles = firstSix(h.names, [](const XResult::Handle& n) -> std::optional<QString> {
      return n.username ? std::optional(u'@' + *n.username) : std::nullopt;
    });
  out.expanded = s.edgeExpanded.get() == QStringLiteral("tokens");
  // Mentions take precedence: the tickers found in posts appear only when there is no mention at
  // all.
  if (!h.mentions.isEmpty()) {
    out.mentions = ::tr(QStringLiteral("Token mentions")) + kDot + QString::number(h.mentions.size());
    out.tickers = firstSix(h.mentions, [](const XResult::Mention& m) -> std::optional<QString> {
      return m.symbol ? std::optional(u'$' + m.symbol->toUpper()) : std::nullopt;
    });
  } else if (!h.symbols.isEmpty()) {
    out.symbolsTitle = ::tr(QStringLiteral("Tickers in posts")) + kDot + QString::number(h.symbols.size());
    out.symbols = h.symbols;
  }
  // The posts label shows its count even when that report is not available, and `postsEnabled`
  // carries the difference. The deleted label swaps its count for a text, so 0 means a report
  // without deleted posts, not a missing one.
  const bool posts = h.available(XReport::addresses), deleted = h.available(XReport::deleted);
  out.footer.posts = postsTitle() + kDot + QString::number(h.posts.size());
  out.footer.postsEnabled = posts;
  if (posts) out.footer.addresses = QStringLiteral("CA · ") + QString::number(h.hits.size());
  out.footer.deleted = deleted ? QString::number(h.deleted.size()) : ::tr(QStringLiteral("No archive data"));
  return out;
}

}  // namespace

Panel panel(const ScannerModel& s, const QString& locale) {
  // The braces set the flags to false, which the early return below relies on: without a history,
  // `card`, `detail` and `creditsKnown` are not assigned.
  Panel out{};
  out.retry = ::tr(QStringLiteral("Read saved data"));
  out.retryEnabled = !s.edgeLoading.get();
  if (const std::optional<XReport> kind = s.edgeFetching.get()) out.fetching = kArchive + title(*kind);
  if (const std::optional<QString>& error = s.edgeError.get()) out.failure = kArchive + *error;
  const std::optional<SavedXHistory>& shown = s.edgeHistory.get();
  if (!shown) {
    // Shown only while no particular report is being fetched, since the fetching row already tells
    // of that one.
    if (s.edgeLoading.get() && !s.edgeFetching.get()) out.checking = kArchive + ::tr(QStringLiteral("Checking…"));
    return out;
  }
  const SavedXHistory& h = *shown;
  const XReport selected = s.selected.get();
  out.card = true;
  // The latest check time stands in only when the selected kind has no entry of its own. An entry
  // that gives no representable date leaves the time empty instead of borrowing another report's.
  const auto check = h.checked.constFind(rawValue(selected));
  const std::optional<Date> when = check != h.checked.constEnd() ? representableDate(*check) : h.last();
  if (when) out.time = dateText(*when, DateStyle::numericTime, locale);
  out.creditsKnown = s.edgeSpent.get().has_value();
  out.credits = out.creditsKnown ? ::tr(QStringLiteral("Credits")) + kDot + number(*s.edgeSpent.get(), locale)
                                 : ::tr(QStringLiteral("Credit usage unknown"));
  if (h.counts.isEmpty() && h.absent.isEmpty())
    out.nothingSaved = ::tr(QStringLiteral("No saved reports yet."));
  else if (selected == XReport::tokens)
    out.overview = overview(s, h);
  // A report recorded as absent opens the detail too, so that its "No archive data" text can be
  // seen.
  out.detail = h.available(selected) || h.absent.contains(rawValue(selected));
  // At most one request row is offered, and none while a read is running. On the token tab missing
  // posts come first; the token report itself is offered only once the posts are no longer
  // missing.
  if (s.usingShared() && !s.edgeLoading.get()) {
    const bool postsMissing = h.missing(XReport::addresses);
    if (selected == XReport::tokens && postsMissing)
      out.requests.append(requestMissing(XReport::addresses, locale));
    else if (h.missing(selected))
      out.requests.append(requestMissing(selected, locale));
  }
  return out;
}

Detail savedDetail(const SavedXHistory& h, XReport selected, bool edgePosts, const QString& locale) {
  // The braces matter here as well: `kind` and `posts` have no defaults of their own.
  Detail out{};
  out.kind = selected;
  out.posts = edgePosts;
  const QString none = ::tr(QStringLiteral("No archive data"));
  switch (selected) {
    case XReport::names:
      if (h.names.isEmpty()) {
        out.empty = none;
        break;
      }
      out.lastSeen = ::tr(QStringLiteral("Last seen"));
      // A past handle without a username still gets its row, shown as "@—" with its date.
      for (const XResult::Handle& n : h.names)
        out.names.append({u'@' + n.username.value_or(QStringLiteral("—")), date(n.lastSeenAt, locale)});
      break;
    case XReport::deleted:
      if (h.deleted.isEmpty()) {
        out.empty = none;
        break;
      }
      for (const XResult::Post& post : h.deleted) out.cards.append(PostEvidence::of(post, true, locale));
      break;
    case XReport::addresses:
      // No break here, unlike the cases above: the two segment labels are filled even without
      // posts, so the picker stays usable and the address side can still be chosen.
      if (h.posts.isEmpty()) out.empty = none;
      out.postsSegment = postsTitle() + kDot + QString::number(h.posts.size());
      out.addressesSegment = QStringLiteral("0x · ") + QString::number(h.hits.size());
      if (edgePosts)
        for (const XResult::Post& post : h.posts) out.cards.append(PostEvidence::of(post, false, locale));
      else
        out.addresses = true;
      break;
    // These two kinds have no list here; the token tab gets its content from the overview and the
    // token rows.
    case XReport::account:
    case XReport::tokens:
      break;
  }
  return out;
}

QHash<QString, qsizetype> postsByID(const SavedXHistory& history) {
  QHash<QString, qsizetype> out;
  out.reserve(history.posts.size());
  // Walks backwards because insert() replaces an earlier value: for the IDs A, B, A it stores A at
  // 2, B at 1, then A at 0, leaving the first place. This matches the forward search in
  // savedToken(), so both ways find the same post.
  for (qsizetype i = history.posts.size() - 1; i >= 0; --i) out.insert(history.posts[i].id, i);
  return out;
}

Token savedToken(const XResult::Mention& mention, const SavedXHistory& history, const QString& locale,
                 const QHash<QString, qsizetype>* posts) {
  Token out;
  out.symbol = u'$' + (mention.symbol ? mention.symbol->toUpper() : QStringLiteral("—"));
  out.date = date(mention.postedAt, locale);
  // A mention whose chain and address make no key, or a key on another chain, gets no link target
  // but still shows its address as received.
  if (const std::optional<AssetKey> key = AssetKey::make(mention.chain, mention.address());
      key && key->chain() == u"robinhood")
    out.dex = key->address();
  out.address = mention.address();
  // An index that lacks the ID ends the search without a scan of the list. It must come from this
  // same history, unchanged since, because its values are used directly as places in
  // `history.posts`.
  if (mention.postId && posts) {
    if (const auto it = posts->constFind(*mention.postId); it != posts->constEnd())
      out.post = PostEvidence::of(history.posts[*it], false, locale);
  } else if (mention.postId) {
    for (const XResult::Post& post : history.posts)
      if (post.id == *mention.postId) {
        out.post = PostEvidence::of(post, false, locale);
        break;
      }
  }
  return out;
}

std::optional<Preview> savedPostsPreview(const ScannerModel& s, const QString& locale) {
  const std::optional<SavedXHistory>& h = s.edgeHistory.get();
  if (!h || h->posts.isEmpty()) return std::nullopt;
  Preview out;
  out.title = kArchive + postsTitle() + kDot + QString::number(h->posts.size());
  // Only two posts become cards, while the title counts them all. A post without a text shows "#"
  // and its ID in its place.
  for (qsizetype i = 0; i < h->posts.size() && i < 2; ++i) {
    const XResult::Post& post = h->posts[i];
    out.posts.append({post.id, date(post.postedAt, locale), post.text ? *post.text : u'#' + post.id});
  }
  return out;
}

void retry(ScannerModel& s) {
  // Names no report, whereas request() below passes the one kind to be fetched; both use the
  // handle the model holds at the time of the click.
  s.readSavedHistory(s.handle.get(), true, std::nullopt);
}

void request(ScannerModel& s, XReport kind) {
  s.readSavedHistory(s.handle.get(), false, kind);
}

void toggleMentions(ScannerModel& s) {
  // Any value other than "tokens", including none, counts as collapsed and is replaced by
  // "tokens".
  s.edgeExpanded = s.edgeExpanded.get() == QStringLiteral("tokens") ? std::nullopt
                                                                    : std::optional<QString>(QStringLiteral("tokens"));
}

void expandMentions(ScannerModel& s) {
  s.edgeExpanded = QStringLiteral("tokens");
}

void show(ScannerModel& s, XReport kind, bool posts) {
  s.selected = kind;
  // The choice between posts and addresses is written only for the posts report, so opening
  // another tab leaves it as it was.
  if (kind == XReport::addresses) s.edgePosts = posts;
}

void choosePosts(ScannerModel& s, bool posts) {
  s.edgePosts = posts;
}

}  // namespace SavedHistoryPanel
