/*
 * Keeps a small pill over the front browser window in step with the page read there. tick() checks
 * the conditions and starts a read through check(), and finish() shows, keeps or hides the pill on
 * the answer. A click does not open anything directly: it starts another read, and `open` runs
 * only if that gives the same page. check(), scroll() and stop() raise `generation` and set the
 * old read's cancel flag, so late answers have no effect.
 */
#include "xpage/XContractPanel.h"

#include "model/ProfileEdge.h"
#include "platform/Accessibility.h"
#include "platform/Background.h"
#include "platform/Process.h"
#include "platform/ScreenSpace.h"
#include "platform/SecureInput.h"

#include <QCoreApplication>

#include <cmath>

namespace {

constexpr double afterPage = 1.0;
constexpr double afterNothing = 1.6;
constexpr double untrustedRetry = 2.0;
constexpr double afterScroll = 0.25;

double area(const QRectF& a, const QRectF& b) {
  const QRectF i = a.intersected(b);
  return i.isValid() ? i.width() * i.height() : 0;
}

}  // namespace

XContractPanel::XContractPanel() = default;
// Tells a read still under way that it is cancelled; its answer is kept off this object by the
// expired `life`.
XContractPanel::~XContractPanel() {
  if (task) task->store(true);
}

void XContractPanel::configure(Services services) {
  s = std::move(services);
}

std::function<void(XContractPanel::Read, std::function<void(XContractPanel::Result)>)> XContractPanel::readOn(
    Accessibility& ax, Clock& clock) {
  // The read runs as a job of `ax`, and its result is brought back through the application object
  // before `done` sees it. Both references are kept, so `ax` and `clock` must outlive the returned
  // function.
  return [&ax, &clock](Read r, std::function<void(Result)> done) {
    XContracts::Reading reading{&clock, r.front, r.cancelled, {}};
    const AXReadLimits limits = XContracts::limits(reading);
    ax.perform(
        [&ax, pid = r.pid, reading, back = Background::returnTo(QCoreApplication::instance()), done = std::move(done)] {
          Result page = XContracts::read(ax, pid, reading);
          back([done, page] { done(page); });
        },
        limits);
  };
}

double XContractPanel::uptime() const {
  return s.clock ? s.clock->uptime().count() : 0;
}
bool XContractPanel::secure() const {
  return s.secureInput ? s.secureInput() : secureEventInput();
}

std::optional<RunningApplication> XContractPanel::watched() const {
  const std::optional<RunningApplication> front = s.workspace ? s.workspace->frontmostApplication() : std::nullopt;
  if (!front) return std::nullopt;
  const QString bundle = ProfileEdge::bundleIdentifier(*front);
  if (bundle.isEmpty() || (!ProfileEdge::chromium().contains(bundle) && bundle != u"com.apple.Safari"))
    return std::nullopt;
  return front;
}

XContractPill* XContractPanel::pill() const {
  if (!window) return nullptr;
  auto* host = window->findChild<XContractHost*>();
  return host ? host->pill : nullptr;
}

void XContractPanel::tick(bool enabled, bool l) {
  if (!enabled || process::testing || secure() || !s.clock) return stop();
  const std::optional<RunningApplication> app = watched();
  // Published before the test below, so a running read can notice the change of application.
  front->store(app ? app->pid : 0);
  if (!app) return stop();
  const qint64 pid = app->pid;
  // Another process or side starts afresh. stop() resets `source`, so the new values are set after
  // it.
  if (source != pid || left != l) {
    stop();
    left = l;
    source = pid;
  }
  // One read at a time, none while a mouse button is held, and none before `next`.
  if (waitingForClick || task || (s.input && s.input->pressedMouseButtons() != Qt::NoButton) || uptime() < next) return;
  if (!s.trusted || !s.trusted()) {
    hide();
    next = uptime() + untrustedRetry;
    return;
  }
  check(pid, std::nullopt);
}

void XContractPanel::check(qint64 pid, std::optional<XContracts::Page> expected) {
  const qint64 g = ++generation;
  // The older read is cancelled before its flag is replaced; afterwards nothing here could reach
  // it.
  if (task) task->store(true);
  waitingForClick = expected.has_value();
  task = std::make_shared<std::atomic<bool>>(false);
  if (!s.read) {
    task.reset();
    waitingForClick = false;
    return;
  }
  Read r{pid, task, front, expected.has_value()};
  // `task` and `generation` are already set, so an answer given at once is accepted too. `alive`
  // is tested before `this` is used.
  s.read(r, [this, alive = std::weak_ptr<int>(life), g, pid, expected](Result page) {
    if (!alive.expired()) finish(g, pid, expected, page);
  });
}

