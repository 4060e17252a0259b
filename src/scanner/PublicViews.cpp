// The public X panel, the start page's saved accounts and the public forms of the past-handles
// and deleted-posts tabs: their decisions, then the widgets. Names, handles and aliases come
// from outside and are drawn as plain text.
#include "platform/LocaleDates.h"
#include "platform/Numbers.h"
#include "platform/Translation.h"
#include "scanner/ScannerView.h"
#include "scanner/ScannerWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace ScannerWidgets;
using namespace ScannerPanels;

namespace {

// This only caps the number shown in the title. The check itself runs in
// ScannerModel::checkTracked, so changing this value changes the label and not the work done.
constexpr qsizetype kCheckBatch = 5;

// The deletion check's title: "Check · Post IDs · " and the size of the next batch.
QString checkTitle(const XObservation& record) {
  // With 3 saved IDs the title says 3, with 12 it says 5. Both callers test that postIDs is not
  // empty first, so the title never offers a check of 0 posts.
  return ::tr(QStringLiteral("Check")) + QStringLiteral(" · ") + ::tr(QStringLiteral("Post IDs")) +
         QStringLiteral(" · ") + QString::number(std::min(kCheckBatch, record.postIDs.size())) +
         QStringLiteral(" → KOL");
}

// Gives the rename count and, if known, the date of the last one in medium form. An absent or
// negative count gives no row, while a count of 0 is a real answer and keeps its row.
std::optional<ScannerPanels::RenamesRow> renamesRow(const ScannerModel& s, const QString& locale) {
  const std::optional<PublicX::Changes> changes = s.changes();
  if (!changes || !changes->count || *changes->count < 0) return std::nullopt;
  ScannerPanels::RenamesRow out{*changes->count, std::nullopt};
  if (const std::optional<Date> last = changes->last()) out.date = mediumDate(*last, locale);
  return out;
}

}  // namespace

// Decides what the panel shows, reading the model and building no widgets;
// ScannerView::publicPanel turns the result into controls. The profile card and the smaller
// changes card exclude each other, while the post check, progress bar and issue block are decided
// separately.
ScannerPanels::PublicPanel ScannerPanels::publicPanelContent(const ScannerModel& s, const QString& locale) {
  PublicPanel p;
  const std::optional<PublicX::Profile>& profile = s.publicProfile.get();
  const QList<XResult::Post> posts = s.posts();
  // The names tab prints the rename count itself, through publicNamesContent, so both cards leave
  // it out there.
  const bool namesTab = s.selected.get() == XReport::names;
  if (profile) {
    ProfileCard c;
    c.title = profile->name ? *profile->name : u'@' + profile->screen_name;
    c.id = QStringLiteral("ID ") + profile->id;
    if (profile->followers) c.followers = groupedInteger(*profile->followers, locale);
    if (!s.paidAbout.get() && !namesTab) c.renames = renamesRow(s, locale);
    // The lower half holds the refresh button and the history switch. An account whose protected
    // flag is unknown counts as open and gets it; only an explicit true hides it.
    c.lower = !profile->protected_.value_or(false);
    // Any running work disables refresh. The last clause also disables it when reports are loaded
    // but neither a visible post count nor a public report is set; with no reports at all that
    // clause has no effect.
    c.refreshEnabled = !(s.busy() || s.publicPending.get() || s.checkingPosts.get() || s.automaticReports.get() ||
                         (!s.reports->isEmpty() && !s.visiblePostCount.get() && !s.publicReport.get()));
    c.saving = s.watching();
    if (c.saving) {
      const std::optional<XObservation> record = s.tracked();
      // Watching can be on before a record exists, in which case the line shows 0 saved post IDs.
      c.savedCounts = QStringLiteral("ID · @ · ") + ::tr(QStringLiteral("Post IDs")) + QStringLiteral(" · ") +
                      QString::number(record ? record->postIDs.size() : 0);
    }
    p.profile = c;
  } else if (!namesTab) {
    // A rename count can be known without a profile. Unlike the profile card, this one does not
    // look at paidAbout. Its refresh button is left out while a request is pending or an issue
    // stands, since the issue block brings its own retry.
    if (const std::optional<RenamesRow> row = renamesRow(s, locale))
      p.changes = ChangesCard{*row, !s.publicPending.get() && !s.publicIssue.get()};
  }
  // The isEmpty test must stay ahead of the body, because posts.front() on an empty list is
  // undefined. The ID is stored beside the title so that the button later asks for the very post
  // it names, even if the model's list has changed by then.
  if (!profile && !s.publicPending.get() && s.visiblePostCount.get() && !posts.isEmpty())
    p.postCheck = PostCheck{
        QStringLiteral("FxTwitter · ") + ::tr(QStringLiteral("Check")) + QStringLiteral(" ID · #") + posts.front().id,
        posts.front().id, !s.busy()};
  // Once posts are on screen, a pending lookup no longer shows a bar here.
  p.progress = s.publicPending.get() && posts.isEmpty();
  if (const std::optional<QString>& issue = s.publicIssue.get()) {
    IssueBlock b;
    const std::optional<XObservation> record = s.tracked();
    // Offers to check the saved posts from the issue block, only on the tokens tab with free
    // access on, no posts loaded, no automatic reports and at least one saved post ID. The record
    // is tested before it is dereferenced.
    if (s.freeX.get() && posts.isEmpty() && !s.automaticReports.get() && s.selected.get() == XReport::tokens &&
        record && !record->postIDs.isEmpty()) {
      b.trackedCheck = checkTitle(*record);
      b.trackedCheckEnabled = !s.checkingPosts.get() && !s.publicPending.get();
    }
    b.text = QStringLiteral("FxTwitter · ") + *issue;
    b.retryEnabled = !s.publicPending.get() && !s.checkingPosts.get();
    p.issue = b;
  }
  return p;
}

