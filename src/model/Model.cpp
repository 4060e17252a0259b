/*
 * Sets up the shared state, ties its fields to the settings store and holds the small notice and
 * navigation rules. Construction runs in a fixed order: fields take their first values, the web
 * hosts load, observers are attached, and the remaining settings are assigned. From then on,
 * assigning a saved field is what stores it, and some observers also change other fields, so the
 * order of assignments matters.
 */
#include "model/Model.h"

#include "model/WebHosts.h"
#include "platform/Translation.h"

#include <QPointer>

namespace {
// These strings are the stored names, so changing one loses the saved value. Some differ from
// their field: `useAX` is stored as "windows" and `useTabs` as "tabs".
const QString kDragDEX = QStringLiteral("dragDEX"), kXContracts = QStringLiteral("xContracts"),
              kHoverDEX = QStringLiteral("hoverDEX"), kHoverVideo = QStringLiteral("hoverVideo"),
              kHoverFilms = QStringLiteral("hoverFilms"), kHoverImages = QStringLiteral("hoverImages"),
              kDexLeft = QStringLiteral("dexLeft"), kFollowX = QStringLiteral("followX"),
              kEdges = QStringLiteral("edges"), kWindows = QStringLiteral("windows"), kTabs = QStringLiteral("tabs"),
              kTracking = QStringLiteral("tracking"), kWidgetOrder = QStringLiteral("widgetOrder"),
              kHiddenWidgets = QStringLiteral("hiddenWidgets"), kPins = QStringLiteral("pins"),
              kGroups = QStringLiteral("groups");
}  // namespace

// `dragDEX` and `edges` fall back to true when the store gives no value. Test mode forces `edges`
// on and window, tab and tracking access off. `lastTick` reads `now`, which works because `now` is
// declared before it.
Model::Model(bool test, ModelParts parts)
    : store(parts.store),
      clock(parts.clock),
      app(parts.app),
      desktop(parts.desktop),
      http(parts.http),
      dragDEX(this, parts.store.rawBoolean(kDragDEX).value_or(true)),
      dexLeft(this, parts.store.boolean(kDexLeft)),
      scanner(std::move(parts.scanner)),
      market(std::move(parts.market)),
      dex(std::move(parts.dex)),
      eventStatus(this, ::tr(QStringLiteral("Show events"))),
      calendarStore(std::move(parts.calendarStore)),
      now(this, parts.clock.now()),
      followX(this, parts.store.boolean(kFollowX)),
      edges(this, test || parts.store.rawBoolean(kEdges).value_or(true)),
      useAX(this, !test && parts.store.boolean(kWindows)),
      useTabs(this, !test && parts.store.boolean(kTabs)),
      tracking(this, !test && parts.store.boolean(kTracking)),
      test(test),
      lastTick(now.get()) {
  // The grammar's hosts are settings too; they are in place before the first text is parsed.
  WebHosts::load(store);
  // Attached before loading, so loaded values pass through the same rules as later changes, and
  // loading may therefore write to the store.
  attachObservers();
  if (!test) loadSettings();
}

