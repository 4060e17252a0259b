// Features never include one another. Where one must start or stop another, it asks the app
// through the model's AppActions, and the controller below hands the request to the feature that
// does the work, as it does for `openPage` and `dismiss`.
#include "app/Controller.h"

#include "app/BetaGuide.h"
#include "app/GlobalKeys.h"
#include "app/Instance.h"
#include "app/KeyMonitor.h"
#include "app/Panel.h"
#include "app/PanelMotion.h"
#include "app/StatusItem.h"
#include "dex/DEXArtworkCache.h"
#include "dex/DEXFlow.h"
#include "dex/DEXLookup.h"
#include "dex/DEXView.h"
#include "dex/Market.h"
#include "dex/VedezeRUR.h"
#include "dex/XContractControl.h"
#include "hover/AccessHelp.h"
#include "hover/HoverPreferences.h"
#include "hover/HoverWindow.h"
#include "model/TopMentions.h"
#include "model/WebHosts.h"
#include "model/market/MarketHosts.h"
#include "panel/Deck.h"
#include "panel/OverviewFeeds.h"
#include "platform/AccessibilityTrust.h"
#include "platform/Background.h"
#include "platform/LocalPort.h"
#include "platform/Process.h"
#include "platform/ScreenCapture.h"
#include "platform/TextRecognizer.h"
#include "platform/Translation.h"
#include "scanner/ScannerModel.h"
#include "scanner/ScannerView.h"
#include "ui/MenuLook.h"
#include "ui/SoftButton.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "xpage/OutcomeStrip.h"
#include "xpage/VisibleProfile.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>

#include <cmath>
#include <cstdio>

Controller::Controller(AppServices s)
    : services(std::move(s)),
      m(process::testing,
        ModelParts{
            services.store, services.clock, *this,
            std::make_shared<ScannerModel>(ScannerParts{
                services.store, process::testing, services.clock, nullptr, nullptr, nullptr,
                [this](qint64 pid, QString handle, auto done) { readVisible(pid, std::move(handle), std::move(done)); },
                [] { return AccessibilityTrust::trusted(); }}),
            std::make_shared<Market>(
                MarketParts{services.http, &services.clock, MarketHosts::from(services.store).geckoTerminal, {}}),
            // The DEX page's searches go where its market data goes: a client handed in
            // (tests give an offline one) serves both, so no search leaves the machine
            // behind it.
            std::make_shared<DEXLookup>(services.http),
            services.calendar ? services.calendar : std::make_shared<EventStore>(),
            DesktopServices{&services.workspace, services.accessibility, services.scripts, services.idle,
                            services.ownPID, services.power, services.music}}),
      movie(MovieParts{services.store,
                       services.clock,
                       services.windowing,
                       [input = &services.input] { return input->pointer().location; },
                       services.scripts,
                       services.ownPID,
                       process::testing,
                       {},
                       {},
                       {},
                       {},
                       [workspace = &services.workspace] { return workspace->reduceMotion(); },
                       services.capture,
                       services.windowCapture,
                       [this] { stopWindowPicker(); }}),
      dragEdge(DEXDropEdge::Environment{services.input,
                                        services.workspace,
                                        services.clock,
                                        services.ownPID,
                                        [] {
                                          QList<QRect> frames;
                                          for (const QScreen* screen : QGuiApplication::screens())
                                            frames << screen->geometry();
                                          return frames;
                                        },
                                        &HoverWindow::permitted,
                                        {},
                                        [&windowing = services.windowing] { return windowing.compositing(); }}) {
  DEXArtworkCache::shared().setHosts(MarketHosts::from(services.store));
  if (!services.terminate) services.terminate = [] { QCoreApplication::quit(); };
  if (!services.alert)
    services.alert = [](const QString& message, const QString& information) { alertBox(message, information)->exec(); };
}

std::unique_ptr<QMessageBox> Controller::alertBox(const QString& message, const QString& information) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, message, message, QMessageBox::Ok);
  box->setTextFormat(Qt::PlainText);
  box->setInformativeText(information);
  // The box sets no format on this text: its label would take markup as rich text, links included.
  if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
    label->setTextFormat(Qt::PlainText);
  else
    box->setInformativeText(Qt::convertFromPlainText(information));
  return box;
}

Controller::~Controller() {
  for (auto& t : timers) t.cancel();
  dragTimer.cancel();
  edgeTimer.cancel();
}

bool Controller::panelVisible() const {
  return panel && panel->isVisible();
}