// Returns user, post and timeline in the order fetchPublic takes them. With a post ID of "123" it
// gives (none, "123", false); without one it gives (none, none, true), so the timeline is asked
// for only when no single post is in view.
std::tuple<std::optional<QString>, std::optional<QString>, bool> ScannerPanels::refreshArguments(
    const ScannerModel& s) {
  return {std::nullopt, s.publicPostID.get(), !s.publicPostID.get()};
}

// Differs from refreshArguments in one case: with neither a profile nor a post ID the timeline
// flag is false. A retry after a first lookup that found no profile therefore gives (none, none,
// false).
std::tuple<std::optional<QString>, std::optional<QString>, bool> ScannerPanels::retryArguments(const ScannerModel& s) {
  return {std::nullopt, s.publicPostID.get(), s.publicProfile.get() && !s.publicPostID.get()};
}

// Fills the progress and issue fields only while no handle is entered, free access is on and
// automatic reports are off. The saved accounts below them do not depend on that.
ScannerPanels::TrackedList ScannerPanels::trackedListContent(const ScannerModel& s) {
  TrackedList t;
  if (s.handle->isEmpty() && s.freeX.get() && !s.automaticReports.get()) {
    t.progress = s.publicPending.get();
    if (s.publicIssue.get()) t.issue = QStringLiteral("FxTwitter · ") + *s.publicIssue.get();
  }
  // Leaves the header unset, which is how ScannerView::trackedList can tell that there may be
  // nothing to draw.
  if (s.observations->isEmpty()) return t;
  t.header = ::tr(QStringLiteral("Past handles")) + QStringLiteral(" · Local");
  QStringList ids = s.observations->keys();
  std::sort(ids.begin(), ids.end());  // as text: "1200" before "99"
  // One flag serves every row and governs only the account button. Clearing a saved account stays
  // possible during a lookup.
  const bool enabled = s.freeX.get() && !s.automaticReports.get() && !s.publicPending.get();
  for (const QString& id : ids) {
    // value() returns a copy, and the const reference keeps that copy alive to the end of this
    // pass.
    const XObservation& record = s.observations->value(id);
    // The first alias is the handle shown, so a record without aliases has nothing to name it by
    // and calling front() on it would be undefined.
    if (record.aliases.isEmpty()) continue;
    t.rows.append({id, u'@' + record.aliases.front().name, enabled});
  }
  return t;
}

