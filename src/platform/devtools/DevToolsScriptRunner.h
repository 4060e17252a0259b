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
// The front tab's URL script goes to the desktop's front-tab reader, which also answers the
// permission check; without one that script cannot be made and every permission is refused.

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

  explicit DevToolsScriptRunner(HttpClient& http, PortFinder findPorts = &DevToolsScriptRunner::runningPorts,
                                std::unique_ptr<FrontTab> frontTab = nullptr);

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
  static std::optional<TabList> readTabList(const QString& source);
  static std::optional<Jump> readJump(const QString& source);

private:
  struct Window {
    quint16 port = 0;
    QStringList targets;  // page ids in the order the last tab list gave them
  };

  HttpClient& http;
  PortFinder findPorts;
  std::unique_ptr<FrontTab> frontTab;
  QHash<QString, std::vector<Window>> lastList;  // by application name
};
