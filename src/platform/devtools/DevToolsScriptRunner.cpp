#include "platform/devtools/DevToolsScriptRunner.h"

#include "platform/BrowserScripts.h"
#include "platform/Clock.h"
#include "platform/Task.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The text between a fixed prefix and suffix of a line; none when the line has another shape.
std::optional<QString> between(const QString& line, QStringView prefix, QStringView suffix) {
  if (!line.startsWith(prefix) || !line.endsWith(suffix) || line.size() < prefix.size() + suffix.size())
    return std::nullopt;
  return line.mid(prefix.size(), line.size() - prefix.size() - suffix.size());
}

std::optional<qint64> decimal(const std::optional<QString>& text) {
  if (!text || text->isEmpty() || text->size() > 18) return std::nullopt;
  for (QChar c : *text)
    if (c < u'0' || c > u'9') return std::nullopt;
  return text->toLongLong();
}

std::optional<QString> quotedApplication(const QString& line) {
  std::optional<QString> name = between(line, u"tell application \"", u"\"");
  if (!name || name->isEmpty() || name->contains(u'"')) return std::nullopt;
  return name;
}

std::optional<int> timeoutOf(const QString& line) {
  const std::optional<qint64> seconds = decimal(between(line, u"with timeout of ", u" seconds"));
  if (!seconds || *seconds < 1 || *seconds > 60) return std::nullopt;
  return int(*seconds);
}

// Target ids are hexadecimal words; anything else would not stay one path segment.
bool plainID(const QString& id) {
  return !id.isEmpty() && id.size() <= 64 &&
         std::all_of(id.begin(), id.end(), [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; });
}

struct Page {
  QString id, title, url;
};

}  // namespace

DevToolsScriptRunner::DevToolsScriptRunner(HttpClient& client, PortFinder finder, std::unique_ptr<FrontTab> reader,
                                           std::unique_ptr<BrowserWindows> desktop, Launcher launcher)
    : http(client),
      findPorts(std::move(finder)),
      frontTab(std::move(reader)),
      windows(std::move(desktop)),
      launch(std::move(launcher)) {
  if (!launch)
    launch = [](const QString& program, const QStringList& arguments) {
      return QProcess::startDetached(program, arguments);
    };
}

bool DevToolsScriptRunner::makes(const QString& source) const {
  if (readTabList(source) || readJump(source)) return true;
  if (readNewWindow(source)) return windows != nullptr;
  const std::optional<FrontTabScript> script = FrontTab::readScript(source);
  return script && frontTab && frontTab->readable(script->bundleIdentifier);
}

QCoro::Task<int> DevToolsScriptRunner::permission(QString bundleIdentifier, bool) {
  if (!frontTab) co_return -1743;
  co_return co_await frontTab->permission(std::move(bundleIdentifier));
}

std::optional<DevToolsScriptRunner::TabList> DevToolsScriptRunner::readTabList(const QString& source) {
  const QStringList lines = source.split(u'\n');
  if (lines.size() < 2) return std::nullopt;
  const std::optional<QString> browser = quotedApplication(lines[1]);
  if (!browser || source != BrowserScripts::tabList(*browser)) return std::nullopt;
  return TabList{*browser, *timeoutOf(lines[0])};
}

std::optional<DevToolsScriptRunner::Jump> DevToolsScriptRunner::readJump(const QString& source) {
  const QStringList lines = source.split(u'\n');
  if (lines.size() < 5) return std::nullopt;
  const std::optional<QString> browser = quotedApplication(lines[2]);
  if (!browser) return std::nullopt;
  const std::optional<qint64> window = decimal(between(lines[3], u"  set w to window id ", u""));
  const std::optional<qint64> index = decimal(
      between(lines[4], QStringLiteral("  if (") + BrowserScripts::titleProperty(*browser) + QStringLiteral(" of tab "),
              u" of w) is not expectedTitle then error \"Changed\""));
  if (!window || !index || source != BrowserScripts::jump(*browser, *window, *index)) return std::nullopt;
  return Jump{*browser, *timeoutOf(lines[1]), *window, *index};
}

