// The Sets page: the list of saved sets, the editor of the set being typed, and the frame that
// shows a selected set's own page instead.
#include "model/Model.h"
#include "panel/Deck.h"
#include "panel/Pages.h"
#include "panel/WorkspacePage.h"
#include "platform/Translation.h"
#include "ui/Controls.h"
#include "ui/PanelButton.h"
#include "ui/ScrollPage.h"
#include "ui/SoftButton.h"
#include "ui/Symbols.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStackedLayout>

#include <algorithm>

namespace sets {

// The model's apps come first in their own order, then the chosen paths that are not among them.
// Those are sorted because a QSet has no dependable order, and render() builds its change key from
// this list. Apps b, a with z, a, c chosen give b, a, c, z.
QStringList editorPaths(const Model& m) {
  QStringList out;
  for (const Item& app : m.apps.get()) out << app.path;
  QStringList extra;
  for (const QString& path : m.chosen.get())
    if (!out.contains(path)) extra << path;
  std::sort(extra.begin(), extra.end());
  return out + extra;
}

// Needs at least one chosen app and a name that is more than white space. No draft at all counts
// as an empty name.
bool canSave(const Model& m) {
  return !m.chosen->isEmpty() && !m.draft.get().value_or(QString()).trimmed().isEmpty();
}

QString saveTitle(const Model& m) {
  const QString title = ::tr(QStringLiteral("Save workspace"));
  return title + QStringLiteral("  ·  ") + QString::number(m.chosen->size());
}

// remove() reports whether the path was there, so a path that was absent is inserted instead. The
// work is done on a copy and assigned once, so the model never holds a half-made change.
void toggle(Model& m, const QString& path) {
  QSet<QString> chosen = m.chosen.get();
  if (!chosen.remove(path)) chosen.insert(path);
  m.chosen = chosen;
}

// Adds to the choice and does not replace it: chosen paths that are not among the current apps
// stay chosen.
void selectAll(Model& m) {
  QSet<QString> chosen = m.chosen.get();
  for (const Item& app : m.apps.get()) chosen.insert(app.path);
  m.chosen = chosen;
}

// Empty when the icons already show every path. With `rowIcons` at 6, 8 paths give "+2" and 6 give
// nothing; the digits follow the app's locale.
QString moreApps(qsizetype paths) {
  if (paths <= rowIcons) return {};
  return QStringLiteral("+") + appLocale().toString(paths - rowIcons);
}

// Distance from one icon's left edge to the next, chosen so that the icons, a gap of 3 and the
// count fit the width. Width 150, 6 icons and a count 20 wide give (150 - 25 - 3 - 20) / 5 = 20.4,
// so neighbours overlap by 4.6. At width 300 the result is capped at 25 and the icons just touch;
// in a very narrow row it drops to 0. The early return also keeps a single icon from dividing by
// zero.
double iconPitch(double width, qsizetype icons, double moreWidth) {
  constexpr double side = 25, gap = 3;
  if (icons < 2 || moreWidth <= 0) return side;
  return std::clamp((width - side - gap - moreWidth) / double(icons - 1), 0.0, side);
}

// Names the last entry of the removed sets. No value means there is nothing to undo, and render()
// then hides the row.
std::optional<QString> undoTitle(const Model& m) {
  if (m.removedSets->isEmpty()) return std::nullopt;
  return m.removedSets->last().second.title;
}

// Acts on the list alone: not on another page, not over a set's own page, and not while a draft
// exists, when the name field with its own text undo is on screen. The result tells the caller
// whether an undo was run.
bool undoByKey(Model& m) {
  if (m.page.get() != Page::sets || deck::showsWorkspace(m) || m.draft->has_value() || m.removedSets->isEmpty())
    return false;
  m.undoRemoveSet();
  return true;
}

}  // namespace sets

