#pragma once
// The drop target at a side edge of the screen. While the primary button is held and the
// pointer has moved, a small tab comes up at the chosen edge when the pointer is within reach;
// a link or text dropped on it is read as one input and handed to `receive`. `track` runs 25
// times a second on the main thread.

#include "model/DEXInput.h"
#include "platform/Clock.h"
#include "platform/InputMonitor.h"
#include "platform/Workspace.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class DEXDropView;

class DEXDropEdge {
public:
  // What a tick reads. The app passes the desktop's; tests pass doubles.
  struct Environment {
    InputMonitor& input;
    Workspace& workspace;
    Clock& clock;
    qint64 ownPID = 0;
    // The screens' frames in global logical coordinates, in the system's order.
    std::function<QList<QRect>()> screens;
    // Whether an app (its desktop-file id) may be dropped onto.
    std::function<bool(const QString&)> permitted;
    // Builds the panel around its view, not yet shown; the default is the real floating window.
    std::function<std::unique_ptr<QWidget>(DEXDropView* view, QRect frame)> makePanel;
    // Whether a compositor blends the panel's see-through parts; without one the panel takes its
    // tab's outline as its shape. None: one does.
    std::function<bool()> compositing;
  };

  explicit DEXDropEdge(Environment environment);
  ~DEXDropEdge();
  DEXDropEdge(const DEXDropEdge&) = delete;
  DEXDropEdge& operator=(const DEXDropEdge&) = delete;

  void track(bool enabled, bool left);
  // What the last tick asked: whether drags are followed at all.
  bool tracking = false;
  // True while the panel exists; the app pauses its own edge features meanwhile.
  bool active = false;
  std::function<void(std::optional<DEXInput>)> receive;

  // The panel's frame for a pointer on a screen and a side, or none out of reach.
  static std::optional<QRect> target(QPoint point, QRect frame, bool left);
  void dismiss();
  void reset();

  QWidget* panel() const { return shown.get(); }
  DEXDropView* view() const;

private:
  void dropped(std::optional<DEXInput> input);

  Environment env;
  std::unique_ptr<QWidget> shown;
  std::optional<QPoint> first;
  std::optional<Date> release;
  bool lastSide = false;
  bool handled = false;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