std::optional<DevToolsScriptRunner::NewWindow> DevToolsScriptRunner::readNewWindow(const QString& source) {
  const QStringList lines = source.split(u'\n');
  if (lines.size() != 11) return std::nullopt;
  const std::optional<QString> id = between(lines[1], u"  tell application id \"", u"\"");
  const std::optional<QString> page = between(lines[3], u"set URL of active tab of movieWindow to \"", u"\"");
  const std::optional<QString> bounds = between(lines[5], u"      set bounds of movieWindow to {", u"}");
  // Safari has no Linux form: only Chrome's text is carried out.
  if (!id || *id != u"com.google.Chrome" || !page || !bounds) return std::nullopt;
  const QStringList edges = bounds->split(QStringLiteral(", "));
  if (edges.size() != 4) return std::nullopt;
  int v[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    const QString& e = edges[i];
    v[i] = e.toInt(&ok);
    if (!ok || e.isEmpty() || e.startsWith(u'+') || QString::number(v[i]) != e) return std::nullopt;
  }
  // The page is a plain https address; the text around it must be the script exactly.
  const QUrl url(*page, QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != u"https" || page->contains(u'"') || page->contains(u'\\')) return std::nullopt;
  if (source != BrowserScripts::newWindow(*id, *page, *bounds)) return std::nullopt;
  if (v[2] < v[0] || v[3] < v[1]) return std::nullopt;
  return NewWindow{*id, *page, QRect(v[0], v[1], v[2] - v[0], v[3] - v[1])};
}

QCoro::Task<ScriptResult> DevToolsScriptRunner::openWindow(NewWindow script) {
  const KnownBrowser* browser = Browsers::byBundleIdentifier(script.bundleIdentifier);
  if (!browser || !windows) co_return ScriptResult{};
  QStringList names;
  for (const QString& id : browser->desktopIDs) names << id.chopped(int(sizeof(".desktop") - 1));
  names << browser->programs;
  QString program;
  for (const QString& name : names)
    if (program = QStandardPaths::findExecutable(name); !program.isEmpty()) break;
  if (program.isEmpty()) co_return ScriptResult{};
  std::vector<quint64> before;
  for (const BrowserWindows::Window& w : windows->windows()) before.push_back(w.id);
  if (!launch(program, {QStringLiteral("--new-window"), script.startPage})) co_return ScriptResult{};
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 4000) {
    co_await sleep(Clock::system(), Seconds(0.1), CancelToken());
    for (const BrowserWindows::Window& w : windows->windows()) {
      if (std::find(before.begin(), before.end(), w.id) != before.end() || !browser->programs.contains(w.program))
        continue;
      windows->place(w.id, script.bounds);
      co_return ScriptResult::of(ScriptValue::text(QStringLiteral("opened")));
    }
  }
  co_return ScriptResult{ScriptResult::Status::failed, std::nullopt, -1712};
}

namespace {

QCoro::Task<std::optional<std::vector<Page>>> listPages(HttpClient& http, quint16 port, int timeout) {
  HttpRequest request;
  request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/json/list").arg(port));
  request.timeout = Seconds(timeout);
  HttpResponse response;
  try {
    response = co_await http.send(request, CancelToken());
  } catch (const HttpError&) {
    co_return std::nullopt;
  }
  if (response.status != 200) co_return std::nullopt;
  const QJsonDocument doc = QJsonDocument::fromJson(response.body);
  if (!doc.isArray()) co_return std::nullopt;
  std::vector<Page> pages;
  for (const QJsonValue& v : doc.array()) {
    const QJsonObject o = v.toObject();
    if (o.value(QStringLiteral("type")).toString() != u"page") continue;
    const QString id = o.value(QStringLiteral("id")).toString();
    if (!plainID(id)) continue;
    pages.push_back({id, o.value(QStringLiteral("title")).toString(), o.value(QStringLiteral("url")).toString()});
  }
  co_return pages;
}

}  // namespace

