#pragma once
// The app's single observable state object. Every view holds it; the controller subscribes to
// some of its fields to move, resize and re-page the panel.

#include "model/AppActions.h"
#include "model/GroupSet.h"
#include "model/Item.h"
#include "model/Page.h"
#include "model/WidgetLayout.h"
#include "platform/Clock.h"
#include "platform/DesktopServices.h"
#include "platform/EventStore.h"
#include "platform/HttpClient.h"
#include "platform/Observable.h"
#include "platform/SettingsStore.h"
#include "platform/Task.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

class DEXLookup;
class HttpClient;
class Market;
class ScannerModel;

// What the model is built from. The owned feature objects are made by the app, which can see
// their folders; the model only keeps them.
struct ModelParts {
  SettingsStore& store;
  Clock& clock;
  AppActions& app;  // what the model and the views ask of the running app
  std::shared_ptr<ScannerModel> scanner;
  std::shared_ptr<Market> market;
  std::shared_ptr<DEXLookup> dex;
  std::shared_ptr<EventStore> calendarStore = std::make_shared<EventStore>();
  // What the Switch list, the clock, the overview and the chain check read; none of it is needed
  // elsewhere.
  DesktopServices desktop = {};
  HttpClient* http = nullptr;  // none: the app's shared client
};

class Model final : public ObservableObject {
  Q_OBJECT
public:
  Model(bool test, ModelParts parts);

  SettingsStore& store;
  Clock& clock;
  AppActions& app;
  const DesktopServices desktop;
  HttpClient* const http;

  // Fields in the order the rest of the app knows them.
  Published<Page> page{this, Page::jump};
  Published<bool> right{this, false};
  Published<bool> dragDEX;
  Published<bool> xContracts{this, false};
  Published<bool> hoverDEX{this, false};
  Published<bool> hoverVideo{this, false};
  Published<bool> hoverFilms{this, false};
  Published<bool> hoverImages{this, false};
  Published<bool> dexLeft;
  const std::shared_ptr<ScannerModel> scanner;
  const std::shared_ptr<Market> market;
  const std::shared_ptr<DEXLookup> dex;
  Published<std::optional<QString>> proposedAsset{this, std::nullopt};
  Published<QString> section{this, QStringLiteral("All")};
  Published<std::optional<QString>> expanded{this, std::nullopt};
  Published<double> shift{this, 0};
  Published<QHash<QString, qint64>> today{this, {}};
  Published<QStringList> events{this, {}};
  Published<QString> eventStatus;
  Published<QString> track{this, {}};
  Published<QString> artist{this, {}};
  Published<bool> music{this, false};
  Published<std::optional<QImage>> cover{this, std::nullopt};
  Published<double> duration{this, 0};
  Published<std::optional<QUuid>> selectedSet{this, std::nullopt};
  // What the Pulse page's battery, disk and player widgets read.
  Published<std::optional<qint64>> charging{this, std::nullopt};
  Published<std::optional<qint64>> disk{this, std::nullopt};
  Published<double> elapsed{this, 0};
  Published<bool> playing{this, false};
  const std::shared_ptr<EventStore> calendarStore;
  bool fromScanner = false;
  Published<double> slide{this, 0};
  Published<std::optional<QString>> dragID{this, std::nullopt};
  Published<bool> usingKeys{this, false};
  Published<QString> query{this, {}};
  Published<qint64> cursor{this, 0};
  Published<QList<Item>> apps{this, {}};
  Published<QList<Item>> extra{this, {}};
  Published<QStringList> pins{this, {}};
  Published<QList<GroupSet>> groups{this, {}};
  Published<QList<std::pair<qint64, GroupSet>>> removedSets{this, {}};
  Published<bool> editingWidgets{this, false};
  Published<WidgetLayout> widgets{this, WidgetLayout()};
  Published<std::optional<QString>> draft{this, std::nullopt};
  Published<QSet<QString>> chosen{this, {}};
  Published<std::optional<QUuid>> editing{this, std::nullopt};
  Published<Date> now;
  Published<std::optional<Date>> finish{this, std::nullopt};
  Published<qint64> remaining{this, 1500};
  Published<QHash<QString, qint64>> activity{this, {}};
  Published<QString> notice{this, {}};
  Published<std::optional<QString>> block{this, std::nullopt};
  Published<bool> fetching{this, false};
  Published<bool> followX;
  Published<bool> edges;
  Published<bool> useAX;
  Published<bool> useTabs;
  Published<bool> tracking;
  Published<bool> tabError{this, false};
  // The launch took Alt+Space: false while another program holds it, or without an X display.
  Published<bool> hotKeyHeld{this, false};
  Published<std::optional<QString>> hovered{this, std::nullopt};
  QStringList recent;
  const bool test;
  // Tests catch the Switch list's opens here, before anything is hidden or launched.
  std::optional<std::function<void(const Item&)>> testOpen;
  qint64 version = 0;
  Date lastTick;
  qint64 messageID = 0;
  // The overview's reads answer later; only the newest read of each kind is taken. The cover
  // belongs to the track the key names (the player's track id, else the title).
  qint64 eventsRead = 0;
  qint64 playerRead = 0, playerAnswered = 0;
  QString coverKey;

  // Writes one settings entry; none removes it. Test mode writes nothing.
  void save(const std::optional<SettingValue>& value, const QString& key);
  // Shows a one-line notice that clears itself 3.5 s after the latest one.
  void info(const QString& text);
  // Where the panel's back action goes.
  Page returnPage() const;

  // The Switch list: fills `apps` at once, then adds windows and browser tabs as they arrive.
  void load();
  // Whether the Switch list may list windows now: the desktop's check for its window list, which
  // asks no permission where the desktop has none to give.
  bool windowsTrusted() const;
  // What the Switch page lists, from the section, the search text and the expanded app.
  QList<Item> results() const;
  void togglePin(const QString& path);
  void select(const Item& item);
  void step(qint64 delta);
  void enter();
  // An app the user brought to the front: first among the recents, at most 20 kept.
  void rememberRecent(const QString& path);

  // Sets of apps.
  void start(const std::optional<GroupSet>& set = std::nullopt);
  void commit();
  void storeSets();
  void restore(const GroupSet& set);
  void removeSet(const GroupSet& set);
  void undoRemoveSet();

  // The model clock, every second: the end of the focus timer and active time by app.
  void tick();
  void runTimer();
  // Seconds left on the focus timer, as the views show it.
  qint64 seconds() const;

  // Asks the chain for its newest block, unless a check is running.
  void refreshBlock();

private:
  void attachObservers();
  void loadSettings();
  void fillDemo();
  // A stored "groups" entry that could not be read, kept aside before the first overwrite.
  std::optional<SettingValue> unreadableGroups;
};
