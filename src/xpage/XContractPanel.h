#pragma once
// The contract pill's controller: while "Detect addresses on X" is on and a watched browser is in
// front, it reads the visible posts about once a second and shows one pill at a lower corner of
// the page when they name contracts; a click reads once more and, when the page still shows the
// same contracts, hands them to `open`. Scrolling hides the pill until scrolling pauses; its cross
// hides it until the contracts on screen change.
//
// Everything runs on the main thread but the read itself, which `Services::read` runs elsewhere.
// A result counts only while `generation` still has the value its read started with. Time is the
// clock's uptime.

#include "model/DEXInput.h"
#include "platform/Clock.h"
#include "platform/InputMonitor.h"
#include "platform/Windowing.h"
#include "platform/Workspace.h"
#include "xpage/XContractPill.h"
#include "xpage/XContracts.h"

#include <QRectF>
#include <QSizeF>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class Accessibility;

class XContractPanel {
public:
  using Result = std::optional<XContracts::Page>;
  struct Read {
    qint64 pid = 0;
    std::shared_ptr<std::atomic<bool>> cancelled;
    std::shared_ptr<const std::atomic<qint64>> front;
    // A confirming read, started by the user. The reader's one thread takes reads in turn, so
    // it gives them no other order.
    bool click = false;
  };
  struct Services {
    Workspace* workspace = nullptr;
    InputMonitor* input = nullptr;
    Windowing* windowing = nullptr;
    Clock* clock = nullptr;
    std::function<bool()> trusted;
    std::function<bool()> secureInput;  // none: the system's (never on under X11)
    // Reads the page of a process away from the main thread; `done` runs on the main thread,
    // also after a cancellation.
    std::function<void(Read read, std::function<void(Result)> done)> read;
  };
  // The reads of the system: XContracts::read on the accessibility reader's thread.
  static std::function<void(Read, std::function<void(Result)>)> readOn(Accessibility& ax, Clock& clock);

  XContractPanel();
  ~XContractPanel();
  void configure(Services services);

  std::function<void(DEXInput)> open;

  void tick(bool enabled, bool left);
  // A watched browser is in front, so its posts are read again about once a second. Otherwise
  // the ticks have nothing to do until another application comes to the front.
  bool watching() const { return source.has_value() || task != nullptr; }
  void scroll();
  void stop();

  // The pill's frame for `rect` inside `inside` (both y up, from the primary screen's bottom-left
  // corner); none when there is no room.
  static std::optional<QRectF> anchor(const QRectF& rect, const QRectF& inside, QSizeF size, bool left);

  // State, read by tests.
  std::unique_ptr<XContractWindow> window;
  std::optional<XContracts::Page> shown;
  std::optional<QList<DEXInput::Mention>> dismissed;
  std::optional<qint64> source;
  double next = 0;
  qint64 generation = 0;
  std::shared_ptr<std::atomic<bool>> task;  // the running read's cancel flag
  bool waitingForClick = false;
  bool left = false;
  XContractPill* pill() const;

private:
  void hide();
  void check(qint64 pid, std::optional<XContracts::Page> expected);
  void finish(qint64 g, qint64 pid, const std::optional<XContracts::Page>& expected, const Result& page);
  void display(const XContracts::Page& page, qint64 pid);
  double uptime() const;
  bool secure() const;
  std::optional<RunningApplication> watched() const;

  Services s;
  // The frontmost process as this thread last saw it, for the read's own checks.
  std::shared_ptr<std::atomic<qint64>> front = std::make_shared<std::atomic<qint64>>(0);
  // Held only here: the pill's actions and the reads' results find it gone with the controller.
  std::shared_ptr<int> life = std::make_shared<int>(0);
};
