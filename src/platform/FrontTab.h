#pragma once
// The address of the page a browser's front window shows, for the right screen edge: what the
// front-tab script (BrowserScripts::frontTabURL) asks, carried out for the script runner.
//
// The read answers the URL of the showing web document, never the address bar's text (which
// may lack its scheme). It runs off the main thread and ends within the script's time-out.

#include "platform/Clock.h"
#include "platform/ScriptRunner.h"

#include <QHash>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Workspace;

struct FrontTabScript {
  QString bundleIdentifier;
  bool explicitly = false;  // also when the browser is not frontmost
  Seconds timeout{2};
  bool operator==(const FrontTabScript&) const = default;
};

class FrontTab {
public:
  virtual ~FrontTab() = default;

  // Whether this desktop can read that browser's front tab at all; a runner makes no script of
  // the form for a browser this answers false for.
  virtual bool readable(const QString& bundleIdentifier) const = 0;
  // 0 while the browser may be read (the accessibility bus answers and the browser has a tree),
  // -1743 otherwise. Linux has no consent prompt, so nothing is ever asked.
  virtual QCoro::Task<int> permission(QString bundleIdentifier) = 0;
  // The front tab's URL; "" when the browser has no window, its active frame is minimised or,
  // unless `explicitly`, it is not frontmost; a failure with its error number otherwise.
  virtual QCoro::Task<ScriptResult> read(FrontTabScript script) = 0;

  // The script read back; none for any other text.
  static std::optional<FrontTabScript> readScript(const QString& source);

  // A top-level window of the browser as the window manager sees it.
  struct Window {
    QString title;
    bool active = false;  // the desktop's active window
    bool minimised = false;
  };
  // The windows of process `pid`, asked on the reader's thread; none when the desktop cannot
  // tell, and the accessibility states decide alone.
  using WindowSource = std::function<std::optional<std::vector<Window>>(qint64 pid)>;
  // The window manager's client list on the X display, opened by the first read; none from every
  // read without one.
  static WindowSource systemWindows();

  // The desktop's own: the browsers with a Linux form, read over the session's accessibility bus,
  // minimised and active as `windows` tells where it can.
  static std::unique_ptr<FrontTab> createSystem(Workspace& workspace, WindowSource windows = {});

  // How the desktop's reader decides, apart from the bus.
  struct Frame {
    bool active = false;
    bool iconified = false;
    QString title{};  // the accessible name, which is the window's title
  };
  // The browser's front window among its frames: the active one, else (a read while another
  // application is in front) the first one not minimised. None when it has no frame or that
  // window is minimised.
  static std::optional<size_t> frontFrame(const std::vector<Frame>& frames);
  // The same where the window manager's view of the process is known: Chromium updates its
  // accessibility states seconds after a window is minimised or raised, the window manager at
  // once. A frame takes the state of the one window with its title; when every window is
  // minimised, none is in front.
  static std::optional<size_t> frontFrame(std::vector<Frame> frames, const std::optional<std::vector<Window>>& windows);

  enum class NodeKind { container, document, showingDocument };
  // The web document a frame shows: the first showing document breadth-first, never looking
  // inside a document (an embedded frame's document is not the tab's). At most `limit` nodes.
  template <class Node, class Children, class Kind>
  static std::optional<Node> showingDocument(Node frame, Children children, Kind kind, int limit = 2000) {
    std::deque<Node> queue{std::move(frame)};
    for (int seen = 0; !queue.empty() && seen < limit; ++seen) {
      Node node = std::move(queue.front());
      queue.pop_front();
      const NodeKind k = kind(node);
      if (k == NodeKind::showingDocument) return node;
      if (k == NodeKind::document) continue;
      for (Node& child : children(node)) queue.push_back(std::move(child));
    }
    return std::nullopt;
  }

  // The page's address among a document's attributes; none when it names no absolute URL.
  static std::optional<QString> documentURL(const QHash<QString, QString>& attributes);
};