QCoro::Task<ScriptResult> DevToolsScriptRunner::run(QString source) {
  if (const std::optional<FrontTabScript> front = FrontTab::readScript(source)) {
    if (!frontTab || !frontTab->readable(front->bundleIdentifier))
      co_return ScriptResult{ScriptResult::Status::notMade, std::nullopt};
    co_return co_await frontTab->read(*front);
  }
  if (const std::optional<NewWindow> window = readNewWindow(source)) {
    if (!windows) co_return ScriptResult{ScriptResult::Status::notMade, std::nullopt};
    co_return co_await openWindow(*window);
  }
  const std::optional<TabList> script = readTabList(source);
  if (!script) co_return ScriptResult{ScriptResult::Status::notMade, std::nullopt};
  const KnownBrowser* browser = Browsers::byApplicationName(script->browser);
  if (!browser || browser->desktopIDs.isEmpty()) co_return ScriptResult{};
  const std::vector<quint16> ports = findPorts(*browser);
  if (ports.empty()) co_return ScriptResult{};

  std::vector<ScriptValue> rows;
  std::vector<Window> windows;
  for (quint16 port : ports) {
    const std::optional<std::vector<Page>> pages = co_await listPages(http, port, script->timeout);
    // A process that does not answer is a window that could not be read.
    if (!pages) continue;
    Window window{port, {}};
    std::vector<ScriptValue> titles, urls;
    for (const Page& p : *pages) {
      window.targets << p.id;
      titles.push_back(ScriptValue::text(p.title));
      urls.push_back(ScriptValue::text(p.url));
    }
    windows.push_back(window);
    rows.push_back(ScriptValue::list({ScriptValue::text(QString::number(windows.size())),
                                      ScriptValue::list(std::move(titles)), ScriptValue::list(std::move(urls))}));
  }
  if (windows.empty()) co_return ScriptResult{};
  lastList.insert(script->browser, windows);
  co_return ScriptResult::of(ScriptValue::list(std::move(rows)));
}

QCoro::Task<ScriptResult> DevToolsScriptRunner::call(QString source, QString handler,
                                                     std::vector<ScriptValue> arguments) {
  const std::optional<Jump> script = readJump(source);
  if (!script || handler != u"jump" || arguments.size() != 1 || !arguments[0].stringValue())
    co_return ScriptResult{ScriptResult::Status::notMade, std::nullopt};
  const QString expectedTitle = *arguments[0].stringValue();
  const auto known = lastList.constFind(script->browser);
  if (known == lastList.constEnd() || script->window < 1 || script->window > qint64(known->size()))
    co_return ScriptResult{};
  const Window window = (*known)[size_t(script->window - 1)];
  if (script->index < 1 || script->index > window.targets.size()) co_return ScriptResult{};
  const QString target = window.targets[script->index - 1];

  const std::optional<std::vector<Page>> pages = co_await listPages(http, window.port, script->timeout);
  if (!pages) co_return ScriptResult{};
  const auto page = std::find_if(pages->begin(), pages->end(), [&](const Page& p) { return p.id == target; });
  // The tab is gone or shows something else now: the user would land on the wrong page.
  if (page == pages->end() || page->title != expectedTitle) co_return ScriptResult{};

  HttpRequest request;
  request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/json/activate/%2").arg(window.port).arg(target));
  request.timeout = Seconds(script->timeout);
  request.acceptJSON = false;
  try {
    const HttpResponse response = co_await http.send(request, CancelToken());
    if (response.status != 200) co_return ScriptResult{};
  } catch (const HttpError&) {
    co_return ScriptResult{};
  }
  co_return ScriptResult{ScriptResult::Status::done, std::nullopt};
}