void Controller::applicationDidFinishLaunching() {
  QPointer<Controller> weak(this);

  // No taskbar entry and no main window; the app stays up with every window closed.
  QApplication::setQuitOnLastWindowClosed(false);
  // Every menu, also those Qt builds for text fields, in the panel's dark look.
  MenuLook::install();
  // Later processes hand their URLs and selections over from now on. Without the port they
  // cannot and end saying so; still one copy runs, since the process entry holds the lock.
  appPort = Instance::listen(*this);
  if (!appPort)
    std::fprintf(stderr, "Veltrax: later starts cannot hand their requests over: the local port did not open.\n");
  if (!process::testing) registerServices();
  // The panel's size comes from frame() alone. Its content is built when it first shows
  // (buildPanelContent): an app started in the tray lays out no page and loads no font before then;
  // it only reads the font list once the loop idles (below).
  panel = std::make_unique<Panel>();
  observers.push_back(m.page.sink([weak](const Page& p) {
    if (weak) weak->pageChanged(p);
  }));
  // The resize runs on the main loop, once the change that caused it has been stored.
  if (!process::testing) {
    auto later = [weak] {
      QTimer::singleShot(0, weak.data(), [weak] {
        if (weak) weak->resize();
      });
    };
    ScannerModel& scanner = *m.scanner;
    observers.push_back(combineSignal(later, m.page, m.expanded, m.selectedSet, m.track));
    observers.push_back(
        combineSignal(later, scanner.handle, scanner.setup, scanner.automationDenied, scanner.moreExamples));
    observers.push_back(combineSignal(later, m.dex->target, m.dex->stage, m.proposedAsset));
  }
  // Losing the focus closes the panel.
  observers.push_back(services.windowing.didResignKey.sink([weak](const QWidget* window) {
    if (weak) weak->windowDidResignKey(window);
  }));
  observers.push_back(services.windowing.didResignActive.sink([weak] {
    if (weak) weak->applicationDidResignActive();
  }));
  // The controller's keys first, then the panel's editing shortcuts.
  keyMonitor = std::make_unique<KeyMonitor>(
      *panel,
      [weak](int key, Qt::KeyboardModifiers modifiers) {
        return weak && (weak->handle(key, modifiers) || weak->panel->performKeyEquivalent(key, modifiers));
      },
      [weak](quint32 code) { return weak ? weak->services.input.usKeyAt(code) : Qt::Key_unknown; });
  // Reopen the browser bridge when its manifest is still ours.
  if (VedezeRUR::connected()) connectChrome();
  HoverWindow& picker = HoverWindow::shared();
  picker.onStop = [weak] {
    if (weak) weak->windowPickerStopped();
  };
  observers.push_back(picker.waiting.sink([weak](const bool& waiting) {
    if (weak) weak->windowPickerWaiting(waiting);
  }));
  xPanel.open = [weak](DEXInput input) {
    if (weak) weak->contractPillOpened(input);
  };
  xPanel.configure({&services.workspace,
                    &services.input,
                    &services.windowing,
                    &services.clock,
                    [ax = services.accessibility] { return ax && ax->isProcessTrusted(); },
                    {},
                    services.accessibility
                        ? XContractPanel::readOn(*services.accessibility, services.clock)
                        : std::function<void(XContractPanel::Read, std::function<void(XContractPanel::Result)>)>()});
  // A pointer resting where the edge rule had nothing to do may now be at a live edge.
  observers.push_back(m.edges.sink([weak](const bool&) {
    if (weak) weak->startEdgeTimer();
  }));
  observers.push_back(combineLatest(
      [weak](bool dex, bool video, bool films, bool images, bool contracts) {
        if (weak)
          weak->hoverSettingsChanged(
              {.dex = dex, .video = video, .films = films, .images = images, .contracts = contracts});
      },
      m.hoverDEX, m.hoverVideo, m.hoverFilms, m.hoverImages, m.xContracts));
  lens.playVideo = [weak](HoverClip clip) {
    if (weak) weak->lensVideoLink(clip);
  };
  dragEdge.receive = [weak](std::optional<DEXInput> input) {
    if (weak) weak->edgeDropped(input);
  };
  // Drag tracking, 25 times a second, also during drags and menus.
  startDragTimer();
  lens.activate = [weak](QString text) {
    if (weak) weak->openSelectedAsset(text);
  };
  startScreenReading();
  createStatusItem();
  registerHotKeys();
  observers.push_back(services.workspace.didActivateApplication.sink([weak](const RunningApplication& app) {
    if (weak) weak->activated(app);
  }));
  // The app in front before us is the first recent one.
  lastExternal = services.workspace.frontmostApplication();
  if (lastExternal && !lastExternal->bundlePath.isEmpty()) m.recent = QStringList{lastExternal->bundlePath};
  // Screen edges and the lens, then the model clock.
  edgeTicks = true;
  startEdgeTimer();
  timers.push_back(services.clock.every(Seconds(1), Seconds(0.08), [this] { clockTick(); }));
  chooseFirstPage();
  // Once, and after the first page, so that the notice shows in it.
  if (!services.input.available() || !services.hotKeys.available()) {
    const QString missing = ::tr(
        QStringLiteral("No X11 display: the screen edges, the hot keys, the window list, idle time, screen reading, "
                       "the contract pill, screen capture and docking the video player are unavailable."));
    m.info(missing);
    // Also for whoever started it from a terminal.
    std::fprintf(stderr, "Veltrax: %s\n", missing.toLocal8Bit().constData());
  }
  // The font list, which every first show would otherwise wait for (some 5 ms), is read once the
  // loop idles after launch; it holds about 1 MB, the fonts themselves load at the first show.
  QTimer::singleShot(0, this, [] { (void)QFontDatabase::families(); });
}

