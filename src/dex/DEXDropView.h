#pragma once
// The drag destination inside the edge's panel: it takes drags of links, text and rich text
// (never files), highlights its tab while an acceptable drag is over it, and reads the dropped
// data as one input.

#include "model/DEXInput.h"
#include "model/PasteboardContents.h"

#include <QWidget>

#include <functional>
#include <optional>

class QMimeData;

class DEXDropView final : public QWidget {
public:
  static constexpr int width = 108, height = 166;

  explicit DEXDropView(bool left, QWidget* parent = nullptr);

  const bool left;
  std::function<void(std::optional<DEXInput>)> finish;
  bool hot() const { return lit; }

  // Copy when offered, else link, else nothing.
  static Qt::DropAction operation(Qt::DropActions offered);
  void highlight(bool on);
  // Reads the drop; false when it holds no input.
  bool accept(const PasteboardContents& board);
  // Whether a drag offers what the view takes: not a file, and a link, text or rich text.
  static bool acceptable(const QMimeData& data);

  // What a drag's data offers, in pasteboard terms.
  static PasteboardContents pasteboard(const QMimeData& data);

protected:
  void paintEvent(QPaintEvent*) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  bool lit = false;
};
