#pragma once
// The posts of one X profile that the front browser window shows on screen, read through
// accessibility: only inside the web area of that profile's page, only articles that lie at least
// partly in it, and only those whose post links all name one and the same post of that profile.
// Bounded by 1.8 s, 850 visits, 12 posts and a depth for each walk; it never fails, it gives
// fewer posts. The texts stay inside the call.

#include "model/VisibleProfile.h"
#include "platform/Accessibility.h"
#include "platform/Clock.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

namespace VisibleProfile {

inline constexpr int visits = 850;
inline constexpr int mostPosts = 12;
inline constexpr Seconds budget{1.8};

// What a read checks besides the tree, all safe off the main thread.
struct Reading {
  const Clock* clock = nullptr;
  // The frontmost application's process as the main thread last published it; 0 for none.
  std::shared_ptr<const std::atomic<qint64>> front;
  std::shared_ptr<std::atomic<double>> deadline = std::make_shared<std::atomic<double>>(1e300);
};

// Blocking; only inside a job of `ax.perform` given `limits(reading)`.
QList<Item> read(const Accessibility& ax, qint64 pid, const QString& handle, const Reading& reading);
AXReadLimits limits(const Reading& reading);

// One post of `handle` from an article's links and its text, or none; `now` bounds its time.
std::optional<Item> article(const QStringList& links, const QString& text, const QString& handle, Date now);

}  // namespace VisibleProfile
