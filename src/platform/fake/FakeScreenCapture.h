/*
 * Answers capture and window queries from tables the test fills, and records what was asked.
 * Picking is the one step that waits: `pick` stores its callback, and `answer` or `cancelPick`
 * ends the wait. The stored callback is itself the picking state, so there is no separate flag to
 * keep in step.
 */
#pragma once
// A scripted screen: images by rectangle or window, window frames and pids, and a picker the test
// answers.

#include "platform/ScreenCapture.h"

#include <QHash>
#include <QList>

class FakeScreenCapture final : public ScreenCapture {
public:
  bool preflight() const override { return granted; }
  // Leaves `granted` alone: `preflight` changes its answer only when the test sets that field.
  bool request() override {
    ++requests;
    return grantOnRequest;
  }
  QImage captureScreen(const QRect& rect) override {
    captured << rect;
    // A part of `rect` outside the image still counts towards the size of the copy, filled with
    // zero pixels.
    return screen.isNull() ? QImage() : screen.copy(rect);
  }
  QImage captureWindow(quint64 window) override {
    ++windowCaptures;
    return windowImages.value(window);
  }
  std::optional<QRect> windowFrame(quint64 window) const override {
    const auto it = frames.constFind(window);
    return it == frames.cend() ? std::nullopt : std::optional(*it);
  }
  std::optional<quint64> windowAt(QPoint) const override { return topmost; }
  std::optional<qint64> windowPID(quint64 window) const override {
    const auto it = pids.constFind(window);
    return it == pids.cend() ? std::nullopt : std::optional(*it);
  }
  bool pick(std::function<void(std::optional<quint64>)> done) override {
    // One pick at a time: a second is refused and the first keeps its callback.
    if (grabHeld || onPicked) return false;
    onPicked = std::move(done);
    return true;
  }
  bool picking() const override { return bool(onPicked); }
  // Drops the callback without calling it, unlike `answer` with no window.
  void cancelPick() override { onPicked = nullptr; }
  // The user's click (a window) or cancel (none).
  void answer(std::optional<quint64> window) {
    // Emptied before the call, so the callback may start a new pick.
    if (auto done = std::exchange(onPicked, nullptr)) done(window);
  }

  bool granted = true;
  bool grantOnRequest = false;
  int requests = 0;
  QImage screen;  // root pixels
  QList<QRect> captured;
  QHash<quint64, QImage> windowImages;
  int windowCaptures = 0;
  QHash<quint64, QRect> frames;
  QHash<quint64, qint64> pids;
  std::optional<quint64> topmost;
  bool grabHeld = false;
  std::function<void(std::optional<quint64>)> onPicked;
};
