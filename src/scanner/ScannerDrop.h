#pragma once
// The scanner's drop box: the target that takes drags by the drop rule and reads a drop into one
// input, and the box that draws itself idle or highlighted with the target laid over it. The
// target knows nothing of the scanner: it reports an acceptable drag's coming and going and hands
// every accepted drop on, also one that yields nothing.

#include "model/DEXInput.h"

#include <QWidget>

#include <functional>
#include <optional>

class ScannerDropTarget final : public QWidget {
  Q_OBJECT
public:
  explicit ScannerDropTarget(QWidget* parent = nullptr);

  // True when an acceptable drag enters; false when it leaves, when one that is refused enters,
  // and at the start of a drop.
  std::function<void(bool)> changed = [](bool) {};
  // Once per accepted drop, with what the data yielded.
  std::function<void(std::optional<DEXInput>)> receive = [](std::optional<DEXInput>) {};

protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

// The box: a symbol, a title and a note, filled and bordered by `active`, which only repaints it.
class ScannerDropBox final : public QWidget {
  Q_OBJECT
public:
  explicit ScannerDropBox(QWidget* parent = nullptr);
  ScannerDropTarget* target() const { return area; }
  void setActive(bool on);
  bool active() const { return lit; }

  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

private:
  ScannerDropTarget* area;
  bool lit = false;
};