ScannerPanels::PublicNames ScannerPanels::publicNamesContent(const ScannerModel& s, const QString& locale) {
  PublicNames n;
  const std::optional<PublicX::Changes> changes = s.changes();
  // The same count rule as renamesRow, so 0 is printed and a negative count is not, but with the
  // paid result excluded and the date in long form.
  if (!s.paidAbout.get() && changes && changes->count && *changes->count >= 0) {
    n.summary = QStringLiteral("FxTwitter · ") + ::tr(QStringLiteral("Renames")) + QStringLiteral(" · ") +
                QString::number(*changes->count);
    if (const std::optional<Date> last = changes->last()) n.summaryDate = longDate(*last, locale);
  }
  if (!s.publicProfile.get() && !s.paidAbout.get()) n.hint = ::tr(QStringLiteral("Post link hint"));
  const std::optional<XObservation> record = s.tracked();
  // The first alias is the one trackedListContent shows as the account's handle, so only the later
  // ones count as past. Aliases c, b, a give the rows b and a; a single alias gives no rows and
  // the "No archive data" line instead.
  if (record && record->aliases.size() > 1) {
    n.header = QStringLiteral("Local · ") + ::tr(QStringLiteral("Last seen"));
    for (const XObservation::Alias& alias : record->aliases.mid(1))
      n.rows.append({u'@' + alias.name, mediumDate(alias.date, locale)});
  } else {
    n.empty = QStringLiteral("Local · ") + ::tr(QStringLiteral("No archive data"));
  }
  return n;
}

// Three cases: a tracked account gets the check and its results, no profile gets the hint to enter
// a post link, and a profile that is not tracked gets the offer to save its history.
ScannerPanels::PublicDeleted ScannerPanels::publicDeletedContent(const ScannerModel& s) {
  PublicDeleted d;
  if (const std::optional<XObservation> record = s.tracked()) {
    if (!record->postIDs.isEmpty()) d.check = checkTitle(*record);
    // Set even when there are no saved post IDs; it matters only if the title above was set,
    // because the widget code draws the button on that.
    d.checkEnabled = !s.checkingPosts.get() && !s.publicPending.get();
    d.progress = s.checkingPosts.get();
    d.summary = s.checkedSummary.get();
    for (const QString& id : record->deleted) d.deleted.append(u'#' + id);
    // This line can stand beside the check button: an account with saved posts of which none is
    // recorded as deleted shows both.
    if (record->deleted.isEmpty()) d.empty = ::tr(QStringLiteral("No archive data"));
  } else if (!s.publicProfile.get()) {
    d.note = ::tr(QStringLiteral("Post link hint"));
  } else {
    d.note = ::tr(QStringLiteral("Save handle history on this computer"));
  }
  d.notice = ::tr(QStringLiteral("Deletion notice"));
  return d;
}

// True when the names tab should show the public form: the tab is selected, it has no report of
// its own, and neither automatic reports nor the sample are in use. Either free access or a paid
// result is enough.
bool ScannerPanels::placesPublicNames(const ScannerModel& s) {
  return s.selected.get() == XReport::names && !s.reports->contains(XReport::names) &&
         (s.freeX.get() || s.paidAbout.get()) && !s.automaticReports.get() && !s.showingSample.get();
}

// The same rule for the deleted tab, except that a paid result does not stand in for free access
// here.
bool ScannerPanels::placesPublicDeleted(const ScannerModel& s) {
  return s.selected.get() == XReport::deleted && !s.reports->contains(XReport::deleted) && s.freeX.get() &&
         !s.automaticReports.get() && !s.showingSample.get();
}

