// The front tab of a Chromium-family browser, read over the session's accessibility bus: the
// frontmost process's application there, its active frame and the URL of the web document that
// frame shows. The browser exposes its pages only with accessibility turned on for them
// (Chromium: --force-renderer-accessibility).

#include "platform/AccessibilityTrust.h"
#include "platform/Background.h"
#include "platform/Browsers.h"
#include "platform/FrontTab.h"
#include "platform/Workspace.h"
#include "platform/atspi/AtspiReader.h"
#include "platform/x11/X11Windows.h"

#include <QCoreApplication>
#include <QTimer>

#include <coroutine>
#include <mutex>

namespace {

constexpr int refused = -1743;
constexpr int notRunning = -600;
constexpr int noAnswer = -1712;

// Runs `job` on the reader's thread and resumes the awaiting coroutine on the main thread with
// its answer, or with `late` once `timeout` has passed without one.
template <class T>
class OnReader {
public:
  OnReader(std::function<T()> job, T late, Seconds timeout)
      : state(std::make_shared<State>()), job(std::move(job)), late(std::move(late)), timeout(timeout) {}

  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<> handle) {
    state->handle = handle;
    QCoreApplication* app = QCoreApplication::instance();
    const auto finish = [state = state](T value) {
      if (state->finished) return;
      state->finished = true;
      state->value = std::move(value);
      state->handle.resume();
    };
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(timeout);
    QTimer::singleShot(ms, app, [finish, late = late] { finish(late); });
    AtspiReader::shared().perform([back = Background::returnTo(app), job = job, finish] {
      T value = job();
      back([finish, value] { finish(value); });
    });
  }
  T await_resume() { return std::move(*state->value); }

private:
  struct State {
    std::coroutine_handle<> handle;
    bool finished = false;
    std::optional<T> value;
  };
  std::shared_ptr<State> state;
  std::function<T()> job;
  T late;
  Seconds timeout;
};

QCoro::Task<bool> busAnswers() {
  struct Ask {
    std::shared_ptr<bool> answer = std::make_shared<bool>(false);
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
      // The answer may come at once, before this coroutine may be resumed.
      AccessibilityTrust::refresh([answer = answer, handle](bool on) {
        *answer = on;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
      });
    }
    bool await_resume() const { return *answer; }
  };
  Ask ask;
  co_return co_await ask;
}

ScriptResult failure(int number) {
  return ScriptResult{ScriptResult::Status::failed, std::nullopt, number};
}

class AtspiFrontTab final : public FrontTab {
public:
  AtspiFrontTab(Workspace& w, WindowSource windows) : workspace(w), windows(std::move(windows)) {}

  bool readable(const QString& bundleIdentifier) const override {
    const KnownBrowser* browser = Browsers::byBundleIdentifier(bundleIdentifier);
    return browser && !browser->desktopIDs.isEmpty();
  }

  QCoro::Task<int> permission(QString bundleIdentifier) override {
    // Awaits stay out of conditions and temporaries: GCC 12 frees such temporaries twice.
    if (!readable(bundleIdentifier)) co_return refused;
    const bool on = co_await busAnswers();
    if (!on) co_return refused;
    std::vector<qint64> pids;
    for (const RunningApplication& app : workspace.runningApplications())
      if (app.pid > 0 && ofBrowser(app, bundleIdentifier)) pids.push_back(app.pid);
    if (pids.empty()) co_return refused;
    OnReader<bool> ask(
        [pids] {
          for (qint64 pid : pids)
            if (AtspiReader::shared().hasTree(pid)) return true;
          return false;
        },
        false, Seconds(2));
    const bool tree = co_await ask;
    co_return tree ? 0 : refused;
  }

  QCoro::Task<ScriptResult> read(FrontTabScript script) override {
    if (!readable(script.bundleIdentifier)) co_return ScriptResult{ScriptResult::Status::notMade, std::nullopt};
    std::optional<RunningApplication> target;
    const std::optional<RunningApplication> front = workspace.frontmostApplication();
    if (front && ofBrowser(*front, script.bundleIdentifier))
      target = front;
    else if (!script.explicitly)
      co_return ScriptResult::of(ScriptValue::text({}));
    else
      for (const RunningApplication& app : workspace.runningApplications())
        if (!target && ofBrowser(app, script.bundleIdentifier)) target = app;
    if (!target || target->pid <= 0) co_return failure(notRunning);
    if (!AccessibilityTrust::trusted()) co_return failure(refused);
    const qint64 pid = target->pid;
    // Empty: no answer in time; none: no tree on the bus.
    using Answer = std::optional<std::optional<QString>>;
    OnReader<Answer> ask(
        [pid, windows = windows] {
          return Answer(AtspiReader::shared().frontDocumentURL(pid, windows ? windows(pid) : std::nullopt));
        },
        Answer(), script.timeout);
    const Answer answer = co_await ask;
    if (!answer) co_return failure(noAnswer);
    if (!*answer) co_return failure(refused);
    co_return ScriptResult::of(ScriptValue::text(**answer));
  }

private:
  static bool ofBrowser(const RunningApplication& app, const QString& bundleIdentifier) {
    return Browsers::bundleIdentifierOfDesktopID(app.bundleIdentifier) == bundleIdentifier;
  }

  Workspace& workspace;
  WindowSource windows;
};

}  // namespace

std::unique_ptr<FrontTab> FrontTab::createSystem(Workspace& workspace, WindowSource windows) {
  return std::make_unique<AtspiFrontTab>(workspace, std::move(windows));
}

FrontTab::WindowSource FrontTab::systemWindows() {
  // The connection opens with the first read: most runs never read a front tab, and a
  // connection holds buffers of its own.
  struct Connection {
    std::once_flag opened;
    std::unique_ptr<const X11Windows> x;
  };
  auto connection = std::make_shared<Connection>();
  return [connection](qint64 pid) -> std::optional<std::vector<Window>> {
    std::call_once(connection->opened, [&connection] { connection->x = X11Windows::open({}); });
    const X11Windows* x = connection->x.get();
    if (!x || !x->alive()) return std::nullopt;
    const quint32 active = x->activeWindow();
    std::vector<Window> out;
    for (const X11Windows::Client& c : x->describe(x->clientList()))
      if (c.pid == pid && c.regular) out.push_back({c.title, c.window == active, c.hidden});
    return out;
  };
}