void Controller::pageChanged(Page p) {
  // The new page comes from the argument: the field still holds the old one here.
  if (p != Page::dex) {
    if (!m.dex->target.get()) {
      m.dex->query = QString();
      m.dex->error = QString();
    }
    m.dex->evidence.reset();
    m.dex->author = std::nullopt;
    m.market->stop();
    if (m.dex->stage.get()) resetDEX(m);
    m.fromScanner = false;
  }
  if (p != Page::scanner && !m.fromScanner) m.scanner->stop();
}

void Controller::resize() {
  if (!panelVisible() || motion.closing()) return;
  const QRect target = frame();
  // While the panel slides in, or waits at its start for the slide to begin, the slide carries it
  // to the new frame. A frame animation then would run beside the slide and undo the resize.
  if (motion.sliding() || m.shift.get() != 0) {
    if (frameAnimation) frameAnimation->stop();
    placed = target;
    panel->setGeometry(target.translated(int(std::lround(m.shift.get())), 0));
    return;
  }
  placed = target;
  if (panel->geometry() == target) return;
  if (services.workspace.reduceMotion()) {
    if (frameAnimation) frameAnimation->stop();
    panel->setGeometry(target);
    return;
  }
  // One animation, retargeted from wherever the frame is: a second one beside a running one would
  // fight it over the frame.
  if (!frameAnimation) {
    frameAnimation = new QPropertyAnimation(panel.get(), "geometry", panel.get());
    frameAnimation->setDuration(180);
  }
  if (frameAnimation->state() == QAbstractAnimation::Running && frameAnimation->endValue().toRect() == target) return;
  frameAnimation->stop();
  frameAnimation->setEndValue(target);
  frameAnimation->start();
}

void Controller::hoverSettingsChanged(HoverSwitches on) {
  startEdgeTimer();
  // Scanning images reads text at any rest of the pointer: the engine loads now, not at the first.
  if (on.images) prepareRecognizer();
  lens.stopHover();
  scrollMonitor.reset();
  if (!on.contracts) xPanel.stop();
  // Scanning images alone needs no scroll monitor: it reads no page that scrolls.
  if (on.dex || on.video || on.films || on.contracts) {
    QPointer<Controller> weak(this);
    scrollMonitor = services.input.addGlobalScrollMonitor([weak] {
      if (!weak) return;
      weak->lens.stopHover();
      weak->xPanel.scroll();
    });
  }
}

void Controller::windowPickerWaiting(bool waiting) {
  if (!waiting) return;
  lens.stopHover();
  // Straight into the store: the model's field keeps its value while the picker is open.
  if (!process::testing) services.store.set(QStringLiteral("hoverDEX"), false);
}

void Controller::windowPickerStopped() {
  lens.stopHover();
  if (m.hoverDEX.get()) m.hoverDEX = false;
}

void Controller::contractPillOpened(const DEXInput& input) {
  if (!m.xContracts.get() || panelVisible()) return;
  ::acceptDEX(m, input);
  show(Page::dex, {.passive = true});
}

