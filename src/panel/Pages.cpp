#include "panel/Pages.h"

#include "model/Model.h"
#include "panel/Deck.h"
#include "panel/OverviewFeeds.h"
#include "panel/QuickStart.h"
#include "panel/WorkspacePage.h"
#include "platform/DateText.h"
#include "platform/Process.h"
#include "platform/Translation.h"
#include "ui/Controls.h"
#include "ui/FitLabel.h"
#include "ui/PanelButton.h"
#include "ui/ScrollPage.h"
#include "ui/SoftButton.h"
#include "ui/Symbols.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStackedLayout>
#include <QStyle>

#include <algorithm>

namespace sets {

QStringList editorPaths(const Model& m) {
  QStringList out;
  for (const Item& app : m.apps.get()) out << app.path;
  QStringList extra;
  for (const QString& path : m.chosen.get())
    if (!out.contains(path)) extra << path;
  std::sort(extra.begin(), extra.end());
  return out + extra;
}

bool canSave(const Model& m) {
  return !m.chosen->isEmpty() && !m.draft.get().value_or(QString()).trimmed().isEmpty();
}

QString saveTitle(const Model& m) {
  const QString title = ::tr(QStringLiteral("Save workspace"));
  return title + QStringLiteral("  ·  ") + QString::number(m.chosen->size());
}

void toggle(Model& m, const QString& path) {
  QSet<QString> chosen = m.chosen.get();
  if (!chosen.remove(path)) chosen.insert(path);
  m.chosen = chosen;
}

void selectAll(Model& m) {
  QSet<QString> chosen = m.chosen.get();
  for (const Item& app : m.apps.get()) chosen.insert(app.path);
  m.chosen = chosen;
}

QString moreApps(qsizetype paths) {
  if (paths <= rowIcons) return {};
  return QStringLiteral("+") + appLocale().toString(paths - rowIcons);
}

double iconPitch(double width, qsizetype icons, double moreWidth) {
  constexpr double side = 25, gap = 3;
  if (icons < 2 || moreWidth <= 0) return side;
  return std::clamp((width - side - gap - moreWidth) / double(icons - 1), 0.0, side);
}

std::optional<QString> undoTitle(const Model& m) {
  if (m.removedSets->isEmpty()) return std::nullopt;
  return m.removedSets->last().second.title;
}

bool undoByKey(Model& m) {
  if (m.page.get() != Page::sets || deck::showsWorkspace(m) || m.draft->has_value() || m.removedSets->isEmpty())
    return false;
  m.undoRemoveSet();
  return true;
}

}  // namespace sets

namespace tools {

QString chainStatus(const Model& m) {
  QString text;
  if (m.fetching.get())
    text = ::tr(QStringLiteral("Checking chain ID…"));
  else if (const std::optional<QString>& block = m.block.get())
    text = ::tr(QStringLiteral("Block  ")) + *block;
  else
    text = ::tr(QStringLiteral("Mainnet  ·  4663"));
  return text;
}

QString chainButton(const Model& m) {
  const QString title = ::tr(m.block->has_value() ? QStringLiteral("Refresh") : QStringLiteral("Check"));
  return title;
}

QString countdown(qint64 seconds) {
  const qint64 s = std::max<qint64>(0, seconds);
  return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QChar(u'0')).arg(s % 60, 2, 10, QChar(u'0'));
}

QString mainButton(const Model& m) {
  if (m.finish->has_value()) return ::tr(QStringLiteral("Pause"));
  const qint64 left = m.remaining.get();
  return ::tr(left > 0 && left < 1500 ? QStringLiteral("Resume") : QStringLiteral("Start"));
}

bool tickLit(int i, qint64 seconds) {
  return qint64(i) * 25 < seconds;
}

double tickHeight(int i) {
  return i % 5 == 0 ? 22 : 11;
}

void resetTimer(Model& m) {
  m.finish = std::nullopt;
  m.remaining = 1500;
}

std::optional<QString> activityHint(const Model& m) {
  if (!m.tracking.get())
    return ::tr(QStringLiteral("Track active time by app until you quit. Turning this off clears the session."));
  if (m.activity->isEmpty()) return ::tr(QStringLiteral("Switch to an app to start tracking."));
  return std::nullopt;
}

QList<ActivityRow> activityRows(const Model& m) {
  QList<ActivityRow> out;
  if (activityHint(m)) return out;
  for (auto it = m.activity->constBegin(); it != m.activity->constEnd(); ++it)
    out << ActivityRow{it.key(), Item::application(it.key(), true).title, countdown(it.value()), it.value()};
  // Equal times keep the path order, so that rows do not swap between redraws.
  std::sort(out.begin(), out.end(), [](const ActivityRow& a, const ActivityRow& b) {
    return a.seconds != b.seconds ? a.seconds > b.seconds : a.path < b.path;
  });
  return out;
}

}  // namespace tools