// Builds the widgets from one reading of the model and does not update them afterwards. The box is
// created without a parent, so the caller has to place it, and must expect a null pointer when
// there is nothing to show.
QWidget* ScannerView::publicPanel() {
  const PublicPanel p = publicPanelContent(s, userLocale());
  // The click handlers can run long after this function returns. QPointer turns null when the
  // model is destroyed, so each handler tests it before use.
  QPointer<ScannerModel> scanner(&s);
  auto* box = new QWidget;
  QVBoxLayout* layout = column(box, 12);
  // Without a symbol renderer this gives an empty icon and the buttons keep their text alone. The
  // device pixel ratio is passed along so that the picture fits the screen's density.
  auto icon = [this](const QString& name, const QColor& tint) {
    return look.symbol ? QIcon(look.symbol(name, 12, tint, devicePixelRatioF())) : QIcon();
  };
  auto toNames = [scanner] {
    if (scanner) scanner->selected = XReport::names;
  };
  // Captures by reference, which holds because it is only called within this function. What the
  // click needs, toNames, is copied into the connection.
  auto renamesButton = [&](const RenamesRow& r, int spacing, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // The visible words are child labels and the button has no text of its own, so assistive tools
    // need this name.
    button->setAccessibleName(::tr(QStringLiteral("Renames")) + u' ' + QString::number(r.count));
    auto* rowLayout = new QHBoxLayout(button);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(spacing);
    QLabel* symbol = picture(button);
    if (look.symbol)
      symbol->setPixmap(
          look.symbol(QStringLiteral("arrow.triangle.2.circlepath"), 13, look.ember, devicePixelRatioF()));
    rowLayout->addWidget(symbol);
    rowLayout->addWidget(text(::tr(QStringLiteral("Renames")), pixels(13), look.ember, false, button));
    rowLayout->addWidget(text(QString::number(r.count), pixels(13, QFont::Bold), look.ember, false, button));
    rowLayout->addStretch();
    if (r.date) rowLayout->addWidget(text(*r.date, pixels(13), look.ember, false, button));
    QLabel* chevron = picture(button);
    if (look.symbol)
      chevron->setPixmap(look.symbol(QStringLiteral("chevron.right"), 13, look.ember, devicePixelRatioF()));
    rowLayout->addWidget(chevron);
    // A push button works out its size from its own text and icon, not from a layout inside it.
    // Without this minimum the labels could be cut off.
    button->setMinimumHeight(rowLayout->sizeHint().height());
    connect(button, &QPushButton::clicked, button, toNames);
    return button;
  };

  if (p.profile) {
    const ProfileCard& c = *p.profile;
    auto* inner = new QWidget;
    QVBoxLayout* col = column(inner, 9);
    QHBoxLayout* header = row();
    auto* names = new QVBoxLayout;
    names->setSpacing(3);
    // A display name can be far wider than the panel: it wraps rather than widening the page.
    names->addWidget(text(c.title, pixels(14, QFont::DemiBold), paper(), true, inner));
    names->addWidget(text(c.id, caption(), look.fade, true, inner));
    // The stretch of 1 gives the names all spare width, and the top alignment below keeps the
    // follower count level with the first line when a long name wraps.
    header->addLayout(names, 1);
    if (c.followers) {
      if (look.symbol) {
        QLabel* people = picture(inner);
        people->setPixmap(look.symbol(QStringLiteral("person.2"), 11, paper(), devicePixelRatioF()));
        header->addWidget(people, 0, Qt::AlignTop);
      }
      header->addWidget(text(*c.followers, caption(), paper(), false, inner), 0, Qt::AlignTop);
    }
    col->addLayout(header);
    if (c.renames) col->addWidget(renamesButton(*c.renames, 8, inner));
    if (c.lower) {
      auto* divider = new QFrame(inner);
      divider->setFrameShape(QFrame::HLine);
      divider->setStyleSheet(QStringLiteral("color: %1;").arg(css(look.fade)));
      col->addWidget(divider);
      QHBoxLayout* source = row();
      source->addWidget(text(QStringLiteral("FxTwitter"), caption(), look.fade, false, inner));
      source->addStretch();
      QPushButton* refresh = flat(::tr(QStringLiteral("Refresh")), caption(), look.ember, inner);
      refresh->setIcon(icon(QStringLiteral("arrow.clockwise"), look.ember));
      refresh->setEnabled(c.refreshEnabled);
      // The arguments are worked out at the click, not when the panel was built, so a post ID set
      // in between is respected.
      connect(refresh, &QPushButton::clicked, inner, [scanner] {
        if (!scanner) return;
        const auto [user, post, timeline] = refreshArguments(*scanner);
        scanner->fetchPublic(user, post, timeline);
      });
      source->addWidget(refresh);
      col->addLayout(source);
      col->addWidget(
          controlRow(::tr(QStringLiteral("Save handle history on this computer")), c.saving, [scanner](bool on) {
            if (scanner) scanner->watch(on);
          }));
      if (c.savedCounts) col->addWidget(text(*c.savedCounts, caption(), look.fade, false, inner));
    }
    layout->addWidget(card(inner));
  } else if (p.changes) {
    auto* inner = new QWidget;
    QVBoxLayout* col = column(inner, 8);
    QHBoxLayout* source = row();
    source->addWidget(text(QStringLiteral("FxTwitter"), caption(), look.fade, false, inner));
    source->addStretch();
    // With no profile loaded this asks for neither a user, a post nor a timeline, unlike the
    // refresh on the profile card.
    if (p.changes->refresh) {
      QPushButton* refresh = flat(::tr(QStringLiteral("Refresh")), caption(), look.ember, inner);
      connect(refresh, &QPushButton::clicked, inner, [scanner] {
        if (scanner) scanner->fetchPublic(std::nullopt, std::nullopt, false);
      });
      source->addWidget(refresh);
    }
    col->addLayout(source);
    col->addWidget(renamesButton(p.changes->renames, 6, inner));
    layout->addWidget(card(inner));
  }
  if (p.postCheck) {
    QPushButton* check = flat(p.postCheck->title, caption(), look.ember, box);
    check->setIcon(icon(QStringLiteral("person.crop.circle.badge.checkmark"), look.ember));
    check->setEnabled(p.postCheck->enabled);
    // The ID is copied into the handler, since p ends with this function.
    connect(check, &QPushButton::clicked, box, [scanner, id = p.postCheck->postID] {
      if (scanner) scanner->fetchPublic(std::nullopt, id, false);
    });
    layout->addWidget(check);
  }
  if (p.progress) layout->addWidget(indeterminate(box));
  if (p.issue) {
    if (p.issue->trackedCheck) {
      QPushButton* check = flat(*p.issue->trackedCheck, caption(), mint(), box);
      check->setIcon(icon(QStringLiteral("arrow.clockwise"), mint()));
      check->setEnabled(p.issue->trackedCheckEnabled);
      connect(check, &QPushButton::clicked, box, [scanner] {
        if (scanner) scanner->checkTracked();
      });
      layout->addWidget(check);
    }
    QHBoxLayout* issue = row();
    issue->addWidget(text(p.issue->text, caption(), look.fade, true, box), 1);
    QPushButton* retry = flat(::tr(QStringLiteral("Retry")), caption(), look.ember, box);
    retry->setEnabled(p.issue->retryEnabled);
    connect(retry, &QPushButton::clicked, box, [scanner] {
      if (!scanner) return;
      const auto [user, post, timeline] = retryArguments(*scanner);
      scanner->fetchPublic(user, post, timeline);
    });
    issue->addWidget(retry, 0, Qt::AlignTop);
    layout->addLayout(issue);
  }
  // None of the blocks applied, so the empty box is deleted here and no blank gap reaches the
  // page.
  if (layout->isEmpty()) {
    delete box;
    return nullptr;
  }
  return box;
}

