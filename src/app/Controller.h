#pragma once
// The application delegate: the root of the running app. It owns every long-lived object outside
// the model and wires them together at launch.

#include "app/EdgeRule.h"
#include "app/GlobalKeys.h"
#include "app/PanelMotion.h"
#include "dex/DEXDropEdge.h"
#include "hover/VediziVIV.h"
#include "model/AppActions.h"
#include "model/Model.h"
#include "model/ProfileEdge.h"
#include "model/VisibleProfile.h"
#include "platform/Clock.h"
#include "platform/HotKeys.h"
#include "platform/InputMonitor.h"
#include "platform/SettingsStore.h"
#include "platform/Windowing.h"
#include "platform/Workspace.h"
#include "video/SideMovie.h"
#include "xpage/XContractPanel.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

class Accessibility;
class HttpClient;
class Deck;
class IdleTime;
class MediaPlayers;
class PowerSources;
class ScriptRunner;
class LocalPort;
class ScreenCapture;
class WindowCapture;
class TextRecognizer;
struct ServicePasteboard;
class Panel;
class StatusItem;
class HoverWindow;
class QMessageBox;
class QPropertyAnimation;
enum class StatusClick;

// What the controller runs on. Tests pass doubles.
struct AppServices {
  SettingsStore& store;
  Clock& clock;
  Workspace& workspace;
  InputMonitor& input;
  Windowing& windowing;
  HotKeys& hotKeys;
  QStringList arguments;  // the process arguments, program path first
  qint64 ownPID = 0;
  // What the Switch list and the clock read of the desktop; none reads as unavailable.
  Accessibility* accessibility = nullptr;
  ScriptRunner* scripts = nullptr;
  IdleTime* idle = nullptr;
  // Screen and window pixels and the window picker; none reads as refused.
  ScreenCapture* capture = nullptr;
  // The text recogniser of screen reading; none is the system's.
  TextRecognizer* recognizer = nullptr;
  HttpClient* http = nullptr;  // the market data's client; none: the app's shared one
  // Ending the run, and the modal alert of the bridge switch; none: the event loop's quit and a
  // message box.
  std::function<void()> terminate = {};
  std::function<void(const QString& message, const QString& information)> alert = {};
  // Live window streams of the player's mirror; none mirrors nothing.
  WindowCapture* windowCapture = nullptr;
  // The overview's battery, calendars and music players; none reads as a machine without them.
  PowerSources* power = nullptr;
  std::shared_ptr<EventStore> calendar = {};
  MediaPlayers* music = nullptr;
  // Opens a link in the desktop's browser; false when it cannot. None: the desktop's handler of
  // the link's scheme.
  std::function<bool(const QUrl&)> openURL = {};
};

// How the panel is shown.
struct ShowOptions {
  bool atEdge = false;   // by a screen edge: it takes no focus and closes once the pointer left it
  bool passive = false;  // for what came from outside (a drop, the pill, the bridge): it takes no
                         // focus, and shown on that page already it keeps what is on screen
};

// The hover readers' switches and the contract pill's.
struct HoverSwitches {
  bool dex = false;
  bool video = false;
  bool films = false;
  bool images = false;
  bool contracts = false;
};

class Controller final : public QObject, public AppActions {
  Q_OBJECT
public:
  explicit Controller(AppServices services);
  ~Controller() override;

  void applicationDidFinishLaunching();
  // The tray icon, once the launch has made it.
  StatusItem* statusItem() const { return status.get(); }
  // The side player, for the bench's clip marks.
  SideMovie& sideMovie() { return movie; }

  // Presentation of the panel.
  void show(Page page, ShowOptions how = {});
  void hide();
  void toggle();
  QRect frame() const;
  void openSelectedAsset(const QString& text);
  void openMovie(std::optional<YouTubeClip> clip);
  void showMovie();
  bool panelVisible() const;
  void windowDidResignKey(const QWidget* window);
  void applicationDidResignActive();
  // The focus went while a button was held: the press may start a drag onto the panel, as a link
  // dragged out of a browser, whose press takes the focus. The panel hides once the button is up,
  // unless a drag ended over it.
  void loseFocus();
  void settleFocusLoss(const PointerState& pointer);

  // Screen edges and drag tracking.
  void edge();
  // `lookup` reads the front tab once the pointer rested at the right edge with the follow on;
  // `recheck` reads the pointer again after it.
  void evaluateEdge(QPoint point, Qt::MouseButtons buttons, Date time,
                    const std::function<QCoro::Task<ProfileEdge::Match>()>& lookup,
                    const std::function<PointerState()>& recheck);
  void dragTick();
  void startDragTimer();
  void startEdgeTimer();
  // The edge tick again after it rested until pointer input came.
  void wakeEdgeTimer();

  // URL scheme, Services entry and the browser bridge.
  void registerServices();
  // The URLs of one open request; only a request of exactly one URL is acted on.
  void openURLs(const QStringList& urls);
  // The Services entry: the error text, or none when the selection was taken.
  std::optional<QString> openInVeltrax(const ServicePasteboard& pasteboard);
  void presentAsset(const QString& value);
  void connectChrome();
  void toggleChrome();
  void activated(const RunningApplication& app);