namespace settings {

bool showsAccessHelp(const Model& m) {
  return (m.hoverVideo.get() || m.hoverFilms.get()) && (!m.hoverDEX.get() || m.app.windowChosen());
}

bool showsScanImages(const Model& m) {
  if (m.hoverVideo.get() || m.hoverFilms.get()) return true;
  return m.hoverDEX.get() && !m.app.windowChosen() && m.app.accessibilityTrusted();
}

bool showsAccessButton(const Model& m) {
  return m.useAX.get() && !m.windowsTrusted();
}

QString tabsNote() {
  return ::tr(
      QStringLiteral("Chromium and Chrome list their tabs with remote debugging on. Tab titles and domains stay in "
                     "memory on this computer."));
}

QString tabsHelp(const Model& m) {
  return m.tabError.get()
             ? ::tr(QStringLiteral("Start Chromium or Chrome with --remote-debugging-port to list its tabs."))
             : tabsNote();
}

QString versionLine() {
  return ::tr(QStringLiteral("Linux · 0.9"));
}

void setScanImages(Model& m, bool on) {
  m.hoverImages = on;
  if (!on || !m.hoverImages.get() || process::testing) return;
  if (m.app.screenCapturePermitted()) return;
  if (m.app.requestScreenCapture()) return;
  m.hoverImages = false;
  m.info(::tr(QStringLiteral("Allow Screen Recording for Veltrax")));
}

void setMusic(Model& m, bool on) {
  m.music = on;
  if (on) {
    player(m, QStringLiteral("read"));
  } else {
    // Forgetting the track's key fetches its cover again when the card comes back on.
    m.coverKey.clear();
    m.cover = std::nullopt;
    m.track = QString();
    m.artist = QString();
  }
}

void setWindowTitles(Model& m, bool on) {
  m.useAX = on;
  m.load();
}

void setTabs(Model& m, bool on) {
  m.useTabs = on;
  m.load();
}

}  // namespace settings

