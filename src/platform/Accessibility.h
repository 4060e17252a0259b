#pragma once
// Other applications' accessibility trees, in the terms the app reasons in. Two kinds of element
// share one handle:
// - window elements (the Switch list): an application element stands for a process, its
//   "AXWindows" are its top-level windows, and a window answers "AXTitle" and "AXMinimized" and
//   takes "AXRaise";
// - content elements (screen reading): nodes of an application's tree, found with
//   `elementAtPosition`, that answer "AXRole", "AXSubrole", "AXEditable", "AXProtectedContent",
//   "AXParent", "AXURL", "AXTitle", "AXDescription", "AXHelp", "AXValue", "AXNumberOfCharacters",
//   "AXPosition" and "AXSize", and the parameterised "AXRangeForPosition", "AXStringForRange",
//   "AXBoundsForRange" and "AXAttributedStringForRange"; for the page readers also "AXChildren",
//   "AXHidden", "AXDOMClassList" (the element's classes) and "AXDocument" (a web area's address),
//   and an application element's "AXFocusedWindow".
// Text positions and ranges count UTF-16 units. Points and rectangles are in points with the
// origin at the top-left corner of the primary screen, y down.
// Window reads may run on any thread; changes and actions run on the main one. Content reads run
// only inside a job handed to `perform`, which runs it on the reader's own thread.

#include "platform/Clock.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

struct AXElement {
  qint64 pid = 0;
  quint64 window = 0;  // 0 for the application element and for content elements
  // How long a read may wait for the element's owner to answer; 0 keeps the default.
  Seconds messagingTimeout{0};
  // The content node this element stands for, owned by the reader; none for window elements.
  std::shared_ptr<const void> node{};
  // What the node is in its owner's tree: two reads of one node give elements with the same
  // identity. The reader's node itself when it tells no other.
  const void* identity = nullptr;

  // Elements are the same when they stand for the same thing, however they were read.
  bool operator==(const AXElement& other) const {
    const void* mine = identity ? identity : node.get();
    const void* theirs = other.identity ? other.identity : other.node.get();
    return pid == other.pid && window == other.window && mine == theirs;
  }
};

struct AXRange {
  qsizetype location = 0;
  qsizetype length = 0;
  bool operator==(const AXRange&) const = default;
};

// A run of text with the link of its first character: the link's address, or the element the
// link leads to when it names none.
struct AXAttributedString {
  QString string;
  std::optional<QString> link;
  std::optional<AXElement> linkElement;
  bool operator==(const AXAttributedString&) const = default;
};

using AXValue = std::variant<bool, QString, QList<AXElement>, qint64, QPointF, QSizeF, QRectF, AXRange, AXElement,
                             AXAttributedString, QStringList>;

// What one job may read of another program's tree, whose sizes that program states itself: at
// most `childrenPerNode` children of a node and `nodesPerJob` nodes in all, and no further node
// once `ended` answers true (asked on the reader's thread, before each node).
struct AXReadLimits {
  int childrenPerNode = 500;
  int nodesPerJob = 4000;
  std::function<bool()> ended{};
};

class Accessibility {
public:
  virtual ~Accessibility() = default;

  // Whether this process may read other applications' elements now; never prompts, never waits.
  virtual bool isProcessTrusted() const = 0;
  // The same for window elements alone (the Switch list), which a desktop may offer without the
  // permission that content needs.
  virtual bool windowsTrusted() const { return isProcessTrusted(); }
  // The value, or none when the read does not succeed (no such attribute, element gone, time-out).
  virtual std::optional<AXValue> attribute(const AXElement& element, const QString& name) const = 0;
  // Several attributes of one element, in order: what `attribute` gives for each.
  virtual QList<std::optional<AXValue>> attributes(const AXElement& element, const QStringList& names) const {
    QList<std::optional<AXValue>> out;
    for (const QString& name : names) out.append(attribute(element, name));
    return out;
  }
  // False when the change could not be requested.
  virtual bool setAttribute(const AXElement& element, const QString& name, const AXValue& value) = 0;
  virtual bool performAction(const AXElement& element, const QString& action) = 0;

  // The deepest content element at `point` in the application of process `pid`; none when that
  // application offers no tree or nothing lies there.
  virtual std::optional<AXElement> elementAtPosition(qint64 pid, QPointF point) const {
    (void)pid, (void)point;
    return std::nullopt;
  }
  virtual std::optional<AXValue> parameterizedAttribute(const AXElement& element, const QString& name,
                                                        const AXValue& parameter) const {
    (void)element, (void)name, (void)parameter;
    return std::nullopt;
  }
  // Runs `job` where content reads may be made, within `limits`; the job may block on other
  // applications.
  virtual void perform(std::function<void()> job, AXReadLimits limits = {}) {
    (void)limits;
    job();
  }

  static AXElement application(qint64 pid) { return AXElement{pid, 0, Seconds(0)}; }

  // The desktop's own: X11 windows and the session's AT-SPI bus where there is a display.
  static std::unique_ptr<Accessibility> createSystem();
};
