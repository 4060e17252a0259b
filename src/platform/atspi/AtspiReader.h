#pragma once
// Content elements of other applications over the session's AT-SPI bus (libatspi), on one thread
// of its own: every libatspi call runs there, each bounded by the element's messaging time-out
// (90 ms when it names none), and `perform` hands it the jobs. No global hit test: the element at a point is looked for
// in the application of the given process only, from its frames down to the deepest child at that point.
// The libatspi calls themselves are the desktop module's (DesktopModule, a `Tree`), loaded on the
// reader's thread by the first read once the bus answers; without the module no process offers a
// tree.
//
// The accessibility names map onto AT-SPI thus: "AXRole" and "AXSubrole" from the role (one
// table), "AXEditable" from the editable state, "AXParent", "AXTitle" (name), "AXDescription",
// "AXURL" (the hyperlink's URI), "AXValue" (the text), "AXNumberOfCharacters", "AXPosition" and
// "AXSize" (the extents), "AXHidden" (not in the visible state: a node scrolled out of view only
// leaves the showing one), "AXChildren", "AXDOMClassList" (the "class" object attribute) and a
// web document's "AXURL" and "AXDocument" (its "URI"); an application element's
// "AXFocusedWindow" is its frame in the active state. Elements read from an element keep its
// messaging time-out; two reads of one node give equal elements. An application element's
// "AXChildren" are its frames. "AXRangeForPosition" is GetOffsetAtPoint, "AXStringForRange" GetText,
// "AXBoundsForRange" GetRangeExtents, and the link of "AXAttributedStringForRange" is
// Hypertext.GetLinkIndex with Hyperlink.GetURI, or GetObject when the link names no address.
// AT-SPI counts offsets in code points, the callers in UTF-16 units: converted here, over the
// element's text. AT-SPI gives root pixels; the callers take points (both from the top-left).

#include "platform/Accessibility.h"
#include "platform/FrontTab.h"

#include <QHash>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class AtspiReader {
public:
  // The one reader of the process, made on first use and never destroyed. Its thread starts with
  // the first job and runs until `stop`.
  static AtspiReader& shared();

  void perform(std::function<void()> job, AXReadLimits limits = {});
  // A release of what a job kept (an element's reference); it runs also when the reader stops.
  // Any thread.
  void cleanUp(std::function<void()> release);
  // Ends the thread before the owner of what the jobs use goes: the job running ends, the jobs
  // not yet started are dropped, and the thread is joined. A later job starts it again. Not
  // from inside a job.
  void stop();

  // Only inside a job.
  std::optional<AXElement> elementAtPosition(qint64 pid, QPointF point) const;
  std::optional<AXValue> attribute(const AXElement& element, const QString& name) const;
  // Several at once, sharing the requests they have in common.
  QList<std::optional<AXValue>> attributes(const AXElement& element, const QStringList& names) const;
  std::optional<AXValue> parameterized(const AXElement& element, const QString& name, const AXValue& parameter) const;

  // The address the front window of process `pid` shows (see FrontTab), the window manager's
  // `windows` of it deciding where known: none when the process has no tree on the bus, "" when
  // it has no window, that window is minimised or shows no web document. Only inside a job.
  std::optional<QString> frontDocumentURL(qint64 pid,
                                          const std::optional<std::vector<FrontTab::Window>>& windows) const;
  // Whether process `pid` offers a tree with at least one window. Only inside a job.
  bool hasTree(qint64 pid) const;

  // Points per root pixel; set on the main thread before the first job.
  double pointsPerPixel = 1;

  // What the running job may still read (AXReadLimits).
  struct Budget {
    int perNode = AXReadLimits{}.childrenPerNode;
    int left = AXReadLimits{}.nodesPerJob;
    std::function<bool()> ended{};

    Budget() = default;
    explicit Budget(const AXReadLimits& limits)
        : perNode(std::max(0, limits.childrenPerNode)), left(std::max(0, limits.nodesPerJob)), ended(limits.ended) {}

    // How many of the `count` children a node claims to read, taken from what is left.
    int take(int count) {
      const int n = std::clamp(count, 0, std::min(perNode, left));
      left -= n;
      return n;
    }
    // The children `at` gives for the first indices of those `count`, without the none; none
    // further once the job has ended.
    template <class At>
    auto children(int count, At at) {
      std::vector<decltype(at(0))> out;
      const int n = take(count);
      for (int i = 0; i < n; ++i) {
        if (ended && ended()) break;
        if (auto child = at(i)) out.push_back(std::move(child));
      }
      return out;
    }
  };

  // The reads as libatspi makes them, on the reader's thread alone. The tree decides nothing of
  // the front tab: the reader hands it FrontTab's rules.
  class Tree {
  public:
    // What the reader lends the tree for its life.
    struct Context {
      Budget& budget;  // the running job's
      const double& pointsPerPixel;
      // Hands a node's release to the reader's thread; any thread.
      std::function<void(std::function<void()>)> cleanUp;
    };
    using FrontFrame = std::function<std::optional<size_t>(std::vector<FrontTab::Frame>)>;
    using DocumentURL = std::function<std::optional<QString>(const QHash<QString, QString>&)>;

    virtual ~Tree() = default;
    // Called once, before any read, after the bus has answered: libatspi ends the process when
    // it finds none.
    virtual void connect() = 0;
    virtual std::optional<AXElement> elementAtPosition(qint64 pid, QPointF point) = 0;
    virtual QList<std::optional<AXValue>> attributes(const AXElement& element, const QStringList& names) = 0;
    virtual std::optional<AXValue> parameterized(const AXElement& element, const QString& name,
                                                 const AXValue& parameter) = 0;
    virtual std::optional<QString> frontDocumentURL(qint64 pid, const FrontFrame& front, const DocumentURL& url) = 0;
    virtual bool hasTree(qint64 pid) = 0;
  };

private:
  AtspiReader();
  void run();
  // The module's tree, connected on first use, on the reader's thread, once the bus is known to
  // answer; none before that and without the module.
  Tree* tree() const;
  mutable bool loaded = false;
  mutable std::unique_ptr<Tree> loadedTree;  // reader's thread only
  mutable Budget budget;                     // the running job's; reader's thread only

  struct Job {
    std::function<void()> run;
    bool release = false;
    AXReadLimits limits{};
  };
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> jobs;
  bool stopping = false;
  std::thread worker;  // started and joined under `mutex`'s rules: see perform and stop
};
