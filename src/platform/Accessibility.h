#pragma once
// The accessibility tree as the Switch list reads it: an application element stands for a process,
// its "AXWindows" are its top-level windows, and a window answers "AXTitle" and "AXMinimized" and
// takes "AXRaise". Attributes may be read from any thread; changes and actions run on the main one.

#include "platform/Clock.h"

#include <QList>
#include <QString>

#include <memory>

#include <optional>
#include <variant>

struct AXElement {
  qint64 pid = 0;
  quint64 window = 0;  // 0 for the application element
  // How long a read may wait for the element's owner to answer; 0 keeps the default.
  Seconds messagingTimeout{0};

  bool operator==(const AXElement& other) const { return pid == other.pid && window == other.window; }
};

using AXValue = std::variant<bool, QString, QList<AXElement>>;

class Accessibility {
public:
  virtual ~Accessibility() = default;

  // Whether this process may read other applications' elements now; never prompts.
  virtual bool isProcessTrusted() const = 0;
  // The value, or none when the read does not succeed (no such attribute, element gone, time-out).
  virtual std::optional<AXValue> attribute(const AXElement& element, const QString& name) const = 0;
  // False when the change could not be requested.
  virtual bool setAttribute(const AXElement& element, const QString& name, const AXValue& value) = 0;
  virtual bool performAction(const AXElement& element, const QString& action) = 0;

  static AXElement application(qint64 pid) { return AXElement{pid, 0, Seconds(0)}; }

  // The desktop's own: X11 where there is a display.
  static std::unique_ptr<Accessibility> createSystem();
};