namespace {

// A full-width row on `tile` (or clear) in the theme's curve, drawn from a symbol and texts.
class TileRow final : public PanelButton {
public:
  TileRow(QWidget* parent, int height) : PanelButton(parent) {
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  // The owner fills these fields directly. Assigning them does not repaint, so a row that is
  // already on screen needs update() afterwards, as render() does for the undo row.
  QString label, leading, trailing, side;
  QColor leadingColor = paper(), trailingColor = paper(), textColor = paper();
  QIcon picture;
  // Picks the 29 point app picture instead of the 16 point symbol; `leading` is then ignored.
  bool app = false;
  bool filled = true;
  double padding = 12;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paintTile(p, filled);
    // `x` and `end` bound the space still free. The leading picture, the trailing symbol and the
    // side text each take their part with 8 points of distance, and the label gets what is left,
    // so the order of these steps matters.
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
      // The side text gets at most half of the free space, so a long one cannot push out the
      // label. With 200 free, an advance of 140 is cut to 100, while one of 60 gets 61 and stays
      // whole.
      const double w = std::min(fontMetrics().horizontalAdvance(side) + 1.0, (end - x) / 2);
      p.setPen(fade());
      p.drawText(visual(QRectF(end - w, 0, w, height())),
                 int(Qt::AlignVCenter | Qt::AlignTrailing) | Qt::TextSingleLine,
                 fontMetrics().elidedText(side, Qt::ElideRight, int(w)));
      end -= w + 8;
    }
    p.setPen(textColor);
    // In a very narrow row `end` can fall below `x`; the lower bound of 0 keeps the width from
    // going negative.
    p.drawText(visual(QRectF(x, 0, std::max(0.0, end - x), height())),
               int(Qt::AlignVCenter | Qt::AlignLeading) | Qt::TextSingleLine,
               fontMetrics().elidedText(label, Qt::ElideRight, int(std::max(0.0, end - x))));
  }
};