namespace {

// A full-width row on `tile` (or clear) in the theme's curve, drawn from a symbol and texts.
class TileRow final : public PanelButton {
public:
  TileRow(QWidget* parent, int height) : PanelButton(parent) {
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  QString label, leading, trailing, side;
  QColor leadingColor = paper(), trailingColor = paper(), textColor = paper();
  QIcon picture;
  bool app = false;
  bool filled = true;
  double padding = 12;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paintTile(p, filled);
    double x = padding;
    double end = width() - padding;
    const double mid = height() / 2.0;
    if (app || !leading.isEmpty()) {
      const double size = app ? 29 : 16;
      const QRectF box(x, mid - size / 2, size, size);
      if (app)
        paintAppIcon(p, visual(box), picture, label);
      else
        Symbols::draw(p, leading, visual(box), size, leadingColor);
      x += size + 8;
    }
    if (!trailing.isEmpty()) {
      Symbols::draw(p, trailing, visual(QRectF(end - 18, mid - 9, 18, 18)), 18, trailingColor);
      end -= 18 + 8;
    }
    p.setFont(font());
    if (!side.isEmpty()) {
      const double w = std::min(fontMetrics().horizontalAdvance(side) + 1.0, (end - x) / 2);
      p.setPen(fade());
      p.drawText(visual(QRectF(end - w, 0, w, height())),
                 int(Qt::AlignVCenter | Qt::AlignTrailing) | Qt::TextSingleLine,
                 fontMetrics().elidedText(side, Qt::ElideRight, int(w)));
      end -= w + 8;
    }
    p.setPen(textColor);
    p.drawText(visual(QRectF(x, 0, std::max(0.0, end - x), height())),
               int(Qt::AlignVCenter | Qt::AlignLeading) | Qt::TextSingleLine,
               fontMetrics().elidedText(label, Qt::ElideRight, int(std::max(0.0, end - x))));
  }
};

// A set's summary: its title over the icons of its first six apps and "+N" for the rest.
class SetSummary final : public PanelButton {
public:
  SetSummary(const GroupSet& set, QWidget* parent) : PanelButton(parent), set(set) {
    setFont(uiFont(14, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(17 + 7 + 25);
    setAccessibleName(set.title);
    for (const QString& path : set.paths.mid(0, sets::rowIcons)) {
      const Item item = Item::application(path, false);
      icons << std::make_pair(item.icon(), item.title);
    }
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isDown()) p.setOpacity(0.7);
    p.setFont(font());
    p.setPen(paper());
    p.drawText(visual(QRectF(0, 0, width(), 17)), int(Qt::AlignLeading | Qt::AlignVCenter) | Qt::TextSingleLine,
               fontMetrics().elidedText(set.title, Qt::ElideRight, width()));
    const QString more = sets::moreApps(set.paths.size());
    const QFont moreFont = uiFont(12, QFont::Medium);
    // Two points to spare keep the count's last glyph clear of the edge.
    const double moreWidth = more.isEmpty() ? 0 : QFontMetricsF(moreFont).horizontalAdvance(more) + 2;
    const double pitch = sets::iconPitch(width(), icons.size(), moreWidth);
    double x = 0;
    for (const auto& [icon, title] : icons) {
      paintAppIcon(p, visual(QRectF(x, 24, 25, 25)), icon, title);
      x += pitch;
    }
    if (!more.isEmpty()) {
      const double after = icons.isEmpty() ? 0 : x - pitch + 25;
      p.setFont(moreFont);
      p.setPen(fade());
      p.drawText(visual(QRectF(after + 3, 24, moreWidth, 25)), int(Qt::AlignLeading | Qt::AlignVCenter), more);
    }
    paintFocusRing(p, curve(ringBox()));
  }

private:
  GroupSet set;
  QList<std::pair<QIcon, QString>> icons;
};

// The row of one set: the summary, "Open" and the set's menu, on `tile`.
class SetRow final : public QWidget {
public:
  SetRow(const GroupSet& set, QWidget* parent) : QWidget(parent) {
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(14, 14, 14, 14);
    summary = new SetSummary(set, this);
    open = new SoftButton(::tr(QStringLiteral("Open")), false, this);
    open->setAccessibleName(::tr(QStringLiteral("Open")) + QStringLiteral(" · ") + set.title);
    menu = new PlainButton(this);
    menu->symbol(QStringLiteral("ellipsis"), 14);
    menu->setFixedWidth(26);
    menu->setAccessibleName(set.title + QStringLiteral(" · ") + ::tr(QStringLiteral("More")));
    line->addWidget(summary, 1);
    line->addWidget(open);
    line->addWidget(menu);
  }
  SetSummary* summary;
  SoftButton* open;
  PlainButton* menu;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintCard(p, QRectF(rect()));
  }
};

// The empty state's icons: up to four current apps, each overlapping the last by 5 points.
class IconStack final : public QLabel {
public:
  using QLabel::QLabel;
  QList<std::pair<QIcon, QString>> icons;
  QSize sizeHint() const override {
    return QSize(icons.isEmpty() ? 0 : int(46 + 41 * (icons.size() - 1)), icons.isEmpty() ? 0 : 46);
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    double x = 0;
    for (const auto& [icon, title] : icons) {
      paintAppIcon(p, QRectF(x, 0, 46, 46), icon, title);
      x += 41;
    }
  }
};

}  // namespace

