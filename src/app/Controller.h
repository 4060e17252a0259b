#pragma once
// The application delegate: the root of the running app. It owns every long-lived object outside
// the model and wires them together at launch.

#include "dex/DEXDropEdge.h"
#include "hover/VediziVIV.h"
#include "model/Model.h"
#include "platform/Clock.h"
#include "platform/HotKeys.h"
#include "platform/InputMonitor.h"
#include "platform/SettingsStore.h"
#include "platform/Windowing.h"
#include "platform/Workspace.h"
#include "model/ProfileEdge.h"
#include "video/SideMovie.h"
#include "xpage/XContractPanel.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class Accessibility;
class HttpClient;
class Deck;
class IdleTime;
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
class ShiftSlide;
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
  // Live window streams of the player's mirror; none mirrors nothing.
  WindowCapture* windowCapture = nullptr;
};

class Controller final : public QObject {
  Q_OBJECT
public:
  explicit Controller(AppServices services);
  ~Controller() override;

  AppServices services;

  // Fields in declaration order; the model, player, drop edge, pill and lens are made in this order.
  Model m;
  SideMovie movie;
  std::optional<RunningApplication> lastExternal;
  std::unique_ptr<Panel> panel;
  QRect viewport;
  std::vector<Subscription> observers;
  bool closing = false;
  qint64 animationID = 0;
  QPointer<Deck> host;
  std::unique_ptr<StatusItem> status;
  std::optional<QString> stagedAsset;
  bool scannerPage = false;
  bool servicesRegistered = false;
  DEXDropEdge dragEdge;
  XContractPanel xPanel;
  std::unique_ptr<LocalPort> chromePort;
  bool hotKey = false;   // the Alt+Space registration is held
  bool lensKey = false;  // the Alt+Shift+D registration is held
  VediziVIV lens;
  std::unique_ptr<QObject> keyMonitor;
  std::unique_ptr<InputMonitor::Token> scrollMonitor;
  std::optional<Date> armed;
  std::optional<bool> armedSide;
  std::optional<Date> leave;
  bool transient = false;
  bool entered = false;
  bool sampledEdge = false;
  bool readingTab = false;  // a front-tab read for the right edge is under way

  void applicationDidFinishLaunching();

  // Presentation of the panel.
  void show(Page page, bool edge = false, bool passive = false);
  void hide();
  void toggle();
  QRect frame() const;
  void openSelectedAsset(const QString& text);
  void openMovie(std::optional<YouTubeClip> clip);
  void showMovie();
  bool panelVisible() const;
  void windowDidResignKey(const QWidget* window);
  void applicationDidResignActive();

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
  void quit();
  void aimAtToken();
  void scanAtCursor();
  void hotKeyPressed(const std::optional<HotKeyID>& id);

  // The right edge's X profile follow: what a front-tab read opens, the Connect request of the
  // scanner's browser-access state, and its end.
  void openRight(const ProfileEdge::Match& match);
  void requestScannerTab(const QString& browser);
  void finishScannerAccess(bool granted, std::function<QCoro::Task<ProfileEdge::Match>()> read);

  // Replaceable by tests: ending the run, and the modal alert of the bridge switch.
  std::function<void()> terminate;
  std::function<void(const QString& message, const QString& information)> alert;
  // The alert's box; both texts plain, since the information may carry outside words.
  static std::unique_ptr<QMessageBox> alertBox(const QString& message, const QString& information);

  // Handlers installed at launch.
  void pageChanged(Page page);
  void resize();
  void hoverSettingsChanged(bool hoverDEX, bool hoverVideo, bool hoverFilms, bool hoverImages, bool xContracts);
  void windowPickerWaiting(bool waiting);
  void windowPickerStopped();
  void contractPillOpened(const DEXInput& input);
  void lensVideoLink(const HoverClip& clip);
  // Gives the lens and the window picker the desktop they read.
  void startScreenReading();
  void edgeDropped(const std::optional<DEXInput>& input);
  void clockTick();
  void chooseFirstPage();

  // The frame the panel was placed at; the slide moves the window away from it and back.
  QRect placed;

private:
  void moveBySlide(double shift);
  void openAtRightEdge(QRect frame, const ProfileEdge::Match& match, const std::function<PointerState()>& recheck);
  void finishHide(qint64 generation);

  std::vector<TimerHandle> timers;
  TimerHandle dragTimer;
  TimerHandle edgeTimer;
  bool edgeTicks = false;  // from the launch step that starts the edge tick on
  QPointer<QPropertyAnimation> frameAnimation;  // the one resize animation, made at the first resize
  std::unique_ptr<ShiftSlide> slide;
  TimerHandle hideCompletion;
  std::unique_ptr<LocalPort> appPort;  // where later processes hand over their URLs and selections
};

// The one delegate of the process; the hot-key handler reaches it through here.
inline QPointer<Controller> controller;
