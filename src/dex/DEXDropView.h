#pragma once
// The drag destination inside the edge's panel: it takes drags by the drop rule (links, text and
// rich text, never files; copy or link), highlights its tab while an acceptable drag is over it,
// and reads the dropped data as one input.

#include "model/DEXInput.h"
#include "model/PasteboardContents.h"

#include <QWidget>

#include <functional>
#include <optional>

class DEXDropView final : public QWidget {
public:
  static constexpr int width = 108, height = 166;

  explicit DEXDropView(bool left, QWidget* parent = nullptr);

  const bool left;
  std::function<void(std::optional<DEXInput>)> finish;
  bool hot() const { return lit; }

  void highlight(bool on);
  // Reads the drop; false when it holds no input.
  bool accept(const PasteboardContents& board);

protected:
  void paintEvent(QPaintEvent*) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  bool lit = false;
};
