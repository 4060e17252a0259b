#pragma once
// The on-page reader of X posts: which X pages may be read at all (`allowed`), the contract
// addresses a piece of post text names (`items`), and the walk over a browser window's
// accessibility tree that gathers those named in the posts on screen (`scan`, `read`).
//
// The walks log, store and send no text: only the mentions found leave them. Everything here is
// pure or blocking; `read` runs inside Accessibility::perform, never on the main thread.

#include "model/DEXInput.h"
#include "platform/Accessibility.h"
#include "platform/Clock.h"
#include "platform/Regex.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace XContracts {

// Whether a page's address is one of the X site's reading pages. Any thread.
bool allowed(const QString& address);

// The address and the ticker before it, compiled once.
const Regex& expression();
const Regex& ticker();
// The addresses `in` names, each labelled with the ticker written before it or "CA", at most 24,
// in text order; `visible` is asked of each address match (a UTF-16 range) before anything else.
QList<DEXInput::Mention> items(const QString& in, const std::function<bool(AXRange)>& visible);

// What one read gives: the web area's visible frame (accessibility screen space: points from the
// primary screen's top-left corner, y down) and the contracts of the posts on screen.
struct Page {
  QRectF viewport;
  QList<DEXInput::Mention> items;
  bool operator==(const Page&) const = default;

  // None without items; the one address as a token; the list when there are several.
  std::optional<DEXInput> action() const;
};

struct NodeInfo {
  QString role;
  QString subrole;
  std::optional<QRectF> rect;
  bool restricted = false;  // hidden, editable or protected

  bool article() const;
  // The element and everything under it may hold no post text to read.
  bool blocked() const;
};

// One element the walk can read.
class Node {
public:
  virtual ~Node() = default;
  virtual std::optional<NodeInfo> info() const = 0;
  virtual std::vector<std::shared_ptr<const Node>> children() const = 0;
  virtual std::optional<QString> url() const = 0;
  virtual std::optional<QString> text() const = 0;
  // The frame of a UTF-16 range of `text`.
  virtual std::optional<QRectF> bounds(AXRange range) const = 0;
};

// The walk's own bounds.
inline constexpr int visits = 840;
inline constexpr int childrenPerNode = 180;
inline constexpr int locateDepth = 19;
inline constexpr int inspectDepth = 31;
inline constexpr int mostItems = 24;
inline constexpr Seconds budget{0.7};

// The page under `root` (a window), or none: `valid` is asked at every visit, and a scan that
// stops for any reason gives nothing, never part of a page.
std::optional<Page> scan(const Node& root, const std::function<bool()>& valid);

// What a read checks besides the tree, all safe off the main thread.
struct Reading {
  const Clock* clock = nullptr;  // its uptime sets the deadline
  // The frontmost application's process as the main thread last published it; 0 for none.
  std::shared_ptr<const std::atomic<qint64>> front;
  std::shared_ptr<const std::atomic<bool>> cancelled;
  std::function<bool()> secureInput;  // none: never on
  // Where the read sets its deadline (uptime seconds), for the reader's end test to share.
  std::shared_ptr<std::atomic<double>> deadline = std::make_shared<std::atomic<double>>(1e300);
};

// The page the focused window of process `pid` shows, or none. Blocking; only inside a job of
// `ax.perform` given `limits(reading)`.
std::optional<Page> read(const Accessibility& ax, qint64 pid, const Reading& reading);
// The reader's caps for that job: the walk's children per node, and an end once the read may no
// longer give a page (cancelled, or its time up), so that no cut list of children reaches a walk
// that would still count it.
AXReadLimits limits(const Reading& reading);

}  // namespace XContracts
