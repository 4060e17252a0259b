#pragma once
// A scripted accessibility tree: applications by pid with their windows, and content nodes with
// their attributes and parameterised answers.

#include "platform/Accessibility.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <mutex>

class FakeAccessibility final : public Accessibility {
public:
  struct Window {
    quint64 id = 0;
    std::optional<QString> title;  // none: the title cannot be read
    bool minimized = false;
    bool raises = true;  // whether "AXRaise" succeeds
  };

  // A content node: plain attributes by name, parameterised ones answered by `parameterized`.
  struct Node {
    qint64 pid = 0;
    QHash<QString, AXValue> attributes;
    std::function<std::optional<AXValue>(const QString& name, const AXValue& parameter)> parameterized;
  };
  // An element for a new node of process `pid`; the node stays the test's to script.
  AXElement element(const std::shared_ptr<Node>& node) const { return AXElement{node->pid, 0, Seconds(0), node}; }

  bool isProcessTrusted() const override { return trusted; }
  bool windowsTrusted() const override { return windowTrust; }

  std::optional<AXElement> elementAtPosition(qint64 pid, QPointF point) const override {
    std::lock_guard lock(mutex);
    asked << point;
    if (!hit || hitPID != pid) return std::nullopt;
    return hit;
  }
  std::optional<AXValue> parameterizedAttribute(const AXElement& element, const QString& name,
                                                const AXValue& parameter) const override {
    const auto* node = static_cast<const Node*>(element.node.get());
    if (!node || !node->parameterized) return std::nullopt;
    return node->parameterized(name, parameter);
  }

  std::optional<AXValue> attribute(const AXElement& element, const QString& name) const override {
    if (onRead) onRead(name);
    std::lock_guard lock(mutex);
    ++reads;
    timeouts << element.messagingTimeout;
    if (const auto* node = static_cast<const Node*>(element.node.get())) {
      const auto it = node->attributes.constFind(name);
      if (it == node->attributes.cend()) return std::nullopt;
      return *it;
    }
    if (element.window == 0 && name == u"AXFocusedWindow") {
      if (!focused.contains(element.pid)) return std::nullopt;
      return focused.value(element.pid);
    }
    if (element.window == 0) {
      if (name != u"AXWindows" || !windows.contains(element.pid)) return std::nullopt;
      QList<AXElement> list;
      for (const Window& w : windows[element.pid]) list << AXElement{element.pid, w.id, Seconds(0)};
      return list;
    }
    const Window* w = const_cast<FakeAccessibility*>(this)->find(element);
    if (!w) return std::nullopt;
    if (name == u"AXTitle" && w->title) return *w->title;
    if (name == u"AXMinimized") return w->minimized;
    return std::nullopt;
  }

  bool setAttribute(const AXElement& element, const QString& name, const AXValue& value) override {
    std::lock_guard lock(mutex);
    log << QStringLiteral("set %1 %2").arg(name).arg(element.window);
    Window* w = find(element);
    if (!w || name != u"AXMinimized" || !std::holds_alternative<bool>(value)) return false;
    w->minimized = std::get<bool>(value);
    return true;
  }

  bool performAction(const AXElement& element, const QString& action) override {
    std::lock_guard lock(mutex);
    log << QStringLiteral("%1 %2").arg(action).arg(element.window);
    const Window* w = find(element);
    return w && action == u"AXRaise" && w->raises;
  }

  bool trusted = true;
  bool windowTrust = true;       // the window elements' own check, apart from content's
  std::optional<AXElement> hit;  // what elementAtPosition finds, for process hitPID only
  qint64 hitPID = 0;
  mutable QList<QPointF> asked;          // the points elementAtPosition was asked for
  QHash<qint64, QList<Window>> windows;  // by pid, in "AXWindows" order
  QStringList log;                       // changes and actions, in order
  mutable int reads = 0;
  QHash<qint64, AXElement> focused;  // an application's "AXFocusedWindow", by pid
  mutable QList<Seconds> timeouts;   // the messaging time-out of each element read, in order
  // Called before each attribute read, with its name; it may change the tree.
  std::function<void(const QString& name)> onRead;

private:
  Window* find(const AXElement& element) {
    auto it = windows.find(element.pid);
    if (it == windows.end()) return nullptr;
    for (Window& w : *it)
      if (w.id == element.window) return &w;
    return nullptr;
  }
  mutable std::mutex mutex;
};
