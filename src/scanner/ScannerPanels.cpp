/*
 * Decides whether certain scanner panels belong on the page and builds the texts, figures and
 * links they show, reading the ScannerModel without changing it. The placement tests and the
 * content builders are separate calls. A result that has not arrived becomes its recorded issue or
 * a "Checking…" text, and a single missing figure becomes a dash. Links to profiles and to the
 * source go through ScannerHosts.
 */
#include "scanner/ScannerPanels.h"

#include "model/XHandle.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "platform/Translation.h"
#include "scanner/ScannerHosts.h"

namespace {

constexpr qsizetype shownMentions = 5;

QString firstCharacters(const QString& value) {
  // Cuts a timestamp to its day when it starts with one: "2024-05-01T09:30:00Z" becomes
  // "2024-05-01". Nothing is parsed, so other texts are simply shortened.
  return truncateGraphemes(value, 10);
}

QUrl kolPage(const QString& handle) {
  // Only the link uses the lower-case handle; the titles keep the case as received.
  return ScannerHosts::current().dorEREdPage(QStringLiteral("/kol/") + handle.toLower());
}
QUrl dorEREdHome() {
  return ScannerHosts::current().dorEREdPage(QString());
}

}  // namespace

QString ScannerPanels::topControlTitle(const ScannerModel& s) {
  return QStringLiteral("DorEREd · @") + (s.handle->isEmpty() ? QStringLiteral("name") : s.handle.get());
}

bool ScannerPanels::placesRobinPanel(const ScannerModel& s) {
  // This test and the next two repeat the conditions under which ScannerPage::frame lists
  // robinPanel, savedHistoryPanel and savedPostsPreview. Change both sides together, or page and
  // panels disagree.
  return !s.setup.get() && s.robinActive.get() && s.selected.get() == XReport::tokens && s.robinEnabled.get();
}

bool ScannerPanels::placesSavedHistory(const ScannerModel& s) {
  return !s.setup.get() && s.robinActive.get();
}

bool ScannerPanels::placesSavedPreview(const ScannerModel& s) {
  return placesSavedHistory(s) && s.selected.get() == XReport::tokens &&
         (!s.robinEnabled.get() || s.robinNotTracked.get() || s.robinIssue.get());
}

bool ScannerPanels::placesTopCard(const ScannerModel& s) {
  if (s.selected.get() != XReport::tokens || !s.topEnabled.get() || s.showingSample.get()) return false;
  // The card's waiting row says "Checking…": only where a load runs or ran. Nothing loads without
  // an account, and the ZodivA view loads only once the switch is turned on there.
  if (s.handle->isEmpty()) return false;
  return !s.robinActive.get() || s.topStats.get() || s.topIssue.get() || s.topTask;
}

std::variant<ScannerPanels::WaitingRow, ScannerPanels::StatsCard> ScannerPanels::topCardContent(const ScannerModel& s,
                                                                                                const QString& locale) {
  const std::optional<TopStats>& stats = s.topStats.get();
  // Figures win over an issue: a failure recorded beside existing stats is not shown here.
  if (!stats) {
    const std::optional<QString>& issue = s.topIssue.get();
    return WaitingRow{QStringLiteral("DorEREd · ") + issue.value_or(::tr(QStringLiteral("Checking…"))),
                      issue.has_value()};
  }
  const QString none = QStringLiteral("—");
  StatsCard card;
  card.title = u'@' + stats->handle;
  card.profile = kolPage(stats->handle);
  if (stats->measuredAt) card.measured = firstCharacters(*stats->measuredAt);
  // Each step of the nested optionals is tested before it is read, and a gap at any level ends in
  // the dash. A count of 0 is a value and is printed as a number.
  const std::optional<qint64> followers = stats->followers ? stats->followers->count : std::nullopt;
  const std::optional<double> views =
      stats->averages && stats->averages->views ? stats->averages->views->average : std::nullopt;
  const std::optional<double> rate = stats->engagement ? stats->engagement->rate : std::nullopt;
  const std::optional<QString> basis = stats->engagement ? stats->engagement->basis : std::nullopt;
  card.figures = {
      {::tr(QStringLiteral("Followers")), followers ? compactNumber(double(*followers), 2, locale) : none},
      {::tr(QStringLiteral("Average views")), views ? compactNumber(*views, 1, locale) : none},
      {QStringLiteral("ER · ") + basis.value_or(QStringLiteral("X")),
       rate ? formatPercent(*rate, 2, false, locale) : none},
  };
  // Without a seven-day percentage the card has no change text at all, not a dash. A change of
  // exactly 0 does not count as falling.
  if (stats->growth && stats->growth->d7 && stats->growth->d7->pct) {
    const double pct = *stats->growth->d7->pct;
    card.change = QStringLiteral("7d ") + formatPercent(pct, 2, true, locale);
    card.falling = pct < 0;
  }
  card.source = dorEREdHome();
  return card;
}

std::optional<ScannerPanels::MentionsPanel> ScannerPanels::mentionsContent(const ScannerModel& s,
                                                                           const QString& locale) {
  // No panel without a chosen symbol or with the switch off, even if an earlier result is still
  // held.
  if (!s.topEnabled.get() || !s.mentionSymbol.get()) return std::nullopt;
  MentionsPanel panel;
  panel.header = u'$' + *s.mentionSymbol.get() + QStringLiteral(" · KOL");
  panel.source = dorEREdHome();
  const std::optional<TopMentions>& result = s.mentionsResult.get();
  if (!result) {
    panel.message = s.mentionsIssue->value_or(::tr(QStringLiteral("Checking…")));
    return panel;
  }
  // The total comes from the result itself and can exceed the rows, which stop at five.
  panel.total = groupedInteger(result->total, locale);
  if (result->items.isEmpty()) panel.empty = ::tr(QStringLiteral("No matches"));
  // Of the first five entries, one that is no bare handle is left out and nothing moves up.
  for (const TopMentions::Person& person : result->items.mid(0, shownMentions)) {
    if (!bareHandle(person.handle)) continue;
    panel.rows.append({u'@' + person.handle, person.handle,
                       person.firstMentionAt ? std::optional(firstCharacters(*person.firstMentionAt)) : std::nullopt,
                       kolPage(person.handle)});
  }
  return panel;
}
