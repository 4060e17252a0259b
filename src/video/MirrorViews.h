#pragma once
// The mirror in the player: WindowPreview shows the live frames letterboxed on black and takes
// the drag that crops them; WindowTools in the bar says how to zoom, or offers "Full window"
// while a crop shows. Zoom and crop are a paint transform of the frame as it came.

#include <QPointF>
#include <QWidget>

#include <memory>

class ClampedText;
class PlainButton;
class WindowFeed;

class WindowPreview final : public QWidget {
public:
  explicit WindowPreview(std::shared_ptr<WindowFeed> feed, QWidget* parent = nullptr);
  const WindowFeed* feed() const { return held.get(); }

protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

private:
  std::shared_ptr<WindowFeed> held;
  std::optional<QPointF> start;
  bool dragging = false;
};

class WindowTools final : public QWidget {
public:
  explicit WindowTools(std::shared_ptr<WindowFeed> feed, QWidget* parent = nullptr);
  const WindowFeed* feed() const { return held.get(); }
  void refresh();

private:
  std::shared_ptr<WindowFeed> held;
  QWidget* hint;
  PlainButton* full;
};
