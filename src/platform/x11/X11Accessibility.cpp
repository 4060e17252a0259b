#include "platform/x11/X11Accessibility.h"

#include "platform/x11/X11Windows.h"

X11Accessibility::X11Accessibility(const QByteArray& displayName) : windows(X11Windows::open(displayName)) {}

X11Accessibility::~X11Accessibility() = default;

bool X11Accessibility::isProcessTrusted() const { return windows && windows->alive(); }

std::optional<AXValue> X11Accessibility::attribute(const AXElement& element, const QString& name) const {
  if (!isProcessTrusted()) return std::nullopt;
  if (element.window == 0) {
    if (name != u"AXWindows" || element.pid <= 0) return std::nullopt;
    const std::vector<quint32> stack = windows->frontToBack();
    const std::vector<qint64> owners = windows->pids(stack);
    QList<AXElement> list;
    for (size_t i = 0; i < stack.size(); ++i)
      if (owners[i] == element.pid) list << AXElement{element.pid, stack[i], Seconds(0)};
    return list;
  }
  const std::optional<X11Windows::Client> client = windows->client(quint32(element.window));
  if (!client) return std::nullopt;
  if (name == u"AXTitle") return client->title;
  if (name == u"AXMinimized") return client->hidden;
  return std::nullopt;
}

bool X11Accessibility::setAttribute(const AXElement& element, const QString& name, const AXValue& value) {
  if (!isProcessTrusted() || element.window == 0 || name != u"AXMinimized") return false;
  const bool* minimized = std::get_if<bool>(&value);
  if (!minimized) return false;
  const std::optional<X11Windows::Client> client = windows->client(quint32(element.window));
  if (!client) return false;
  if (client->hidden == *minimized) return true;
  return *minimized ? windows->requestMinimize(quint32(element.window))
                    : windows->requestActivation(quint32(element.window));
}

bool X11Accessibility::performAction(const AXElement& element, const QString& action) {
  if (!isProcessTrusted() || element.window == 0 || action != u"AXRaise") return false;
  if (!windows->client(quint32(element.window))) return false;
  return windows->requestActivation(quint32(element.window));
}

std::unique_ptr<Accessibility> Accessibility::createSystem() { return std::make_unique<X11Accessibility>(); }