SetsPage::SetsPage(Deck& d, QWidget* parent) : PageView(parent), deck(d) {
  auto* modes = new QStackedLayout(this);
  Model& m = deck.m;

  listMode = new QWidget(this);
  QVBoxLayout* list = scrollPage(listMode, 13);
  auto* headerRow = new QHBoxLayout();
  headerRow->addWidget(Deck::title(QStringLiteral("Workspaces"), listMode));
  headerRow->addStretch(1);
  QString newTitle = ::tr(QStringLiteral("＋ New"));
  // Without a font for the full-width plus the label would show a box.
  if (!QFontMetrics(uiFont(11, QFont::Medium)).inFont(QChar(0xFF0B))) newTitle.replace(QChar(0xFF0B), u'+');
  add = new SoftButton(newTitle, true, listMode);
  headerRow->addWidget(add);
  list->addLayout(headerRow);
  auto* undoRow = new TileRow(listMode, 36);
  undoRow->leading = QStringLiteral("arrow.uturn.backward");
  undoRow->leadingColor = undoRow->textColor = ember();
  undoRow->setFont(uiFont(13));
  undo = undoRow;
  list->addWidget(undo);
  empty = new QWidget(listMode);
  auto* emptyColumn = new QVBoxLayout(empty);
  emptyColumn->setSpacing(14);
  emptyColumn->addStretch(1);
  emptyIcons = new IconStack(empty);
  emptyColumn->addWidget(emptyIcons, 0, Qt::AlignHCenter);
  QLabel* emptyTitle =
      plainLabel(::tr(QStringLiteral("Open a project in one click")), uiFont(16, QFont::DemiBold), paper(), empty);
  emptyTitle->setAlignment(Qt::AlignCenter);
  emptyTitle->setWordWrap(true);
  emptyColumn->addWidget(emptyTitle);
  QLabel* emptyText = plainLabel(::tr(QStringLiteral("Choose the apps you use together.")), uiFont(14), fade(), empty);
  emptyText->setAlignment(Qt::AlignCenter);
  emptyText->setWordWrap(true);
  emptyColumn->addWidget(emptyText);
  chooseApps = new SoftButton(::tr(QStringLiteral("Choose apps")), false, empty);
  emptyColumn->addWidget(chooseApps, 0, Qt::AlignHCenter);
  emptyColumn->addStretch(1);
  list->addWidget(empty, 1);
  setsList = new QVBoxLayout();
  setsList->setSpacing(9);
  list->addLayout(setsList);
  list->addStretch(1);

  editorMode = new QWidget(this);
  auto* editor = new QVBoxLayout(editorMode);
  editor->setContentsMargins(8, 0, 8, 12);
  editor->setSpacing(13);
  auto* nameRow = new QHBoxLayout();
  name = new QLineEdit(editorMode);
  name->setPlaceholderText(::tr(QStringLiteral("Set name")));
  name->setAccessibleName(::tr(QStringLiteral("Set name")));
  name->setFont(uiFont(17, QFont::Medium));
  name->setFrame(false);
  // The style sheet drops the panel's palette: without a colour of its own the name is typed in black.
  name->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border-radius: 12px; padding: 10px; color: %2; }")
                          .arg(css(tile()), css(paper())));
  auto* cancel = new PlainButton(editorMode);
  cancel->label(::tr(QStringLiteral("Cancel")), uiFont(14)).tint(fade());
  nameRow->addWidget(name, 1);
  nameRow->addWidget(cancel);
  editor->addLayout(nameRow);
  auto* chooseRow = new QHBoxLayout();
  chooseRow->addWidget(Deck::label(QStringLiteral("Choose apps"), editorMode));
  chooseRow->addStretch(1);
  auto* all = new PlainButton(editorMode);
  all->label(::tr(QStringLiteral("Select all")), uiFont(12, QFont::Medium)).tint(ember());
  chooseRow->addWidget(all);
  editor->addLayout(chooseRow);
  auto* appsPage = new QWidget(editorMode);
  appsList = scrollPage(appsPage, 4);
  appsList->setContentsMargins(0, 0, 0, 0);
  appsList->addStretch(1);
  editor->addWidget(appsPage, 1);
  save = new SoftButton(QString(), true, editorMode);
  save->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  save->setGraphicsEffect(new QGraphicsOpacityEffect(save));
  editor->addWidget(save);

  modes->addWidget(listMode);
  modes->addWidget(editorMode);

  connect(add, &QAbstractButton::clicked, this, [&m] { m.start(); });
  connect(chooseApps, &QAbstractButton::clicked, this, [&m] { m.start(); });
  connect(undo, &QAbstractButton::clicked, this, [&m] { m.undoRemoveSet(); });
  connect(name, &QLineEdit::textEdited, this, [&m](const QString& text) { m.draft = text; });
  connect(name, &QLineEdit::returnPressed, this, [&m] { m.commit(); });
  connect(cancel, &QAbstractButton::clicked, this, [&m] { m.draft = std::nullopt; });
  connect(all, &QAbstractButton::clicked, this, [&m] { sets::selectAll(m); });
  connect(save, &QAbstractButton::clicked, this, [&m] { m.commit(); });
}

void SetsPage::render() {
  const Model& m = deck.m;
  auto* modes = static_cast<QStackedLayout*>(layout());
  const bool editing = m.draft->has_value();
  modes->setCurrentWidget(editing ? editorMode : listMode);
  if (editing) {
    if (name->text() != *m.draft.get()) name->setText(*m.draft.get());
    save->setText(sets::saveTitle(m));
    save->setEnabled(sets::canSave(m));
    static_cast<QGraphicsOpacityEffect*>(save->graphicsEffect())->setOpacity(save->isEnabled() ? 1.0 : 0.5);
  } else {
    const std::optional<QString> undone = sets::undoTitle(m);
    undo->setVisible(undone.has_value());
    if (undone) {
      auto* row = static_cast<TileRow*>(undo);
      row->label = ::tr(QStringLiteral("Undo"));
      row->side = *undone;
      row->setAccessibleName(row->label + QStringLiteral(" ") + row->side);
      row->update();
    }
    empty->setVisible(m.groups->isEmpty());
  }
  // The rows change with the sets, the apps and the ticks; rebuild only then.
  QString key = editing ? QStringLiteral("e") : QStringLiteral("l");
  for (const GroupSet& set : m.groups.get()) key += set.id.toString() + set.title + set.paths.join(u'|');
  if (m.groups->isEmpty())
    for (const Item& app : m.apps->mid(0, sets::emptyIcons)) key += app.path;
  if (editing)
    for (const QString& path : sets::editorPaths(m)) key += path + (m.chosen->contains(path) ? u'+' : u'-');
  key += QString::number(deck.iconsGeneration);
  if (key != drawn) {
    drawn = key;
    rebuild();
  }
}