namespace {

QStringList argumentsOf(const QString& pidDir) {
  QFile file(pidDir + QStringLiteral("/cmdline"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return DevToolsScriptRunner::arguments(file.read(1 << 20));
}

std::optional<QString> option(const QStringList& args, const QString& name) {
  const QString prefix = name + u'=';
  for (const QString& a : args)
    if (a.startsWith(prefix)) return a.mid(prefix.size());
  return std::nullopt;
}

std::optional<quint16> activePort(const QString& profile) {
  QFile file(profile + QStringLiteral("/DevToolsActivePort"));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const std::optional<qint64> port = decimal(QString::fromLatin1(file.readLine(16)).trimmed());
  if (!port || *port < 1 || *port > 65535) return std::nullopt;
  return quint16(*port);
}

}  // namespace

QStringList DevToolsScriptRunner::arguments(const QByteArray& cmdline) {
  QStringList args;
  for (const QByteArray& part : cmdline.split('\0'))
    if (!part.isEmpty()) args << QString::fromLocal8Bit(part);
  // A Chromium main process rewrites its process title as its arguments joined by spaces, in
  // one piece: its options are found only once it is split again.
  if (args.size() == 1 && args.front().contains(u' ')) args = args.front().split(u' ', Qt::SkipEmptyParts);
  return args;
}

std::vector<quint16> DevToolsScriptRunner::runningPorts(const KnownBrowser& browser) {
  std::vector<std::pair<qint64, quint16>> found;
  const QDir proc(QStringLiteral("/proc"));
  for (const QString& name : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool numeric = false;
    const qint64 pid = name.toLongLong(&numeric);
    if (!numeric) continue;
    const QString dir = proc.filePath(name);
    struct stat info {};
    // Only this user's browsers: anyone else's endpoint is not ours to drive.
    if (::stat(dir.toLocal8Bit().constData(), &info) != 0 || info.st_uid != ::getuid()) continue;
    QString exe = QFile::symLinkTarget(dir + QStringLiteral("/exe"));
    if (exe.endsWith(u" (deleted)")) exe.chop(10);
    if (!browser.programs.contains(QFileInfo(exe).fileName())) continue;
    const QStringList args = argumentsOf(dir);
    // Renderers and helpers carry --type; the main process does not.
    if (std::any_of(args.begin(), args.end(), [](const QString& a) { return a.startsWith(u"--type="); })) continue;
    const std::optional<qint64> port = decimal(option(args, QStringLiteral("--remote-debugging-port")));
    if (!port || *port > 65535) continue;
    if (*port > 0) {
      found.emplace_back(pid, quint16(*port));
      continue;
    }
    QStringList profiles;
    if (std::optional<QString> given = option(args, QStringLiteral("--user-data-dir"))) {
      // A relative folder is the browser's, from where it was started.
      profiles << QDir(QFile::symLinkTarget(dir + QStringLiteral("/cwd"))).filePath(*given);
    } else {
      QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
      if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
      for (const QString& p : browser.profiles) profiles << config + u'/' + p;
    }
    for (const QString& profile : profiles)
      if (std::optional<quint16> active = activePort(profile)) {
        found.emplace_back(pid, *active);
        break;
      }
  }
  std::sort(found.begin(), found.end());
  std::vector<quint16> ports;
  for (const auto& [pid, port] : found)
    if (std::find(ports.begin(), ports.end(), port) == ports.end()) ports.push_back(port);
  return ports;
}

std::unique_ptr<ScriptRunner> ScriptRunner::createSystem(HttpClient& http, Workspace& workspace) {
  return std::make_unique<DevToolsScriptRunner>(http, &DevToolsScriptRunner::runningPorts,
                                                FrontTab::createSystem(workspace, FrontTab::systemWindows()),
                                                BrowserWindows::createSystem());
}