  // Keys the panel handles; true when the key was consumed.
  bool handle(int key, Qt::KeyboardModifiers modifiers);

  // Status item, its menu and the global hot keys.
  void createStatusItem();
  void registerHotKeys();
  void clicked(StatusClick click);
  void scanner();
  void dex();
  void settings();
  void openGuide();
  void quit() override;
  void aimAtToken();
  void scanAtCursor();

  // The right edge's X profile follow: what a front-tab read opens, the Connect request of the
  // scanner's browser-access state, and its end.
  void openRight(const ProfileEdge::Match& match);
  // The scanner's read of the posts a profile page shows, on the accessibility reader's thread.
  void readVisible(qint64 pid, QString handle, std::function<void(QList<VisibleProfile::Item>)> done);
  void requestScannerTab(const QString& browser);
  void finishScannerAccess(bool granted, std::function<QCoro::Task<ProfileEdge::Match>()> read);

  // The bridge switch's alert box; both texts plain, since the information may carry outside words.
  static std::unique_ptr<QMessageBox> alertBox(const QString& message, const QString& information);

  // Handlers installed at launch.
  void pageChanged(Page page);
  void resize();
  void hoverSettingsChanged(HoverSwitches on);
  void windowPickerWaiting(bool waiting);
  void windowPickerStopped();
  void contractPillOpened(const DEXInput& input);
  void lensVideoLink(const HoverClip& clip);
  // Gives the lens and the window picker the desktop they read.
  void startScreenReading();
  void edgeDropped(const std::optional<DEXInput>& input);
  void clockTick();
  void chooseFirstPage();

  // What the model and the features ask of the app.
  void openPage(Page page) override;
  void dismiss() override;
  void openYouTube() override;
  void lookupToken(const QString& token) override;
  void lookupDemoToken() override;
  void acceptDEX(const std::optional<DEXInput>& input, bool readOnce) override;
  void submitReview(const QString& text) override;
  void reviewPost(const VerifiedPost& post) override;
  void scanHandle(const QString& handle) override;
  void connectScanner(const QString& browser) override;
  void loadScannerExample() override;
  bool freeX() const override;
  QCoro::Task<PublicX::Entry> readPost(QString id, CancelToken token) override;
  std::optional<QString> mentionSymbol(const QString& base) const override;
  void showMentions(const QString& symbol) override;
  void stopWindowPicker() override;
  bool accessibilityTrusted() const override;
  void requestAccessibility() override;
  bool screenCapturePermitted() const override;
  bool requestScreenCapture() override;
  bool windowChosen() const override;

private:
  // The tests' way to the parts below (tests/app/LaunchFixture.h).
  friend struct ControllerProbe;

  void moveBySlide(double shift);
  void followPointer(const PointerState& pointer);
  bool edgeTickHasWork(Qt::MouseButtons buttons) const;
  void openAtRightEdge(QRect frame, const ProfileEdge::Match& match, const std::function<PointerState()>& recheck);
  void finishHide();
  // The deck, made as the panel first shows; the scanner and DEX pages it hosts are made as their
  // own pages first show.
  void buildPanelContent();
  // The recogniser of screen reading, and loading it off the main thread before a read needs it.
  TextRecognizer& recognizer() const;
  void prepareRecognizer();

  AppServices services;

  // Fields in declaration order; the model, player, drop edge, pill and lens are made in this order.
  Model m;
  SideMovie movie;
  std::optional<RunningApplication> lastExternal;
  std::unique_ptr<Panel> panel;
  QRect viewport;
  // The frame the panel was placed at; the slide moves the window away from it and back.
  QRect placed;
  std::vector<Subscription> observers;
  QPointer<Deck> host;
  std::unique_ptr<StatusItem> status;
  std::optional<QString> stagedAsset;
  bool scannerPage = false;
  bool servicesRegistered = false;
  DEXDropEdge dragEdge;
  XContractPanel xPanel;
  // The frontmost process as the edge tick last saw it, for reads away from the main thread.
  std::shared_ptr<std::atomic<qint64>> frontPID = std::make_shared<std::atomic<qint64>>(0);
  std::unique_ptr<LocalPort> chromePort;
  GlobalKeys globalKeys{services.hotKeys, {[this] { toggle(); }, [this] { scanAtCursor(); }}};
  VediziVIV lens;
  std::unique_ptr<QObject> keyMonitor;
  std::unique_ptr<InputMonitor::Token> scrollMonitor;
  EdgeRule edgeRule;
  PanelMotion motion{services.clock};
  std::vector<TimerHandle> timers;
  TimerHandle dragTimer;
  bool focusLostInPress = false;  // a hide waits for the button held when the focus went
  bool dragSeen = false;          // a drag source showed while that button was held
  TimerHandle edgeTimer;
  bool edgeTicks = false;                       // from the launch step that starts the edge tick on
  Seconds lastEdgeTick{-1e9};                   // on the clock's uptime
  QPointer<QPropertyAnimation> frameAnimation;  // the one resize animation, made at the first resize
  std::unique_ptr<LocalPort> appPort;           // where later processes hand over their URLs and selections
  // The recogniser's load under way. The controller waits for it as it goes: a recogniser handed
  // in lives no longer than the controller's owner.
  std::future<void> preparing;
};
