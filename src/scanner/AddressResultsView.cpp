#include "scanner/AddressResultsView.h"

#include "platform/Translation.h"
#include "scanner/ScannerModel.h"
#include "scanner/ScannerWidgets.h"
#include "ui/Controls.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

using namespace ScannerWidgets;

namespace {

// One group, with the parts that change when it opens or closes.
class GroupBox final : public QWidget {
public:
  using QWidget::QWidget;
  QLabel* chevron = nullptr;
  QPointer<QWidget> posts;
};

}  // namespace

AddressResultsView::AddressResultsView(ScannerModel& scanner, std::function<QList<PostAddress>()> source,
                                       bool deletedPosts, std::function<QWidget*(const QString&)> makeCard,
                                       QWidget* parent)
    : QWidget(parent),
      s(scanner),
      groups(std::move(source)),
      deleted(deletedPosts),
      card(std::move(makeCard)),
      layout(column(this, 8)) {
  header = text(QString(), pixels(13, QFont::DemiBold), paper(), false, this);
  empty = text(::tr(QStringLiteral("No matches")), pixels(13), fade(), false, this);
  layout->addWidget(header);
  layout->addWidget(empty);
  // A published write signals before it stores: the groups follow once it has landed.
  connect(&s, &ObservableObject::objectWillChange, this, [this] {
    if (std::exchange(scheduled, true)) return;
    QTimer::singleShot(0, this, [this] {
      scheduled = false;
      refresh();
    });
  });
  refresh();
}

void AddressResultsView::refresh() {
  const QList<PostAddress> now = groups();
  const std::optional<QString> expanded = s.expandedAddress.get();
  if (list && now == shown && expanded == open) return;
  const QString locale = userLocale();
  const SelectedPanel::AddressResults a = SelectedPanel::addressResults(now, deleted, expanded, locale);
  header->setText(a.header);
  empty->setVisible(a.empty.has_value());
  if (list && now == shown) {
    // Only the groups that opened or closed change.
    for (const SelectedPanel::AddressGroup& g : a.groups)
      if ((g.id == open || g.id == expanded) && made.contains(g.id)) showPosts(made.value(g.id), g);
    open = expanded;
    return;
  }
  std::optional<ReadingPlace> place;
  if (list) {
    place = ReadingPlace::take(*list);
    list->hide();
    list->deleteLater();
  }
  made.clear();
  shown = now;
  open = expanded;
  const QList<SelectedPanel::AddressGroup> rows = a.groups;
  auto* lazy = new LazyColumn(
      rows.size(), 12,
      [this, rows](qsizetype i, QWidget* parent) {
        QWidget* g = makeGroup(rows[i], parent);
        made.insert(rows[i].id, g);
        return g;
      },
      this);
  list = lazy;
  layout->addWidget(lazy);
  lazy->show();
  if (place) place->restore(*lazy);
}

QWidget* AddressResultsView::makeGroup(const SelectedPanel::AddressGroup& g, QWidget* parent) {
  auto* box = new GroupBox(parent);
  QVBoxLayout* inner = column(box, 6);
  if (QWidget* c = card(g.address)) inner->addWidget(c);
  QHBoxLayout* line = row(nullptr, 6);
  line->addWidget(text(g.date, caption(), ember(), false, box));
  line->addStretch(1);
  line->addWidget(text(g.count, caption(), ember(), false, box));
  box->chevron = picture(box);
  line->addWidget(box->chevron);
  auto* summary = new RowButton(line, false, box);
  summary->setAccessibleName(g.date + QStringLiteral(" · ") + g.count);
  const QString id = g.id;
  connect(summary, &QAbstractButton::clicked, this, [this, id] { SelectedPanel::toggleAddress(s, id); });
  inner->addWidget(summary);
  showPosts(box, g);
  return box;
}

void AddressResultsView::showPosts(QWidget* group, const SelectedPanel::AddressGroup& g) {
  auto* parts = static_cast<GroupBox*>(group);
  parts->chevron->setPixmap(Symbols::pixmap(g.open ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"), 11,
                                            ember(), group->devicePixelRatioF()));
  if (parts->posts) {
    parts->posts->hide();
    parts->posts->deleteLater();
  }
  if (!g.open) return;
  const QList<PostEvidence> posts = g.posts;
  parts->posts = new LazyColumn(
      posts.size(), 8, [posts](qsizetype i, QWidget* p) { return evidence(posts[i], p); }, group);
  group->layout()->addWidget(parts->posts);
  parts->posts->show();
}
