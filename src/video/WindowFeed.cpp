/*
 * Takes one window from the pick to a live stream: choose() starts the picker, picked() passes the
 * answer on, and start() checks the window and wires the stream's callbacks. Failures and natural
 * ends go through finish(), which cleans up with stop() and then reports; a stop() from outside
 * reports nothing. Frames, stop notices and the first-frame timer compare the generation they were
 * made with, so late ones do nothing.
 */
#include "video/WindowFeed.h"

#include "platform/ScreenCapture.h"
#include "platform/WindowCapture.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {
constexpr Seconds firstFrameLimit{10};
constexpr double least = 48;  // points
}  // namespace

WindowFeed::WindowFeed(MirrorParts p) : parts(std::move(p)) {}

WindowFeed::~WindowFeed() {
  // Whoever drops a feed stops it first; this only lets go of what is still held.
  firstFrame.cancel();
  if (pickerActive && parts.picker) parts.picker->cancelPick();
}

// The scale is lowered until both limits hold, then each side is rounded down to an even number,
// at least 2. 801 × 601 points at scale 1 give 800 × 600; 3840 × 1000 at scale 2 are held to a
// factor of 0.5 and give 1920 × 500.
QSize WindowFeed::outputSize(QSizeF size, double scale) {
  const double t = std::min({1920 / size.width(), 1200 / size.height(), std::max(1.0, scale)});
  const int w = std::max(2, int(std::floor(size.width() * t / 2)) * 2);
  const int h = std::max(2, int(std::floor(size.height() * t / 2)) * 2);
  return {w, h};
}

void WindowFeed::choose() {
  if (pickerActive || stream) return;
  if (parts.stopHoverPicker) parts.stopHoverPicker();
  pending = true;
  pickerActive = true;
  QPointer<WindowFeed> weak(this);
  if (!parts.picker || !parts.picker->pick([weak](std::optional<quint64> window) {
        // stop() clears `pending`, so an answer that comes after it is ignored.
        if (weak && weak->pending) weak->picked(window);
      })) {
    // Another program holds the pointer, or there is no display: the picker cannot start.
    pickerActive = false;
    finish(true);
  }
}

void WindowFeed::picked(std::optional<quint64> window) {
  // No window means the pick was cancelled, which is an end without error.
  if (!window) return finish(false);
  pending = false;
  start(*window);
}

void WindowFeed::start(quint64 window) {
  if (stream || !parts.capture || !parts.picker) return finish(true);
  const std::optional<QSize> pixels = parts.capture->windowSize(window);
  const double scale = parts.capture->scale() > 0 ? parts.capture->scale() : 1;
  if (!pixels) return finish(true);
  // The least size is judged in points: 96 pixels at scale 2 are 48 points and just pass.
  const QSizeF points(pixels->width() / scale, pixels->height() / scale);
  if (points.width() < least || points.height() < least) return finish(true);
  // A window of this app: mirroring the player into itself shows nothing of use.
  if (const std::optional<qint64> pid = parts.picker->windowPID(window); pid && *pid == parts.ownPID)
    return finish(true);
  extent = outputSize(points, scale);
  stream = parts.capture->start(window, extent);
  if (!stream) return finish(true);
  const qint64 current = ++generation;
  QPointer<WindowFeed> weak(this);
  stream->frame = [weak, current](const QImage& image) {
    if (!weak || weak->generation != current) return;
    weak->latest = image;
    emit weak->frameArrived();
    if (weak->ready.get()) return;
    // Set before `selected` runs, so later frames stop at the test above.
    weak->ready = true;
    if (weak->selected) weak->selected();
  };
  stream->stopped = [weak, current] {
    if (!weak || weak->generation != current) return;
    // A mirror that never showed a frame has failed; one that was live has simply ended.
    weak->finish(!weak->ready.get());
  };
  if (parts.clock)
    firstFrame = parts.clock->after(firstFrameLimit, [weak, current] {
      if (weak && weak->generation == current && weak->stream && !weak->ready.get()) weak->finish(true);
    });
}

void WindowFeed::finish(bool error) {
  // stop() clears `ended`, so it is copied first. It is called last, when the feed is already
  // clean and its owner may drop it.
  auto done = ended;
  stop();
  if (done) done(error);
}

void WindowFeed::stop() {
  selected = nullptr;
  ended = nullptr;
  pending = false;
  if (pickerActive) {
    pickerActive = false;
    if (parts.picker && parts.picker->picking()) parts.picker->cancelPick();
  }
  ++generation;
  firstFrame.cancel();
  if (std::unique_ptr<WindowStream> gone = std::move(stream)) {
    // Cleared before the stream is destroyed at the end of this block, so its going away cannot
    // call back.
    gone->frame = nullptr;
    gone->stopped = nullptr;
  }
  latest = QImage();
  if (ready.get()) ready = false;
  if (region.get()) region = std::nullopt;
}