void Model::attachObservers() {
  auto saving = [this](Published<bool>& field, const QString& key) {
    // The field is captured by reference and read when the observer runs, so it must be a member
    // that lives as long as the model.
    field.observe([this, &field, key] { save(field.get(), key); });
  };
  // The three hover readers share one rule: with all of them off, scanning images is off too.
  auto imagesFollowReaders = [this] {
    if (!hoverDEX.get() && !hoverVideo.get() && !hoverFilms.get()) hoverImages = false;
  };

  saving(dragDEX, kDragDEX);
  saving(xContracts, kXContracts);
  hoverDEX.observe([this, imagesFollowReaders] {
    // "DEX on hover" and "Detect addresses on X" exclude each other.
    if (hoverDEX.get() && xContracts.get()) xContracts = false;
    save(hoverDEX.get(), kHoverDEX);
    imagesFollowReaders();
  });
  hoverVideo.observe([this, imagesFollowReaders] {
    save(hoverVideo.get(), kHoverVideo);
    imagesFollowReaders();
  });
  hoverFilms.observe([this, imagesFollowReaders] {
    save(hoverFilms.get(), kHoverFilms);
    imagesFollowReaders();
  });
  saving(hoverImages, kHoverImages);
  saving(dexLeft, kDexLeft);
  saving(followX, kFollowX);
  saving(edges, kEdges);
  saving(useAX, kWindows);
  saving(useTabs, kTabs);
  tracking.observe([this] {
    save(tracking.get(), kTracking);
    // A session's counts go with it.
    if (!tracking.get()) {
      activity = {};
      today = {};
    }
  });
  widgets.observe([this] {
    save(widgets->orderRaw(), kWidgetOrder);
    save(widgets->hiddenRaw(), kHiddenWidgets);
    // Hiding a widget drops what it showed. The cover goes together with its key, so no key is
    // left naming a cover that is gone.
    if (widgets->hidden.contains(OverviewWidget::calendar)) events = {};
    if (widgets->hidden.contains(OverviewWidget::music)) {
      coverKey.clear();
      cover = std::nullopt;
      track = QString();
      artist = QString();
    }
  });
  // Leaving a section also closes the expanded app. The cursor returns to the top whenever the
  // list's inputs change, as its old position may not exist in the new list.
  section.observe([this] {
    cursor = 0;
    expanded = std::nullopt;
  });
  expanded.observe([this] { cursor = 0; });
  query.observe([this] { cursor = 0; });
}

void Model::loadSettings() {
  // Read before any load step writes: loading "hoverDEX" runs the shared hover rule, which would
  // store "hoverImages" off before it is read.
  const bool storedHoverImages = store.boolean(kHoverImages);

  widgets = WidgetLayout(store.stringList(kWidgetOrder).value_or(QStringList{}),
                         store.stringList(kHiddenWidgets).value_or(QStringList{}));
  xContracts = store.boolean(kXContracts);
  // Needs `xContracts` loaded first: with both stored on, `xContracts` stays on and `hoverDEX`
  // becomes false.
  hoverDEX = xContracts.get() ? false : store.boolean(kHoverDEX);
  hoverVideo = store.boolean(kHoverVideo);
  hoverFilms = store.boolean(kHoverFilms);
  // Assigned after all three readers, because their observers can switch it off while they load.
  hoverImages = (hoverDEX.get() || hoverVideo.get() || hoverFilms.get()) && storedHoverImages;
  pins = store.stringList(kPins).value_or(QStringList{});
  if (std::optional<SettingValue> stored = store.object(kGroups)) {
    const auto* data = std::get_if<QByteArray>(&*stored);
    // A value that is not bytes, or bytes that do not decode, leaves `groups` empty and is kept
    // whole in `unreadableGroups`.
    if (std::optional<QList<GroupSet>> sets = data ? GroupSet::decode(*data) : std::nullopt)
      groups = *sets;
    else
      unreadableGroups = stored;
  }
}

void Model::save(const std::optional<SettingValue>& value, const QString& key) {
  // Observers are attached in test mode too, so this check keeps their writes out of the store.
  if (test) return;
  if (value)
    store.set(key, *value);
  else
    store.remove(key);
}

void Model::info(const QString& text) {
  notice = text;
  const qint64 mine = ++messageID;
  QPointer<Model> self(this);
  // Timers are not cancelled; a timer clears the notice only if its id is still the newest. With
  // notices at 0 s and 2 s, the first timer fires at 3.5 s and does nothing, and the second clears
  // at 5.5 s. The guarded pointer covers a model destroyed in between.
  clock.after(Seconds(3.5), [self, mine] {
    if (self && self->messageID == mine) self->notice = QString();
  });
}

Page Model::returnPage() const {
  // Checked before `right`, so a DEX page opened from the scanner goes back there even when
  // `right` is set.
  if (page.get() == Page::dex && fromScanner) return Page::scanner;
  if (right.get()) return Page::pulse;
  return Page::jump;
}