// A set's summary: its title over the icons of its first six apps and "+N" for the rest.
class SetSummary final : public PanelButton {
public:
  // Icons and titles are looked up once here, so painting needs no lookup. The summary works on
  // its own copy of the set and does not follow later changes; SetsPage builds a new row for
  // those.
  SetSummary(const GroupSet& set, QWidget* parent) : PanelButton(parent), set(set) {
    setFont(uiFont(14, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Title, gap and icons. paintEvent() relies on the same split: the icons start at 17 + 7 = 24.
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
      // The loop has moved `x` one pitch beyond the last icon, so `x - pitch` is that icon's left
      // edge. With 6 icons at a pitch of 20.4, `x` ends at 122.4 and `after` is 127; the count
      // starts at 130 and its 20 points end exactly at a width of 150.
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
  // The row only arranges its three buttons and exposes them; SetsPage::rebuild() connects them.
  SetRow(const GroupSet& set, QWidget* parent) : QWidget(parent) {
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(14, 14, 14, 14);
    summary = new SetSummary(set, this);
    open = new SoftButton(::tr(QStringLiteral("Open")), false, this);
    // The set's title is part of the accessible name, since the visible "Open" is the same in
    // every row.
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
  // The label has no text or pixmap to measure, so the size comes from the icons: four need 46 + 3
  // * 41 = 169. Without icons it takes no space.
  QSize sizeHint() const override {
    return QSize(icons.isEmpty() ? 0 : int(46 + 41 * (icons.size() - 1)), icons.isEmpty() ? 0 : 46);
  }
  // Equal to the size hint, so that a layout short of space does not squeeze the stack and cut off
  // its last icons.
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

// Builds the list and the editor once and keeps both in a stack. The handlers connected here only
// change the model; render() brings the widgets in line with it.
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
  // This stretch has to stay the last item: rebuild() inserts each app row just before it, which
  // keeps short lists at the top.
  appsList->addStretch(1);
  editor->addWidget(appsPage, 1);
  save = new SoftButton(QString(), true, editorMode);
  save->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The button owns the effect, and render() casts it back to this type to dim the button while
  // saving is not possible.
  save->setGraphicsEffect(new QGraphicsOpacityEffect(save));
  editor->addWidget(save);

  modes->addWidget(listMode);
  modes->addWidget(editorMode);

  connect(add, &QAbstractButton::clicked, this, [&m] { m.start(); });
  connect(chooseApps, &QAbstractButton::clicked, this, [&m] { m.start(); });
  connect(undo, &QAbstractButton::clicked, this, [&m] { m.undoRemoveSet(); });
  // textEdited reports typing only, not setText(), so the text that render() puts into the field
  // is not written back to the draft.
  connect(name, &QLineEdit::textEdited, this, [&m](const QString& text) { m.draft = text; });
  connect(name, &QLineEdit::returnPressed, this, [&m] { m.commit(); });
  // Dropping the draft is what leaves the editor, because render() shows the list when there is
  // none. The ticks in `chosen` are not touched here.
  connect(cancel, &QAbstractButton::clicked, this, [&m] { m.draft = std::nullopt; });
  connect(all, &QAbstractButton::clicked, this, [&m] { sets::selectAll(m); });
  connect(save, &QAbstractButton::clicked, this, [&m] { m.commit(); });
}

void SetsPage::render() {
  const Model& m = deck.m;
  auto* modes = static_cast<QStackedLayout*>(layout());
  // The presence of a draft decides the mode, not its content: an empty name still means editing.
  const bool editing = m.draft->has_value();
  modes->setCurrentWidget(editing ? editorMode : listMode);
  if (editing) {
    // setText() moves the cursor to the end and clears the field's undo history, so it is skipped
    // when the text already matches. Otherwise typing in the middle of the name would throw the
    // cursor to the end.
    if (name->text() != *m.draft.get()) name->setText(*m.draft.get());
    save->setText(sets::saveTitle(m));
    save->setEnabled(sets::canSave(m));
    static_cast<QGraphicsOpacityEffect*>(save->graphicsEffect())->setOpacity(save->isEnabled() ? 1.0 : 0.5);
  } else {
    const std::optional<QString> undone = sets::undoTitle(m);
    undo->setVisible(undone.has_value());
    if (undone) {
      // `undo` is declared as a plain button; the cast relies on the constructor having put a
      // TileRow there.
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
  // Each path carries its tick, for example "/a+" and "/b-", so ticking one app is enough to
  // change the key.
  if (editing)
    for (const QString& path : sets::editorPaths(m)) key += path + (m.chosen->contains(path) ? u'+' : u'-');
  // The rows read their icons when they are built. A new generation number therefore forces a
  // rebuild even when no set, app or tick has changed.
  key += QString::number(deck.iconsGeneration);
  if (key != drawn) {
    // Stored before the rebuild, so a render() reached from inside it finds the key up to date and
    // does not start another one.
    drawn = key;
    rebuild();
  }
}

void SetsPage::rebuild() {
  Model& m = deck.m;
  // Later: a row's menu may still be closing when its action changed the sets.
  for (QWidget* row : rowWidgets) {
    // deleteLater() leaves the row alive until control is back in the event loop; hiding it and
    // taking it out of the layout keeps it from showing beside its replacement until then.
    row->hide();
    setsList->removeWidget(row);
    row->deleteLater();
  }
  rowWidgets.clear();
  // These lists hold pointers to children of the rows just discarded, so they are emptied together
  // with them.
  setRows.clear();
  openButtons.clear();
  menuButtons.clear();
  qDeleteAll(appRows);
  appRows.clear();
  if (!m.draft->has_value()) {
    auto* stack = static_cast<IconStack*>(emptyIcons);
    stack->icons.clear();
    for (const Item& app : m.apps->mid(0, sets::emptyIcons)) stack->icons << std::make_pair(app.icon(), app.title);
    // The size hint depends on the number of icons, so the layout has to be told to ask again;
    // repainting alone would keep the old width.
    stack->updateGeometry();
    stack->update();
    for (const GroupSet& set : m.groups.get()) {
      auto* row = new SetRow(set, listMode);
      const QUuid id = set.id;
      // The summary needs only the id to select the set, while the other actions carry a copy of
      // the whole set. That copy stays current because a change of title or paths changes the key
      // and replaces the row.
      connect(row->summary, &QAbstractButton::clicked, this, [&m, id] { m.selectedSet = id; });
      connect(row->open, &QAbstractButton::clicked, this, [&m, set] { m.restore(set); });
      // The menu is a child of its row and goes away with it.
      auto* actions = new QMenu(row);
      actions->addAction(::tr(QStringLiteral("Edit")), row, [&m, set] { m.start(set); });
      actions->addAction(::tr(QStringLiteral("Remove set")), row, [&m, set] { m.removeSet(set); });
      PlainButton* more = row->menu;
      // popup() returns at once, so the click handler does not wait in a nested event loop while
      // the menu is open.
      connect(more, &QAbstractButton::clicked, row,
              [more, actions] { actions->popup(more->mapToGlobal(QPoint(0, more->height()))); });
      setsList->addWidget(row);
      // These lists are filled in step: one index means the same set in each.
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
    // Set before the signal is connected below. The other way round, showing an existing tick
    // would run toggle() and take the app out of the choice.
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

// Only the page on show is rendered. The hidden one may lag behind the model, and catches up here
// when it is chosen again.
void SetsFrame::render() {
  auto* modes = static_cast<QStackedLayout*>(layout());
  PageView* shown = deck::showsWorkspace(deck.m) ? static_cast<PageView*>(workspace) : list;
  if (modes->currentWidget() != shown) modes->setCurrentWidget(shown);
  shown->render();
}