// Returns null if there is no progress, issue or header. Rows need no test of their own, because
// trackedListContent sets the header before it adds any.
QWidget* ScannerView::trackedList() {
  const TrackedList t = trackedListContent(s);
  if (!t.progress && !t.issue && !t.header) return nullptr;
  QPointer<ScannerModel> scanner(&s);
  auto* box = new QWidget;
  QVBoxLayout* layout = column(box, 8);
  if (t.progress) layout->addWidget(indeterminate(box));
  if (t.issue) layout->addWidget(text(*t.issue, caption(), look.fade, true, box));
  if (t.header) layout->addWidget(text(*t.header, caption(), look.fade, false, box));
  for (const TrackedRow& r : t.rows) {
    QHBoxLayout* entry = row();
    QPushButton* account = flat(r.title, pixels(13), look.ember, box);
    account->setEnabled(r.enabled);
    // The ID is captured by value because r refers into t, which is gone by the time of a click.
    // The old profile is reset before the lookup starts, and the lookup goes by user ID, as the
    // handle in the title may have changed since it was saved.
    connect(account, &QPushButton::clicked, box, [scanner, id = r.userID] {
      if (!scanner) return;
      scanner->resetProfile();
      scanner->fetchPublic(id, std::nullopt, false);
    });
    entry->addWidget(account);
    entry->addStretch();
    entry->addWidget(text(r.userID, caption(), look.fade, false, box));
    QPushButton* clear = flat(::tr(QStringLiteral("Clear")), caption(), look.fade, box);
    connect(clear, &QPushButton::clicked, box, [scanner, id = r.userID] {
      if (scanner) scanner->removeObservation(id);
    });
    entry->addWidget(clear);
    layout->addLayout(entry);
  }
  return box;
}