void SetsPage::rebuild() {
  Model& m = deck.m;
  // Later: a row's menu may still be closing when its action changed the sets.
  for (QWidget* row : rowWidgets) {
    row->hide();
    setsList->removeWidget(row);
    row->deleteLater();
  }
  rowWidgets.clear();
  setRows.clear();
  openButtons.clear();
  menuButtons.clear();
  qDeleteAll(appRows);
  appRows.clear();
  if (!m.draft->has_value()) {
    auto* stack = static_cast<IconStack*>(emptyIcons);
    stack->icons.clear();
    for (const Item& app : m.apps->mid(0, sets::emptyIcons)) stack->icons << std::make_pair(app.icon(), app.title);
    stack->updateGeometry();
    stack->update();
    for (const GroupSet& set : m.groups.get()) {
      auto* row = new SetRow(set, listMode);
      const QUuid id = set.id;
      connect(row->summary, &QAbstractButton::clicked, this, [&m, id] { m.selectedSet = id; });
      connect(row->open, &QAbstractButton::clicked, this, [&m, set] { m.restore(set); });
      auto* actions = new QMenu(row);
      actions->addAction(::tr(QStringLiteral("Edit")), row, [&m, set] { m.start(set); });
      actions->addAction(::tr(QStringLiteral("Remove set")), row, [&m, set] { m.removeSet(set); });
      PlainButton* more = row->menu;
      connect(more, &QAbstractButton::clicked, row,
              [more, actions] { actions->popup(more->mapToGlobal(QPoint(0, more->height()))); });
      setsList->addWidget(row);
      setRows << row->summary;
      openButtons << row->open;
      menuButtons << row->menu;
      rowWidgets << row;
    }
    return;
  }
  for (const QString& path : sets::editorPaths(m)) {
    const Item item = Item::application(path, true);
    const bool chosen = m.chosen->contains(path);
    auto* row = new TileRow(appsList->parentWidget(), 40);
    row->label = item.title;
    row->setAccessibleName(item.title);
    row->picture = item.icon();
    row->app = true;
    row->trailing = chosen ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle");
    row->trailingColor = chosen ? ember() : fade();
    row->filled = chosen;
    row->padding = 10;
    row->setCheckable(true);
    row->setChecked(chosen);
    // Toggled, not clicked: a screen reader's toggle action sends no click.
    connect(row, &QAbstractButton::toggled, this, [&m, path] { sets::toggle(m, path); });
    appsList->insertWidget(appsList->count() - 1, row);
    appRows << row;
  }
}

SetsFrame::SetsFrame(Deck& d, QWidget* parent) : PageView(parent), deck(d) {
  auto* modes = new QStackedLayout(this);
  workspace = new WorkspacePage(deck, this);
  list = new SetsPage(deck, this);
  modes->addWidget(workspace);
  modes->addWidget(list);
}

void SetsFrame::render() {
  auto* modes = static_cast<QStackedLayout*>(layout());
  PageView* shown = deck::showsWorkspace(deck.m) ? static_cast<PageView*>(workspace) : list;
  if (modes->currentWidget() != shown) modes->setCurrentWidget(shown);
  shown->render();
}