void XContractPanel::finish(qint64 g, qint64 pid, const std::optional<XContracts::Page>& expected, const Result& page) {
  if (!task || task->load() || generation != g) return;
  task.reset();
  waitingForClick = false;
  // A read that ends at 100 s allows the next at 101 s if it found a page, at 101.6 s if not.
  next = uptime() + (page ? afterPage : afterNothing);
  const std::optional<RunningApplication> app = s.workspace ? s.workspace->frontmostApplication() : std::nullopt;
  // The conditions are tested again because focus, trust or secure input may have changed during
  // the read.
  if (source != pid || !app || app->pid != pid || secure() || !s.trusted || !s.trusted() || !page || !page->action()) {
    hide();
    dismissed.reset();
    return;
  }
  // Holds only for a read started by a click, as `page` is set here. If the page changed since the
  // click, nothing opens and the new page is shown below.
  if (expected == page) {
    hide();
    if (open) open(*page->action());
    return;
  }
  // Compared by items alone, so a dismissed pill stays away when only other parts of the page
  // change.
  if (dismissed == page->items) {
    hide();
    return;
  }
  dismissed.reset();
  if (shown != page) display(*page, pid);
}

void XContractPanel::display(const XContracts::Page& page, qint64 pid) {
  hide();
  if (!s.windowing || s.windowing->screens().isEmpty()) return;
  const QList<ScreenFrames>& screens = s.windowing->screens();
  const double primary = screens.first().frame.height();
  const QRectF rect = ScreenSpace::flip(page.viewport, primary);
  const ScreenFrames* best = &screens.first();
  // Below any overlap, so the first screen is taken even at 0; anchor() then finds no place.
  double most = -1;
  for (const ScreenFrames& f : screens) {
    const double overlap = area(ScreenSpace::flip(QRectF(f.visibleFrame), primary), rect);
    if (overlap > most) {
      most = overlap;
      best = &f;
    }
  }
  const QRectF inside = ScreenSpace::flip(QRectF(best->visibleFrame), primary);
  auto* pillView = new XContractPill(
      page.items,
      [this, page, pid, alive = std::weak_ptr<int>(life)] {
        if (alive.expired()) return;
        // A click counts only while its own page is still shown and no earlier click is being
        // checked.
        if (shown == page && !waitingForClick && source == pid) check(pid, page);
      },
      [this, page, alive = std::weak_ptr<int>(life)] {
        if (alive.expired()) return;
        scroll();
        dismissed = page.items;
      });
  auto* host = new XContractHost(pillView, s.windowing->compositing());
  const QSize size = host->fittingSize();
  const std::optional<QRectF> frame = anchor(rect, inside, QSizeF(size), left);
  if (!frame) {
    // The host has no parent yet, so nothing else would delete it.
    delete host;
    return;
  }
  auto w = std::make_unique<XContractWindow>(LensWindow::Kind::automatic);
  host->setParent(w.get());
  host->move(0, 0);
  w->setGeometry(ScreenSpace::flip(*frame, primary).toRect());
  // Shown as the lens shows its card: outside the window manager, nothing to activate.
  w->show();
  w->raise();
  window = std::move(w);
  shown = page;
}

void XContractPanel::hide() {
  if (window) {
    window->hide();
    // A click may still be on its way out of this very window.
    window.release()->deleteLater();
  }
  shown.reset();
}

// Unlike stop(), this keeps `source` and `dismissed`. The wait is only ever lengthened: with
// `next` at 101, a scroll at 100.9 moves it to 101.15 and one at 100 leaves it.
void XContractPanel::scroll() {
  if (!source) return;
  ++generation;
  if (task) task->store(true);
  task.reset();
  waitingForClick = false;
  hide();
  next = std::max(next, uptime() + afterScroll);
}

void XContractPanel::stop() {
  if (!source && !task && !window) return;
  ++generation;
  if (task) task->store(true);
  task.reset();
  waitingForClick = false;
  hide();
  dismissed.reset();
  source.reset();
  // The next tick that is allowed may read at once.
  next = 0;
}

// Places the pill within the visible part of the page, or nowhere if it does not fit inside the
// margins. For a part of 1000 × 800 at the origin and a pill of 200 × 40, the inner area is 972 ×
// 776 at (14, 12), so y is 88 and x is 14 on the left or 786 on the right.
std::optional<QRectF> XContractPanel::anchor(const QRectF& rect, const QRectF& inside, QSizeF size, bool left) {
  const QRectF meet = rect.intersected(inside);
  if (meet.isNull() || !meet.isValid()) return std::nullopt;
  const QRectF area = meet.adjusted(14, 12, -14, -12);
  if (!area.isValid() || area.width() < size.width() || area.height() < size.height()) return std::nullopt;
  const double x = left ? area.left() : area.right() - size.width();
  const double y = std::min(area.bottom() - size.height(), area.top() + std::min(76.0, 0.15 * area.height()));
  return QRectF(std::round(x), std::round(y), size.width(), size.height());
}