void Controller::lensVideoLink(const HoverClip& clip) {
  if (auto youtube = YouTubeClip::from(clip.address)) {
    openMovie(youtube);
  } else if (auto cinema = CinemaLink::from(clip.address)) {
    openMovie(std::nullopt);
    movie.launch(cinema->service, cinema);
  }
}

void Controller::buildPanelContent() {
  if (host) return;
  host = new Deck(m, panel.get());
  host->guide = {BetaGuide::guide(), BetaGuide::privacy(), BetaGuide::terms()};
  // The scanner and DEX pages are made when they first show, not with the first show of another.
  host->setPageMaker(Page::scanner, [this] {
    return new ScannerView(
        m, ScannerView::Look{
               ember(),
               fade(),
               tile(),
               &Symbols::pixmap,
               [](const QString& title, bool primary) -> QAbstractButton* { return new SoftButton(title, primary); },
               [this] {
                 return new HoverPreferences(m, HoverWindow::shared(), new XContractControl(m),
                                             services.capture != nullptr);
               },
               [] { return new AccessHelp; },
               [] { return HoverWindow::shared().active(); },
               [](QPainter& p, const QRectF& rect, qint64 up, qint64 down, qint64 flat, qint64 unknown, qint64 total) {
                 OutcomeStrip{{up, down, flat, unknown, total}}.paint(p, rect);
               },
           });
  });
  // The slide moves the window itself; shifting the content as well would move it twice.
  host->followsShift = false;
  // The deck's link opener as it is when a link is followed, not when the view was made.
  host->setPageMaker(Page::dex, [this, deck = QPointer<Deck>(host)] {
    return new DEXView(m, [deck](const QUrl& url) {
      if (deck && deck->openLink) deck->openLink(url);
    });
  });
  // The Preferences page places the hover block, with the X contract switch inside, and the
  // accessibility card; the panel cannot see their folders.
  const bool canPick = services.capture && services.capture->preflight();
  host->setPreferences(new HoverPreferences(m, HoverWindow::shared(), new XContractControl(m), canPick),
                       new AccessHelp());
  panel->setContent(host);
}

TextRecognizer& Controller::recognizer() const {
  return services.recognizer ? *services.recognizer : TextRecognizer::system();
}