namespace {

// The 60 ticks of the focus session, lit from the left while their 25 s lie within the time left.
class Ticks final : public QWidget {
public:
  explicit Ticks(QWidget* parent) : QWidget(parent) {
    setFixedHeight(24);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  qint64 seconds = 1500;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double slot = width() / double(tools::ticks);
    for (int i = 0; i < tools::ticks; ++i) {
      const double h = tools::tickHeight(i);
      p.setBrush(tools::tickLit(i, seconds) ? ember() : tile());
      p.drawRoundedRect(QRectF(slot * i + slot / 2 - 1, (height() - h) / 2, 2, h), 1, 1);
    }
  }
};

// One app's active time: its icon, its name and the time.
class ActivityLine final : public QWidget {
public:
  ActivityLine(const tools::ActivityRow& row, QWidget* parent) : QWidget(parent), row(row) {
    const Item item = Item::application(row.path, true);
    icon = item.icon();
    setFixedHeight(27);
    setAccessibleName(row.name + QStringLiteral(" · ") + row.time);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect box = QStyle::visualRect(layoutDirection(), rect(), QRect(0, 2, 23, 23));
    paintAppIcon(p, QRectF(box), icon, row.name);
    p.setFont(uiFont(14));
    const QFontMetrics metrics(p.font());
    const int timeWidth = metrics.horizontalAdvance(row.time) + 2;
    p.setPen(fade());
    p.drawText(QStyle::visualRect(layoutDirection(), rect(), QRect(width() - timeWidth, 0, timeWidth, height())),
               int(Qt::AlignVCenter | Qt::AlignTrailing), row.time);
    p.setPen(paper());
    const QRect name(31, 0, std::max(0, width() - 31 - timeWidth - 8), height());
    p.drawText(QStyle::visualRect(layoutDirection(), rect(), name), int(Qt::AlignVCenter | Qt::AlignLeading),
               metrics.elidedText(row.name, Qt::ElideRight, name.width()));
  }

private:
  tools::ActivityRow row;
  QIcon icon;
};

QFrame* divider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFixedHeight(1);
  QPalette look = line->palette();
  look.setColor(QPalette::WindowText, chip());
  line->setPalette(look);
  return line;
}

}  // namespace

ToolsPage::ToolsPage(Deck& d, QWidget* parent) : PageView(parent), deck(d) {
  Model& m = deck.m;
  QVBoxLayout* column = scrollPage(this, 18);
  column->setContentsMargins(13, 8, 13, 8);
  QWidget* inside = column->parentWidget();

  auto* heading = new QHBoxLayout();
  heading->addWidget(Deck::label(QStringLiteral("Focus session"), inside));
  heading->addStretch(1);
  date = plainLabel(QString(), uiFont(12), fade(), inside);
  heading->addWidget(date);
  column->addLayout(heading);

  auto* timer = new QHBoxLayout();
  timer->setSpacing(10);
  QFont digits = uiFont(36, QFont::Medium);
  digits.setLetterSpacing(QFont::AbsoluteSpacing, -2);
  digits.setStyleHint(QFont::Monospace);
  countdown = new FitLabel(digits, 0.7, paper(), inside);
  timer->addWidget(countdown, 1);
  reset = new SoftButton(::tr(QStringLiteral("Reset timer")), false, inside);
  reset->setSymbol(QStringLiteral("arrow.counterclockwise"));
  setPlainToolTip(reset, ::tr(QStringLiteral("Reset timer")));
  run = new SoftButton(QString(), true, inside);
  timer->addWidget(reset);
  timer->addWidget(run);
  column->addLayout(timer);

  progress = new Ticks(inside);
  column->addWidget(progress);
  column->addWidget(divider(inside));

  auto* card = new QHBoxLayout();
  card->setSpacing(12);
  // A picture, not a button: a screen reader met it as a button without a name.
  auto* cube = new QLabel(inside);
  cube->setPixmap(Symbols::pixmap(QStringLiteral("cube.transparent"), 23, ember(), devicePixelRatioF()));
  cube->setFixedSize(23, 23);
  card->addWidget(cube);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(4);
  texts->addWidget(plainLabel(::tr(QStringLiteral("Robinhood Chain")), uiFont(14, QFont::DemiBold), paper(), inside));
  status = plainLabel(QString(), uiFont(12), fade(), inside);
  texts->addWidget(status);
  card->addLayout(texts);
  card->addStretch(1);
  check = new SoftButton(QString(), false, inside);
  card->addWidget(check);
  column->addLayout(card);
  column->addWidget(divider(inside));

  auto* session = new QHBoxLayout();
  session->addWidget(Deck::label(QStringLiteral("This session"), inside));
  session->addStretch(1);
  session->addWidget(plainLabel(::tr(QStringLiteral("Activity")), uiFont(12), paper(), inside));
  tracking = new Toggle(ember(), chip(), inside);
  tracking->setAccessibleName(::tr(QStringLiteral("Activity")));
  session->addWidget(tracking);
  column->addLayout(session);
  hint = plainLabel(QString(), uiFont(14), fade(), inside);
  hint->setWordWrap(true);
  column->addWidget(hint);
  rows = new QVBoxLayout();
  rows->setSpacing(6);
  column->addLayout(rows);
  column->addStretch(1);

  connect(check, &QAbstractButton::clicked, this, [&m] { m.refreshBlock(); });
  connect(reset, &QAbstractButton::clicked, this, [&m] { tools::resetTimer(m); });
  connect(run, &QAbstractButton::clicked, this, [&m] { m.runTimer(); });
  tracking->set = [&m](bool on) { m.tracking = on; };
}

