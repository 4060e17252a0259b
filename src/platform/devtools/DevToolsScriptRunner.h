#pragma once
// The script runner on Linux. It carries out the two scripts the Switch list sends to a browser,
// the tab list and the jump to one tab, and refuses to make any other. Chromium-family browsers
// answer them through their DevTools endpoint on 127.0.0.1, open when the user started the
// browser with remote debugging: the tab list is /json/list, the jump is /json/activate after
// the tab's title was read again and compared. Titles travel as data; nothing from a script's
// text or a page reaches code. A browser that is not running, has no endpoint or does not answer
// fails as a refused request does. Safari has no Linux form and always fails.
//
// Pages of one browser process form one window: DevTools lists no windows.
//
// The streaming services' new-window script for Chrome is carried out as a launch of the
// browser's program (argv, never a shell) with "--new-window" and the start page; the first new
// window of that browser within the script's 4 s is moved to the script's bounds by the window
// manager (a Chromium already running hands the page to itself and ignores a position given on
// its command line). No such window in time fails with -1712, as an unanswered script does.
//
// The front tab's URL script goes to the desktop's front-tab reader, which also answers the
// permission check; without one that script cannot be made and every permission is refused.

#include "platform/BrowserWindows.h"
#include "platform/Browsers.h"
#include "platform/FrontTab.h"
#include "platform/HttpClient.h"
#include "platform/ScriptRunner.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class DevToolsScriptRunner final : public ScriptRunner {
public:
  // The DevTools ports of a browser's running main processes, in a stable order.
  using PortFinder = std::function<std::vector<quint16>(const KnownBrowser&)>;

  // Starts a program with its arguments, detached; false when it could not be started.
  using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;

  explicit DevToolsScriptRunner(HttpClient& http, PortFinder findPorts = &DevToolsScriptRunner::runningPorts,
                                std::unique_ptr<FrontTab> frontTab = nullptr,
                                std::unique_ptr<BrowserWindows> windows = nullptr, Launcher launch = {});

  QCoro::Task<ScriptResult> run(QString source) override;
  QCoro::Task<ScriptResult> call(QString source, QString handler, std::vector<ScriptValue> arguments) override;
  bool makes(const QString& source) const override;
  QCoro::Task<int> permission(QString bundleIdentifier, bool ask) override;

  // This user's processes of the browser started with --remote-debugging-port: the port given,
  // or, for port 0, the one the browser wrote to DevToolsActivePort in its profile folder.
  static std::vector<quint16> runningPorts(const KnownBrowser& browser);
  // A process's arguments from its /proc cmdline.
  static QStringList arguments(const QByteArray& cmdline);

  // The two script forms, read back; none for any other text.
  struct TabList {
    QString browser;
    int timeout = 0;
  };
  struct Jump {
    QString browser;
    int timeout = 0;
    qint64 window = 0;
    qint64 index = 0;
  };
  struct NewWindow {
    QString bundleIdentifier;
    QString startPage;
    QRect bounds;  // top-left points
  };
  static std::optional<TabList> readTabList(const QString& source);
  static std::optional<Jump> readJump(const QString& source);
  static std::optional<NewWindow> readNewWindow(const QString& source);

private:
  struct Window {
    quint16 port = 0;
    QStringList targets;  // page ids in the order the last tab list gave them
  };

  QCoro::Task<ScriptResult> openWindow(NewWindow script);

  HttpClient& http;
  PortFinder findPorts;
  std::unique_ptr<FrontTab> frontTab;
  std::unique_ptr<BrowserWindows> windows;
  Launcher launch;
  QHash<QString, std::vector<Window>> lastList;  // by application name
};