// Draws text only, with no click handlers, so it needs no guarded pointer to the model. Either the
// rows or the empty line appear, never both.
QWidget* ScannerView::publicNames() {
  const PublicNames n = publicNamesContent(s, userLocale());
  auto* box = new QWidget;
  QVBoxLayout* layout = column(box, 8);
  if (n.summary) layout->addWidget(text(*n.summary, pixels(13), look.ember, false, box));
  if (n.summaryDate) layout->addWidget(text(*n.summaryDate, pixels(13), paper(), false, box));
  if (n.hint) layout->addWidget(text(*n.hint, caption(), look.fade, true, box));
  if (n.header) layout->addWidget(text(*n.header, caption(), look.fade, false, box));
  for (const PastHandle& h : n.rows) {
    QHBoxLayout* entry = row();
    entry->addWidget(text(h.title, pixels(13), paper(), false, box));
    entry->addStretch();
    entry->addWidget(text(h.date, pixels(13), look.fade, false, box));
    layout->addLayout(entry);
  }
  if (n.empty) layout->addWidget(text(*n.empty, caption(), look.fade, false, box));
  return box;
}

// The check button calls checkTracked, as the one in the issue block does. The notice is always
// added, so unlike the panel this never returns null.
QWidget* ScannerView::publicDeleted() {
  const PublicDeleted d = publicDeletedContent(s);
  QPointer<ScannerModel> scanner(&s);
  auto* box = new QWidget;
  QVBoxLayout* layout = column(box, 10);
  if (d.check) {
    QPushButton* check = flat(*d.check, pixels(13), look.ember, box);
    check->setEnabled(d.checkEnabled);
    connect(check, &QPushButton::clicked, box, [scanner] {
      if (scanner) scanner->checkTracked();
    });
    layout->addWidget(check);
  }
  if (d.progress) layout->addWidget(indeterminate(box));
  if (d.summary) layout->addWidget(text(*d.summary, caption(), look.fade, false, box));
  for (const QString& id : d.deleted) {
    QHBoxLayout* entry = row();
    // Without a symbol renderer the row is just the post ID, rather than an empty picture taking
    // up space.
    if (look.symbol) {
      QLabel* trash = picture(box);
      trash->setPixmap(look.symbol(QStringLiteral("trash"), 11, paper(), devicePixelRatioF()));
      entry->addWidget(trash);
    }
    entry->addWidget(text(id, caption(), paper(), false, box));
    entry->addStretch();
    layout->addLayout(entry);
  }
  if (d.empty) layout->addWidget(text(*d.empty, caption(), look.fade, false, box));
  if (d.note) layout->addWidget(text(*d.note, caption(), look.fade, true, box));
  layout->addWidget(text(d.notice, caption(), look.fade, true, box));
  return box;
}
