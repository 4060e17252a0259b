/*
 * Serves accessibility reads from two sources. Elements that carry a node go to the shared AT-SPI
 * reader; the rest are answered from the window list, where window 0 stands for the application
 * itself. Window reads share a short-lived snapshot, while changes and actions look the window up
 * directly. The display connection opens on first use and may be null, so the window paths test
 * windowsTrusted before they touch it.
 */
#include "platform/x11/X11Accessibility.h"

#include "platform/AccessibilityTrust.h"
#include "platform/atspi/AtspiReader.h"
#include "platform/x11/X11Windows.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
constexpr auto snapshotLife = std::chrono::milliseconds(200);
}

// Handed out as a shared pointer to const: a reader keeps its copy intact while another thread
// puts a newer one in its place.
struct X11Accessibility::Snapshot {
  std::chrono::steady_clock::time_point taken;
  std::vector<X11Windows::Client> frontToBack;

  // The pointer is valid only as long as the snapshot it came from.
  const X11Windows::Client* find(quint64 window) const {
    for (const X11Windows::Client& c : frontToBack)
      if (c.window == window) return &c;
    return nullptr;
  }
};

// Call only once windowsTrusted holds, as the connection is used here without a null check.
std::shared_ptr<const X11Accessibility::Snapshot> X11Accessibility::current() const {
  // Held during the query as well, so readers arriving together wait for one refresh instead of
  // each making their own.
  std::lock_guard lock(mutex);
  const auto now = std::chrono::steady_clock::now();
  if (!snapshot || now - snapshot->taken > snapshotLife) {
    auto fresh = std::make_shared<Snapshot>();
    fresh->frontToBack = windows()->describe(windows()->frontToBack());
    // Stamped after the query, so a slow answer does not use up its own 200 ms.
    fresh->taken = std::chrono::steady_clock::now();
    snapshot = fresh;
  }
  return snapshot;
}

X11Windows* X11Accessibility::windows() const {
  // An attempt that yields null is final: later calls see the same null and do not try again.
  std::call_once(opened, [this] { connection = X11Windows::open(displayName); });
  return connection.get();
}

X11Accessibility::X11Accessibility(const QByteArray& name, std::function<bool()> t)
    : displayName(name), trust(t ? std::move(t) : [] { return AccessibilityTrust::trusted(); }) {
  // At a device pixel ratio of 2 one pixel is 0.5 points.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    AtspiReader::shared().pointsPerPixel = 1 / screen->devicePixelRatio();
}

// A job may use this object until it ends.
X11Accessibility::~X11Accessibility() {
  AtspiReader::shared().stop();
}

bool X11Accessibility::isProcessTrusted() const {
  // The display is tested first, so without one the trust check is not run.
  return windowsTrusted() && trust();
}

bool X11Accessibility::windowsTrusted() const {
  return windows() && windows()->alive();
}

std::optional<AXElement> X11Accessibility::elementAtPosition(qint64 pid, QPointF point) const {
  return AtspiReader::shared().elementAtPosition(pid, point);
}

std::optional<AXValue> X11Accessibility::parameterizedAttribute(const AXElement& element, const QString& name,
                                                                const AXValue& parameter) const {
  if (!element.node) return std::nullopt;
  return AtspiReader::shared().parameterized(element, name, parameter);
}

void X11Accessibility::perform(std::function<void()> job, AXReadLimits limits) {
  AtspiReader::shared().perform(std::move(job), std::move(limits));
}

QList<std::optional<AXValue>> X11Accessibility::attributes(const AXElement& element, const QStringList& names) const {
  if (element.node) return AtspiReader::shared().attributes(element, names);
  return Accessibility::attributes(element, names);
}

std::optional<AXValue> X11Accessibility::attribute(const AXElement& element, const QString& name) const {
  if (element.node) return AtspiReader::shared().attribute(element, name);
  // These two come from AT-SPI even for an application element, so they need the full trust check
  // and not just a display.
  if (element.window == 0 && (name == u"AXFocusedWindow" || name == u"AXChildren")) {
    if (!isProcessTrusted()) return std::nullopt;
    return AtspiReader::shared().attribute(element, name);
  }
  if (!windowsTrusted()) return std::nullopt;
  if (element.window == 0) {
    if (name != u"AXWindows" || element.pid <= 0) return std::nullopt;
    QList<AXElement> list;
    for (const X11Windows::Client& c : current()->frontToBack)
      if (c.pid == element.pid) list << AXElement{element.pid, c.window, Seconds(0)};
    // An application with no listed windows gives an empty list, which differs from the "no
    // answer" of an unsupported name or a bad pid.
    return list;
  }
  const std::shared_ptr<const Snapshot> shared = current();
  std::optional<X11Windows::Client> client;
  // A window missing from the snapshot, such as one opened within the last 200 ms, is asked for
  // directly.
  if (const X11Windows::Client* known = shared->find(element.window))
    client = *known;
  else
    client = windows()->client(quint32(element.window));
  if (!client) return std::nullopt;
  if (name == u"AXTitle") return client->title;
  if (name == u"AXMinimized") return client->hidden;
  return std::nullopt;
}

bool X11Accessibility::setAttribute(const AXElement& element, const QString& name, const AXValue& value) {
  if (!windowsTrusted() || element.window == 0 || name != u"AXMinimized") return false;
  const bool* minimized = std::get_if<bool>(&value);
  if (!minimized) return false;
  // Looked up afresh, because a snapshot could still hold the state from before a recent change.
  const std::optional<X11Windows::Client> client = windows()->client(quint32(element.window));
  if (!client) return false;
  // Already in the wanted state: success, with no request sent.
  if (client->hidden == *minimized) return true;
  return *minimized ? windows()->requestMinimize(quint32(element.window))
                    : windows()->requestActivation(quint32(element.window));
}

bool X11Accessibility::performAction(const AXElement& element, const QString& action) {
  if (!windowsTrusted() || element.window == 0 || action != u"AXRaise") return false;
  // A window that can no longer be found fails here, before any request goes out.
  if (!windows()->client(quint32(element.window))) return false;
  return windows()->requestActivation(quint32(element.window));
}

std::unique_ptr<Accessibility> Accessibility::createSystem() {
  return std::make_unique<X11Accessibility>();
}
