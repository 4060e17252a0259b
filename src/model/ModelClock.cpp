// The model clock: the focus timer and active time by app; and the chain head check.
#include "model/DayKey.h"
#include "model/Model.h"
#include "platform/ChainHead.h"
#include "platform/HttpClient.h"
#include "platform/IdleTime.h"
#include "platform/Translation.h"
#include "platform/Workspace.h"

#include <QPointer>

#include <cmath>

namespace {
constexpr qint64 focusLength = 1500;
constexpr double idleLimit = 120;
// In seconds. A tick arriving 3 s after the last one adds no active time, while one after 2 s adds
// a single count.
constexpr double longestTickGap = 2.5;
}  // namespace

void Model::tick() {
  const Date t = clock.now();
  // `finish` is cleared before `remaining` is set to 0, so `seconds()` then reads the stored 0,
  // which the next `runTimer` takes as a cue for a full session.
  if (finish.get() && t >= *finish.get()) {
    finish = std::nullopt;
    remaining = 0;
    info(::tr(QStringLiteral("Focus complete")));
  }

  auto userActive = [this] {
    if (!desktop.idle) return false;
    // One recent event of any listed kind is enough. Without an idle source the user counts as
    // inactive.
    for (InputEventKind kind : {InputEventKind::keyDown, InputEventKind::mouseMoved, InputEventKind::leftMouseDown,
                                InputEventKind::scrollWheel})
      if (desktop.idle->secondsSinceLastEvent(kind) < idleLimit) return true;
    return false;
  };
  // A gap after sleep is not counted; a clock set back is.
  if (tracking.get() && Seconds(t - lastTick).count() < longestTickGap && userActive() && desktop.workspace) {
    const std::optional<RunningApplication> front = desktop.workspace->frontmostApplication();
    if (front && front->pid != desktop.ownPID && !front->bundlePath.isEmpty()) {
      auto counts = activity.get();
      counts[front->bundlePath] += 1;
      activity = counts;
      auto days = today.get();
      days[dayKey(t)] += 1;
      today = days;
    }
  }
  // Updated on uncounted ticks as well, so a long gap costs one tick and counting can resume on
  // the next.
  lastTick = t;
}

void Model::runTimer() {
  // Refreshed first because `seconds()` measures from `now`, not from the clock; a stale value
  // would give the wrong remainder on pause.
  now = clock.now();
  if (!finish.get()) {
    if (remaining.get() == 0) remaining = focusLength;
    finish = now.get() + std::chrono::duration_cast<Date::duration>(Seconds(double(remaining.get())));
  } else {
    remaining = seconds();
    finish = std::nullopt;
  }
}

qint64 Model::seconds() const {
  if (!finish.get()) return remaining.get();
  const double left = Seconds(*finish.get() - now.get()).count();
  // Rounded up and never negative: 89.2 s left shows as 90, and pausing then stores 90.
  return std::max<qint64>(0, qint64(std::ceil(left)));
}

void Model::refreshBlock() {
  if (fetching.get()) return;
  fetching = true;
  QPointer<Model> self(this);
  // Captured by reference below, so the client must outlive the request.
  HttpClient& client = http ? *http : HttpClient::shared();
  spawn([self, &client, endpoint = ChainHead::endpoint(store), locale = userLocale()](CancelToken) -> QCoro::Task<> {
    const std::optional<QString> head = co_await ChainHead::fetchHead(client, endpoint, locale);
    // The model may be gone after the wait. Otherwise `fetching` is cleared whether or not a head
    // arrived, so a failed check does not block the next one.
    if (!self) co_return;
    self->fetching = false;
    self->block = head ? *head : ::tr(QStringLiteral("Unavailable"));
  });
}
