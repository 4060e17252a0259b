#pragma once
// Content elements of other applications over the session's AT-SPI bus (libatspi), on one thread
// of its own: every libatspi call runs there, each bounded by a 90 ms time-out, and `perform`
// hands it the jobs. No global hit test: the element at a point is looked for in the application
// of the given process only, from its frames down to the deepest child at that point.
//
// The accessibility names map onto AT-SPI thus: "AXRole" and "AXSubrole" from the role (one
// table), "AXEditable" from the editable state, "AXParent", "AXTitle" (name), "AXDescription",
// "AXURL" (the hyperlink's URI), "AXValue" (the text), "AXNumberOfCharacters", "AXPosition" and
// "AXSize" (the extents); "AXRangeForPosition" is GetOffsetAtPoint, "AXStringForRange" GetText,
// "AXBoundsForRange" GetRangeExtents, and the link of "AXAttributedStringForRange" is
// Hypertext.GetLinkIndex with Hyperlink.GetURI, or GetObject when the link names no address.
// AT-SPI counts offsets in code points, the callers in UTF-16 units: converted here, over the
// element's text. AT-SPI gives root pixels; the callers take points (both from the top-left).

#include "platform/Accessibility.h"
#include "platform/FrontTab.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class AtspiReader {
public:
  // The one reader of the process, made on first use and never destroyed. Its thread starts with
  // the first job and runs until `stop`.
  static AtspiReader& shared();

  void perform(std::function<void()> job);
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
  std::optional<AXValue> parameterized(const AXElement& element, const QString& name, const AXValue& parameter) const;

  // The address the front window of process `pid` shows (see FrontTab), the window manager's
  // `windows` of it deciding where known: none when the process has no tree on the bus, "" when
  // it has no window, that window is minimised or shows no web document. Only inside a job.
  std::optional<QString> frontDocumentURL(qint64 pid, const std::optional<std::vector<FrontTab::Window>>& windows) const;
  // Whether process `pid` offers a tree with at least one window. Only inside a job.
  bool hasTree(qint64 pid) const;

  // Points per root pixel; set on the main thread before the first job.
  double pointsPerPixel = 1;

  // What one job may read of another program's tree, whose child counts that program states
  // itself: at most `perNode` children of a node and `perJob` nodes in all.
  struct Budget {
    static constexpr int perNode = 500;
    static constexpr int perJob = 4000;
    int left = perJob;

    // How many of the `count` children a node claims to read, taken from what is left.
    int take(int count) {
      const int n = std::clamp(count, 0, std::min(perNode, left));
      left -= n;
      return n;
    }
    // The children `at` gives for the first indices of those `count`, without the none.
    template <class At>
    auto children(int count, At at) {
      std::vector<decltype(at(0))> out;
      const int n = take(count);
      for (int i = 0; i < n; ++i)
        if (auto child = at(i)) out.push_back(std::move(child));
      return out;
    }
  };

private:
  AtspiReader();
  void run();
  // Connects on first use, on the reader's thread, once the bus is known to answer.
  bool connect() const;
  mutable bool connected = false;
  mutable Budget budget;  // the running job's; reader's thread only

  struct Job {
    std::function<void()> run;
    bool release = false;
  };
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> jobs;
  bool stopping = false;
  std::thread worker;  // started and joined under `mutex`'s rules: see perform and stop
};