void Controller::prepareRecognizer() {
  if (process::testing || !services.capture) return;
  if (preparing.valid() && preparing.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  preparing = std::async(std::launch::async, [engine = &recognizer()] { engine->prepare(); });
}

void Controller::startScreenReading() {
  if (!services.accessibility || !services.capture) return;
  QPointer<Controller> weak(this);
  Accessibility* ax = services.accessibility;
  HoverServices s{&services.workspace, &services.windowing, &services.input, ax, services.capture,
                  &recognizer(),       &services.clock,     services.ownPID, {}, {}};
  s.background = [weak](std::function<void()> work, std::function<void()> done) {
    Background::run<bool>(
        [work] {
          work();
          return true;
        },
        weak.data(), [done](bool) { done(); });
  };
  s.reading = [weak, ax](std::function<void()> work, std::function<void()> done) {
    ax->perform([work, done, back = Background::returnTo(weak.data())] {
      work();
      back(done);
    });
  };
  lens.configure(s);
  HoverWindow::shared().configure(s);
}

void Controller::readVisible(qint64 pid, QString handle, std::function<void(QList<VisibleProfile::Item>)> done) {
  Accessibility* ax = services.accessibility;
  if (!ax) return;
  const VisibleProfile::Reading reading{&services.clock, frontPID};
  const AXReadLimits limits = VisibleProfile::limits(reading);
  ax->perform(
      [ax, pid, handle, reading, back = Background::returnTo(this), done = std::move(done)] {
        const QList<VisibleProfile::Item> items = VisibleProfile::read(*ax, pid, handle, reading);
        back([done, items] { done(items); });
      },
      limits);
}

void Controller::edgeDropped(const std::optional<DEXInput>& input) {
  if (!m.dragDEX.get() || !input) return;
  if (auto* profile = std::get_if<DEXInput::Profile>(&input->value)) {
    m.scanner->submitReview(u'@' + profile->handle);
    show(Page::scanner, {.passive = true});
    return;
  }
  if (auto* post = std::get_if<DEXInput::Post>(&input->value)) {
    if (panelVisible() && m.page.get() == Page::scanner && m.scanner->freeX.get() &&
        !m.scanner->automaticReports.get()) {
      m.scanner->submitReview(WebHosts::current().postLink(post->handle, post->id));
      show(Page::scanner, {.passive = true});
      return;
    }
  }
  ::acceptDEX(m, input);
  show(Page::dex, {.passive = true});
}

void Controller::registerHotKeys() {
  const HotKeyStatus panelKey = globalKeys.registerKeys();
  m.hotKeyHeld = globalKeys.panelKeyHeld();
  // Without a desktop to grab keys on, the launch notice names every missing feature at once.
  if (panelKey == HotKeyStatus::inUse)
    m.info(hotKeyInUseNotice({.trayIcon = status && status->shown(), .screenEdges = m.edges.get()}));
  if (globalKeys.lensKeyHeld() && status)
    status->setToolTip(QStringLiteral("Veltrax · Alt+Space  /  DEX · Alt+Shift+D"));
}

void Controller::scanAtCursor() {
  if (panelVisible()) hide();
  // The engine loads while the lens waits and captures, not after.
  prepareRecognizer();
  lens.scan(lens.pointer(), std::nullopt, true, false);
}

void Controller::clockTick() {
  m.tick();
  if (!panelVisible() || (m.page.get() != Page::pulse && m.page.get() != Page::tools)) return;
  const Date now = services.clock.now();
  m.now = now;
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  if (m.page.get() == Page::pulse && m.music.get() && !m.widgets->hidden.contains(OverviewWidget::music) &&
      !m.editingWidgets.get() && whole % 2 == 0)
    player(m, QStringLiteral("read"));
}

void Controller::chooseFirstPage() {
  const QStringList& args = services.arguments;
  if (scannerPage) {
    show(Page::scanner);
  } else if (stagedAsset) {
    const QString value = *std::exchange(stagedAsset, std::nullopt);
    presentAsset(value);
  } else if (args.contains(QStringLiteral("--background"))) {
    // Waits in the tray.
  } else if (args.contains(QStringLiteral("--scanner"))) {
    show(Page::scanner);
  } else if (args.contains(QStringLiteral("--market"))) {
    lookup(m, aiDemoAddress);
    show(Page::dex);
  } else {
    show(Page::jump);
  }
}

// Before the launch there is no panel to show or hide.
void Controller::openPage(Page page) {
  if (panel) show(page);
}
void Controller::dismiss() {
  if (panel) hide();
}
void Controller::openYouTube() {
  openMovie(std::nullopt);
}
void Controller::lookupToken(const QString& token) {
  lookup(m, token);
}
void Controller::lookupDemoToken() {
  lookup(m, aiDemoAddress);
}
void Controller::acceptDEX(const std::optional<DEXInput>& input, bool readOnce) {
  ::acceptDEX(m, input, readOnce);
}
void Controller::submitReview(const QString& text) {
  m.scanner->submitReview(text);
}
void Controller::reviewPost(const VerifiedPost& post) {
  m.scanner->review(post);
}
void Controller::scanHandle(const QString& handle) {
  m.scanner->scan(handle);
}
void Controller::connectScanner(const QString& browser) {
  requestScannerTab(browser);
}
void Controller::loadScannerExample() {
  m.scanner->example();
}
bool Controller::freeX() const {
  return m.scanner->freeX.get();
}

QCoro::Task<PublicX::Entry> Controller::readPost(QString id, CancelToken token) {
  return PublicX::entry(std::move(id), m.scanner->publicLink(), std::move(token));
}

// Offered only while DorEREd is on, for a symbol it may be asked about.
std::optional<QString> Controller::mentionSymbol(const QString& base) const {
  if (!m.scanner->topEnabled.get()) return std::nullopt;
  return TopMentions::symbolOf(base);
}

void Controller::showMentions(const QString& symbol) {
  m.scanner->resetProfile();
  openPage(Page::scanner);
  m.scanner->lookupMentions(symbol);
}

void Controller::stopWindowPicker() {
  HoverWindow& picker = HoverWindow::shared();
  if (picker.active() || picker.waiting.get()) picker.stop();
}

bool Controller::accessibilityTrusted() const {
  return AccessibilityTrust::trusted();
}
// Linux asks no permission: what the app needs is the session's accessibility, switched on.
void Controller::requestAccessibility() {
  AccessibilityTrust::enable();
}

bool Controller::screenCapturePermitted() const {
  return services.capture && services.capture->preflight();
}
bool Controller::requestScreenCapture() {
  return services.capture && services.capture->request();
}
bool Controller::windowChosen() const {
  return HoverWindow::shared().active();
}
