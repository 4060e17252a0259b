// The process entry: the browser's native-messaging host, or the tray application.
#include "app/BetaGuide.h"
#include "app/Controller.h"
#include "app/Instance.h"
#include "app/StatusItem.h"
#include "dex/VedezeRUR.h"
#include "platform/Accessibility.h"
#include "platform/AppFiles.h"
#include "platform/HotKeys.h"
#include "platform/HttpClient.h"
#include "platform/IdleTime.h"
#include "platform/JsonSettingsStore.h"
#include "platform/MediaPlayers.h"
#include "platform/PowerSources.h"
#include "platform/Process.h"
#include "platform/QuitSignals.h"
#include "platform/ScreenCapture.h"
#include "platform/ScriptRunner.h"
#include "platform/ServicePasteboard.h"
#include "platform/Translation.h"
#include "platform/WindowCapture.h"
#include "platform/Windowing.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <future>

#include <unistd.h>

namespace {

// The exit of a process that found another copy running.
int ended(const Instance::Start& start) {
  if (start.handOff.delivered) {
    if (!start.handOff.error) return 0;
    std::fprintf(stderr, "%s\n", start.handOff.error->toLocal8Bit().constData());
    return 1;
  }
  std::fprintf(stderr, "Veltrax: %s\n", start.reason.toLocal8Bit().constData());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  process::testing = false;
  process::bundleIdentifier = "app.veltrax.mac";
  // Only the first argument selects host mode; nothing else of the app starts then.
  if (argc > 1 && std::strncmp(argv[1], "chrome-extension://", 19) == 0) VedezeRUR::host();

  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.push_back(QString::fromLocal8Bit(argv[i]));
  // The Services entry's counterpart: "--service openInVeltrax" sends the selected text.
  const qsizetype serviceAt = arguments.indexOf(QStringLiteral("--service"));
  const bool service = serviceAt > 0 && arguments.value(serviceAt + 1) == QLatin1String("openInVeltrax");
  const QStringList urls = Instance::urlArguments(arguments);

  // One copy per user and display: its lock is held until this process ends. A copy already
  // running takes the request instead, and this process ends at once.
  std::unique_ptr<ProcessLock> instance;
  if (!service) {
    const QByteArray payload = urls.join(u'\n').toUtf8();
    Instance::Start start = Instance::start(urls.isEmpty() ? Instance::reopen : Instance::openURLs, payload);
    if (!start.lock) return ended(start);
    instance = std::move(start.lock);
  }
  // Without any display Qt could not start; with no X11 the app still runs, reduced.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "offscreen" : "wayland;offscreen");

  // Demo runs show demo data and write no settings.
  bool demo = qgetenv("VELTRAX_DEMO") == "1";
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--demo") == 0) demo = true;
  process::testing = demo;

  // The index of installed applications is read while the application object starts, so that
  // neither the first frame nor the Switch list waits for it.
  std::future<DesktopEntries> applications = std::async(std::launch::async, [] {
    DesktopEntries entries;
    entries.prepare();
    std::vector<std::pair<QString, QString>> names;
    for (const DesktopEntry& e : entries.all()) names.emplace_back(e.path, e.name);
    AppFiles::rememberNames(names);
    return entries;
  });

  // A demo run still reads the user's settings; it only never changes them.
  JsonSettingsStore store(JsonSettingsStore::defaultPath(),
                          demo ? JsonSettingsStore::Access::readOnly : JsonSettingsStore::Access::readWrite);

  BetaGuide::prepare(store);

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Veltrax"));
  installTranslations();

  QStringList launchArguments = app.arguments();
  std::optional<ServicePasteboard> selection;
  if (service) {
    selection = ServicePasteboard::readSelection();
    Instance::Start start =
        Instance::start(Instance::openInVeltrax, Instance::selectionPayload(selection->string.value_or(QString())));
    if (!start.lock) return ended(start);
    instance = std::move(start.lock);
    // Nobody runs yet: this process becomes the app, waiting in the tray, and takes the text itself.
    launchArguments.push_back(QStringLiteral("--background"));
  }

  auto workspace = Workspace::createSystem(applications.get());
  auto input = InputMonitor::createSystem();
  auto windowing = Windowing::createSystem();
  auto hotKeys = HotKeys::createSystem();
  auto accessibility = Accessibility::createSystem();
  auto scripts = ScriptRunner::createSystem(HttpClient::shared(), *workspace);
  auto idle = IdleTime::createSystem();
  auto capture = ScreenCapture::createSystem();
  auto windowCapture = WindowCapture::createSystem();
  auto power = PowerSources::createSystem();
  auto music = MediaPlayers::createSystem(*workspace, HttpClient::shared());
  AppServices services{
      store,           Clock::system(),  *workspace,          *input,        *windowing, *hotKeys,
      launchArguments, qint64(getpid()), accessibility.get(), scripts.get(), idle.get(), capture.get()};
  services.power = power.get();
  services.calendar = EventStore::createSystem();
  services.music = music.get();
  services.windowCapture = windowCapture.get();
  Controller delegate(std::move(services));
  // A logout or `kill` ends the run as Quit does, so a save still pending is made.
  QuitSignals quitSignals([&delegate] { delegate.quit(); });
  // A URL given to this first process arrived before launching finished.
  if (!urls.isEmpty()) delegate.openURLs(urls);
  QMetaObject::invokeMethod(&delegate, &Controller::applicationDidFinishLaunching, Qt::QueuedConnection);
  if (selection)
    QMetaObject::invokeMethod(
        &delegate,
        [&delegate, board = *selection] {
          if (const std::optional<QString> error = delegate.openInVeltrax(board)) {
            std::fprintf(stderr, "%s\n", error->toLocal8Bit().constData());
            if (StatusItem* tray = delegate.statusItem()) tray->showMessage(QStringLiteral("Veltrax"), *error);
          }
        },
        Qt::QueuedConnection);
  // tools/bench measures start-up to this point: the first turn of the event loop; and the
  // player's clips to the end of their pages' loads.
  Subscription clipMarks;
  if (qEnvironmentVariableIsSet("VELTRAX_STARTUP_MARK")) {
    auto mark = [](const char* what) {
      timespec now{};
      clock_gettime(CLOCK_REALTIME, &now);
      std::fprintf(stderr, "%s %lld\n", what, (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    };
    QMetaObject::invokeMethod(
        &app, [mark] { mark("event-loop"); }, Qt::QueuedConnection);
    clipMarks = delegate.sideMovie().loading.sink([mark, was = false](const bool& loading) mutable {
      if (was && !loading) mark("clip-loaded");
      was = loading;
    });
  }
  app.exec();
  return 0;
}