void ToolsPage::render() {
  const Model& m = deck.m;
  date->setText(dateText(m.now.get(), DateStyle::abbreviated, userLocale()));
  const qint64 left = m.seconds();
  countdown->setLine(tools::countdown(left));
  countdown->setAccessibleName(tools::countdown(left));
  const QString runTitle = tools::mainButton(m);
  if (run->text() != runTitle) {
    run->setText(runTitle);
    run->updateGeometry();
  }
  auto* ticks = static_cast<Ticks*>(progress);
  if (ticks->seconds != left) {
    ticks->seconds = left;
    ticks->update();
  }
  status->setText(tools::chainStatus(m));
  const QString title = tools::chainButton(m);
  if (check->text() != title) {
    check->setText(title);
    check->updateGeometry();
  }
  check->setEnabled(!m.fetching.get());
  tracking->display(m.tracking.get());
  const std::optional<QString> text = tools::activityHint(m);
  hint->setVisible(text.has_value());
  if (text) hint->setText(*text);
  const QList<tools::ActivityRow> lines = tools::activityRows(m);
  QString key = QString::number(deck.iconsGeneration);
  for (const tools::ActivityRow& row : lines) key += row.path + u'=' + row.time + u';';
  if (key == drawnRows) return;
  drawnRows = key;
  qDeleteAll(activity);
  activity.clear();
  for (const tools::ActivityRow& row : lines) {
    auto* line = new ActivityLine(row, rows->parentWidget());
    rows->addWidget(line);
    activity << line;
  }
}

SettingsPage::SettingsPage(Deck& d, QWidget* parent) : PageView(parent), deck(d) {
  Model& m = deck.m;
  QVBoxLayout* column = scrollPage(this, 14);
  column->setContentsMargins(14, 6, 14, 6);
  QWidget* inside = column->parentWidget();
  column->addWidget(Deck::title(QStringLiteral("Preferences"), inside));

  auto addSwitch = [&](QVBoxLayout* into, QWidget* owner, const QString& text, std::function<void(bool)> set) {
    auto* line = new QHBoxLayout();
    line->addWidget(plainLabel(::tr(text), uiFont(14), paper(), owner), 1);
    auto* toggle = new Toggle(ember(), chip(), owner);
    toggle->setAccessibleName(::tr(text));
    toggle->set = std::move(set);
    line->addWidget(toggle);
    into->addLayout(line);
    switches << Switch{toggle, text};
    return toggle;
  };
  auto help = [&](QVBoxLayout* into, QWidget* owner, const QString& text, bool caption) {
    QLabel* label = plainLabel(text, uiFont(caption ? 11 : 14), fade(), owner);
    label->setWordWrap(true);
    into->addWidget(label);
    return label;
  };

  addSwitch(column, inside, QStringLiteral("X profile at right edge"), [&m](bool on) { m.followX = on; });
  help(column, inside, settings::tabsNote(), true);
  hoverSlot = new QVBoxLayout();
  hoverSlot->setContentsMargins(0, 0, 0, 0);
  column->addLayout(hoverSlot);
  addSwitch(column, inside, QStringLiteral("YouTube on hover"), [&m](bool on) { m.hoverVideo = on; });
  addSwitch(column, inside, QStringLiteral("Movie links on hover"), [&m](bool on) { m.hoverFilms = on; });
  accessSlot = new QWidget(inside);
  accessLayout = new QVBoxLayout(accessSlot);
  accessLayout->setContentsMargins(0, 0, 0, 0);
  column->addWidget(accessSlot);
  scanImages = new QWidget(inside);
  auto* scanColumn = new QVBoxLayout(scanImages);
  scanColumn->setContentsMargins(0, 0, 0, 0);
  scanColumn->setSpacing(14);
  addSwitch(scanColumn, scanImages, QStringLiteral("Scan images on hover"),
            [&m](bool on) { settings::setScanImages(m, on); });
  help(scanColumn, scanImages, ::tr(QStringLiteral("Local screen crop after a pause.")), true);
  column->addWidget(scanImages);
  addSwitch(column, inside, QStringLiteral("DEX on the left"), [&m](bool on) { m.dexLeft = on; });
  auto* shortcut = new QHBoxLayout();
  shortcut->addWidget(plainLabel(::tr(QStringLiteral("Find token on screen")), uiFont(14), paper(), inside));
  shortcut->addStretch(1);
  QFont mono = uiFont(14);
  mono.setStyleHint(QFont::Monospace);
  mono.setFamily(QStringLiteral("monospace"));
  shortcut->addWidget(plainLabel(::tr(QStringLiteral("Alt+Shift+D")), mono, mint(), inside));
  column->addLayout(shortcut);
  help(column, inside, ::tr(QStringLiteral("Point to a token")), true);
  addSwitch(column, inside, QStringLiteral("Music"), [&m](bool on) { settings::setMusic(m, on); });
  addSwitch(column, inside, QStringLiteral("Open at screen edges"), [&m](bool on) { m.edges = on; });
  intro = help(column, inside, quickstart::introduction(m.hotKeyHeld.get()), false);
  column->addWidget(divider(inside));
  addSwitch(column, inside, QStringLiteral("Include window titles"),
            [&m](bool on) { settings::setWindowTitles(m, on); });
  auto* accessibility = new PlainButton(inside);
  accessibility->label(::tr(QStringLiteral("Turn on Accessibility")), uiFont(14)).tint(ember());
  accessibility->alignLeading = true;
  accessButton = accessibility;
  column->addWidget(accessButton, 0, Qt::AlignLeading);
  addSwitch(column, inside, QStringLiteral("Chromium & Chrome tabs"), [&m](bool on) { settings::setTabs(m, on); });
  tabsHelp = help(column, inside, settings::tabsHelp(m), false);
  column->addWidget(divider(inside));
  auto* bottom = new QHBoxLayout();
  version = plainLabel(settings::versionLine(), uiFont(14), fade(), inside);
  bottom->addWidget(version);
  bottom->addStretch(1);
  quit = new SoftButton(::tr(QStringLiteral("Quit Veltrax")), false, inside);
  bottom->addWidget(quit);
  column->addLayout(bottom);
  column->addSpacing(12);
  column->addWidget(new QuickStart(deck, inside));
  column->addStretch(1);

  connect(accessButton, &QAbstractButton::clicked, this, [&m] { m.app.requestAccessibility(); });
  connect(quit, &QAbstractButton::clicked, this, [&m] { m.app.quit(); });
}

