#pragma once
// One window mirror, from the picker to the end of its capture. The picker is the desktop's
// crosshair (the hover picker is stopped first: they share the pointer grab); the chosen window
// must be another application's, at least 48 × 48 points. Its stream runs at the window's own
// pixel size, at most 1920 × 1200, and `selected` runs at the first frame shown, once; `ended`
// runs once when the mirror ends, with `error` when it failed. A stopped feed is not used again.

#include "platform/Clock.h"
#include "platform/Observable.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>

class ScreenCapture;
class WindowCapture;
class WindowStream;

struct MirrorParts {
  ScreenCapture* picker = nullptr;
  WindowCapture* capture = nullptr;
  Clock* clock = nullptr;
  qint64 ownPID = 0;
  std::function<void()> stopHoverPicker;
};

class WindowFeed final : public ObservableObject {
  Q_OBJECT
public:
  explicit WindowFeed(MirrorParts parts);
  ~WindowFeed() override;

  bool pickerActive = false;
  bool pending = false;
  QSize extent{16, 9};
  Published<bool> ready{this, false};
  Published<std::optional<QRectF>> selection{this, std::nullopt};  // the drag, in the preview's points
  Published<std::optional<QRectF>> region{this, std::nullopt};     // the crop, fractions of the picture
  std::function<void()> selected;
  std::function<void(bool error)> ended;

  // The last frame shown; null before the first.
  const QImage& picture() const { return latest; }

  void choose();
  // Starts capturing the window the user picked.
  void start(quint64 window);
  void stop();
  // The stream's pixel size for a window of `size` points at `scale` pixels a point.
  static QSize outputSize(QSizeF size, double scale);

signals:
  void frameArrived();

private:
  void finish(bool error);
  void picked(std::optional<quint64> window);

  MirrorParts parts;
  std::unique_ptr<WindowStream> stream;
  qint64 generation = 0;  // raised by every stream and stop: a late check of another is void
  QImage latest;
  TimerHandle firstFrame;
};
