// The process entry: the browser's native-messaging host, or the tray application.
#include "app/BetaGuide.h"
#include "app/Controller.h"
#include "dex/VedezeRUR.h"
#include "platform/Accessibility.h"
#include "platform/AppFiles.h"
#include "platform/HttpClient.h"
#include "platform/IdleTime.h"
#include "platform/JsonSettingsStore.h"
#include "platform/ScriptRunner.h"
#include "platform/Process.h"
#include "platform/Translation.h"

#include <QApplication>

#include <cstdio>
#include <future>
#include <cstring>
#include <ctime>
#include <unistd.h>

int main(int argc, char** argv) {
  process::testing = false;
  process::bundleIdentifier = "app.veltrax.mac";
  // Only the first argument selects host mode; nothing else of the app starts then.
  if (argc > 1 && std::strncmp(argv[1], "chrome-extension://", 19) == 0) VedezeRUR::host();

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
  auto workspace = Workspace::createSystem(applications.get());
  auto input = InputMonitor::createSystem();
  auto accessibility = Accessibility::createSystem();
  auto scripts = ScriptRunner::createSystem(HttpClient::shared());
  auto idle = IdleTime::createSystem();
  Controller delegate(AppServices{store, Clock::system(), *workspace, *input, app.arguments(), qint64(getpid()),
                                  accessibility.get(), scripts.get(), idle.get()});
  controller = &delegate;
  QMetaObject::invokeMethod(&delegate, &Controller::applicationDidFinishLaunching, Qt::QueuedConnection);
  // tools/bench measures start-up to this point: the first turn of the event loop.
  if (qEnvironmentVariableIsSet("VELTRAX_STARTUP_MARK"))
    QMetaObject::invokeMethod(&app, [] {
      timespec now{};
      clock_gettime(CLOCK_REALTIME, &now);
      std::fprintf(stderr, "event-loop %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    }, Qt::QueuedConnection);
  app.exec();
  return 0;
}