Toggle* SettingsPage::toggle(const QString& text) const {
  for (const Switch& s : switches)
    if (s.key == text) return s.toggle;
  return nullptr;
}

void SettingsPage::render() {
  const Model& m = deck.m;
  // The hover feature's block and card arrive from the app; place them once.
  if (deck.hoverPreferences && placedHover != deck.hoverPreferences) {
    placedHover = deck.hoverPreferences;
    hoverSlot->addWidget(placedHover);
    placedHover->show();
  }
  if (deck.accessHelp && placedAccess != deck.accessHelp) {
    placedAccess = deck.accessHelp;
    accessLayout->addWidget(placedAccess);
    placedAccess->show();
  }
  const std::pair<const char*, bool> flags[] = {
      {"X profile at right edge", m.followX.get()}, {"YouTube on hover", m.hoverVideo.get()},
      {"Movie links on hover", m.hoverFilms.get()}, {"Scan images on hover", m.hoverImages.get()},
      {"DEX on the left", m.dexLeft.get()},         {"Music", m.music.get()},
      {"Open at screen edges", m.edges.get()},      {"Include window titles", m.useAX.get()},
      {"Chromium & Chrome tabs", m.useTabs.get()},
  };
  for (const auto& [key, on] : flags)
    if (Toggle* t = toggle(QString::fromUtf8(key))) t->display(on);
  accessSlot->setVisible(settings::showsAccessHelp(m) && placedAccess);
  scanImages->setVisible(settings::showsScanImages(m));
  accessButton->setVisible(settings::showsAccessButton(m));
  tabsHelp->setText(settings::tabsHelp(m));
  intro->setText(quickstart::introduction(m.hotKeyHeld.get()));
}

PendingPage::PendingPage(Deck& d, Page p, QWidget* parent) : PageView(parent), deck(d), page(p) {
  QVBoxLayout* column = scrollPage(this, 10);
  column->addWidget(Deck::title(page == Page::dex ? QStringLiteral("DEX") : QStringLiteral("X Scanner"), this));
  detail = plainLabel(QString(), uiFont(13), fade(), this);
  detail->setWordWrap(true);
  column->addWidget(detail);
  column->addStretch(1);
}

void PendingPage::render() {
  // Until its feature supplies the page, it shows what the page is about.
  const Model& m = deck.m;
  QString about;
  if (page == Page::dex) about = m.proposedAsset.get().value_or(QString());
  detail->setText(about);
  detail->setVisible(!about.isEmpty());
}
