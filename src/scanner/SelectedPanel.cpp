/*
 * Works out, from the scanner's state, what the chosen report's panel shows, as plain values that
 * can be compared with ==. `panel` fills the heading and status lines first, then picks one
 * content block through a chain of tests in which the first match wins. A stored report for the
 * selected kind leads that chain and goes to `postsView` or `results`; the later branches cover
 * the states without one. `addressResults` works apart from `panel`, on a list its caller hands
 * in. Of the functions here, `toggleAddress` alone writes to the model.
 */
#include "scanner/SelectedPanel.h"

#include "platform/DateText.h"
#include "platform/Numbers.h"
#include "platform/Translation.h"
#include "scanner/ArchivePricing.h"
#include "scanner/ScannerModel.h"
#include "scanner/ScannerPage.h"

#include <algorithm>

namespace SelectedPanel {

using ScannerPage::date;

namespace {

const QString kDot = QStringLiteral(" · ");

QString checkTitle() {
  return ::tr(QStringLiteral("Check"));
}
// Both token blocks that offer the batch, the KOL one and the bare button, take their title from
// here, so they quote the same cost.
QString batchTitle(const ScannerModel& s, const QString& locale) {
  return checkTitle() + QStringLiteral(" · KOL + X · ≈ ") + groupedInteger(s.rates->batch(), locale);
}

// The top and the post list are settled separately: calls win over running pricing, pricing over
// tickers, and `noMatches` stays when none applies, yet posts may still follow below it. Without
// posts the early return leaves the header and the hits button unset together.
PostsView postsView(const ScannerModel& s) {
  PostsView out;
  if (!s.calls->isEmpty()) {
    out.top = PostsView::Top::kol;
  } else if (s.pricing.get()) {
    out.top = PostsView::Top::progress;
  } else if (const QSet<QString> tags = s.unpricedTags(); !tags.isEmpty()) {
    out.top = PostsView::Top::tickers;
    // A QSet has no dependable order, so the tags are sorted before the cut. Otherwise the same
    // tags could give a different 24 each time, and comparing two views would report a change
    // where there is none.
    QStringList sorted(tags.begin(), tags.end());
    // By character code, not by the locale's collation.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a < b; });
    out.tickers = sorted.mid(0, 24);
  }
  QList<XResult::Post> posts = s.filteredPosts();
  if (posts.isEmpty()) return out;
  // Times 300, none and 500 come out as 500, 300, none. The stable sort keeps posts of equal time
  // in the order they came.
  std::stable_sort(posts.begin(), posts.end(), [](const XResult::Post& a, const XResult::Post& b) {
    return a.postedAt.value_or(0) > b.postedAt.value_or(0);
  });
  out.header = ::tr(QStringLiteral("Post IDs")) + kDot + QString::number(posts.size());
  if (!s.hits->isEmpty())
    out.hitsButton = QStringLiteral("0x · ") + QString::number(s.hits->size()) + QStringLiteral(" →");
  out.posts = std::move(posts);
  return out;
}

}  // namespace

// Groups keep the caller's order, and a null or unmatched `expanded` leaves them closed. An empty
// list still gets its header, with a 0, beside the "No matches" line.
AddressResults addressResults(const QList<PostAddress>& groups, bool deleted, const std::optional<QString>& expanded,
                              const QString& locale) {
  AddressResults out;
  out.header = ::tr(QStringLiteral("Post addresses")) + QStringLiteral(" · EVM · ") + QString::number(groups.size());
  if (groups.isEmpty()) out.empty = ::tr(QStringLiteral("No matches"));
  out.groups.reserve(groups.size());
  for (const PostAddress& g : groups) {
    AddressGroup group;
    group.id = g.id();
    group.address = g.address;
    group.date = date(g.sources.isEmpty() ? std::nullopt : g.sources.first().postedAt, locale);
    group.count = u'×' + QString::number(g.sources.size());
    group.open = expanded && *expanded == group.id;
    if (group.open)
      for (const XResult::Post& post : g.sources) group.posts.append(PostEvidence::of(post, deleted, locale));
    out.groups.append(std::move(group));
  }
  return out;
}

// The model holds a single open id, and that is what closes the other group: with A open, pressing
// B stores B, and pressing B again clears it.
void toggleAddress(ScannerModel& s, const QString& id) {
  if (s.expandedAddress.get() == id)
    s.expandedAddress = std::nullopt;
  else
    s.expandedAddress = id;
}

// Fills just the fields its kind uses and leaves the rest at their defaults. The past handles come
// from the model, not from `report`.
Results results(const ScannerModel& s, const XResult& report, XReport kind, const QString& locale) {
  Results out;
  out.kind = kind;
  const QString none = ::tr(QStringLiteral("No archive data"));
  switch (kind) {
    case XReport::names: {
      const QList<XResult::Handle> names = s.names();
      if (names.isEmpty())
        out.empty = none;
      else
        out.lastSeen = ::tr(QStringLiteral("Last seen"));
      for (const XResult::Handle& h : names)
        out.names.append({u'@' + h.username.value_or(QStringLiteral("—")), date(h.lastSeenAt, locale)});
      break;
    }
    case XReport::deleted: {
      // Independent of the posts below: the address groups can be announced while `empty` is set
      // as well.
      out.deletedAddresses = !s.deletedHits->isEmpty();
      const QList<XResult::Post> posts = report.posts.value_or(QList<XResult::Post>());
      if (posts.isEmpty()) out.empty = none;
      for (const XResult::Post& post : posts) {
        // The raw flag: a text that merely begins "RT @" gets no arrow here.
        const QString arrow = post.isRepost.value_or(false) ? QStringLiteral("↻  ") : QString();
        out.deleted.append({arrow + date(post.postedAt, locale) + QStringLiteral(" · #") + post.id,
                            post.text.value_or(::tr(QStringLiteral("Unavailable")))});
      }
      break;
    }
    case XReport::addresses:
      out.addresses = true;
      // A next page counts from 2 to 1000, both included, so 1 or 1001 gives no button. While the
      // scanner is not ready the button stays in place, disabled.
      if (const std::optional<qint64> next = report.nextPage;
          !s.showingSample.get() && next && *next >= 2 && *next <= 1000)
        out.page = PageButton{fill(::tr(QStringLiteral("ZirArad · %@ →")), {QString::number(*next)}), *next, s.ready()};
      break;
    case XReport::account: {
      Profile p;
      p.name = report.displayName.value_or(u'@' + report.username);
      p.bio = report.bio;
      if (report.followers) p.followers = groupedInteger(*report.followers, locale);
      p.line =
          QStringLiteral("ID ") + report.userId.value_or(QStringLiteral("—")) + kDot + date(report.observedAt, locale);
      out.profile = std::move(p);
      break;
    }
    case XReport::tokens:
      out.kol = true;
      break;
  }
  return out;
}

Panel panel(const ScannerModel& s, const QString& locale) {
  Panel out;
  const XReport selected = s.selected.get();
  const bool sample = s.showingSample.get(), ready = s.ready(), archive = s.hasArchive();
  const bool tokens = selected == XReport::tokens;
  out.title = title(selected);
  if (const auto it = s.checked->constFind(selected); it != s.checked->constEnd())
    out.time = dateText(*it, DateStyle::shortTime, locale);
  // Without an archive, or on the sample, there is no check button at all; when merely not ready
  // it is shown disabled. A kind without a known rate is priced at 0.
  if (archive && !sample) {
    out.check = checkTitle() + QStringLiteral(" · ≈ ") + groupedInteger(s.rates->rates.value(selected, 0), locale);
    out.checkEnabled = ready;
  }
  if (s.busy()) out.busy = ::tr(QStringLiteral("Checking…")) + QStringLiteral(" · ZirArad");
  if (s.visiblePending.get()) out.visiblePending = ::tr(QStringLiteral("Checking…"));
  if (const std::optional<qint64> n = s.visiblePostCount.get())
    out.visibleCount = ::tr(QStringLiteral("Visible posts")) + kDot + QString::number(*n);
  if (const std::optional<qint64> n = s.publicItems.get(); n && (tokens || selected == XReport::addresses)) {
    const QString reader = s.feedSource.get() ? s.feedSource.get()->rawValue() : QStringLiteral("FxTwitter");
    out.postIDs = reader + kDot + ::tr(QStringLiteral("Post IDs")) + kDot + QString::number(*n);
  }
  // Set whatever the content below turns out to be, so an issue can stand above a stored result.
  if (const auto it = s.issues->constFind(selected); it != s.issues->constEnd()) out.issue = *it;

  const bool freeX = s.freeX.get(), manual = !s.automaticReports.get();
  const bool anyPending = s.publicPending.get() || s.visiblePending.get();
  if (const auto it = s.reports->constFind(selected); it != s.reports->constEnd()) {
    // For tokens, posts take precedence over the stored report once there is a public report or a
    // visible post count. The test looks at `posts()` while `postsView` lists `filteredPosts()`,
    // so this block may be chosen and still come out without a header.
    if (tokens && !s.posts().isEmpty() && (s.publicReport.get() || s.visiblePostCount->has_value())) {
      out.content = Content::posts;
      out.posts = postsView(s);
    } else {
      out.content = Content::results;
      out.results = results(s, *it, selected, locale);
    }
  } else if ((freeX || s.paidAbout->has_value()) && manual && !sample && selected == XReport::names) {
    // Past handles are the one public form that `paidAbout` opens even with `freeX` off.
    out.content = Content::publicNames;
  } else if (freeX && manual && !sample && selected == XReport::deleted) {
    out.content = Content::publicDeleted;
  } else if (freeX && manual && !archive && !sample && anyPending) {
    // Tested before the no-data branch, so that a read still under way is not announced as having
    // found nothing.
    out.content = Content::checking;
    out.text = ::tr(QStringLiteral("Checking…")) + kDot + ::tr(QStringLiteral("Post IDs"));
  } else if (freeX && manual && !archive && !sample && s.posts().isEmpty()) {
    out.content = Content::noData;
    out.text = ::tr(QStringLiteral("Visible posts")) + kDot + ::tr(QStringLiteral("No data"));
    out.hint = ::tr(QStringLiteral("Post link hint"));
  } else if (tokens && (!s.calls->isEmpty() || !s.unpricedTags().isEmpty())) {
    out.content = Content::kol;
    if (ready) out.kolBatch = batchTitle(s, locale);
  } else if (!s.busy() && !sample) {
    // While busy, or on the sample, the content stays `none`; a running check already has its line
    // above.
    if (tokens && anyPending) {
      out.content = Content::waiting;
    } else if (tokens && s.visiblePostCount.get() == 0) {
      // An unset count does not equal 0, so this needs a count that was taken and came to nothing;
      // unset falls through to the tests below.
      out.content = Content::noMatches;
      out.text = ::tr(QStringLiteral("No matches"));
    } else if (!archive && !s.setup.get() && selected == XReport::deleted) {
      out.content = Content::keyCard;
      out.text = ::tr(QStringLiteral("ZirArad key required"));
    } else if (tokens && archive) {
      out.content = Content::batch;
      out.batchButton = batchTitle(s, locale);
      out.batchEnabled = ready;
    }
  }

  // The token report is left out because its own blocks carry the batch button.
  if (!tokens && !sample && ready) out.batch = checkTitle() + QStringLiteral(" · KOL + X · 4");
  return out;
}

}  // namespace SelectedPanel
