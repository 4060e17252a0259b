// The parts more than one page draws.
#include "panel/PageParts.h"
#include "ui/Controls.h"

#include <QFrame>
#include <QPalette>

namespace pages {

QFrame* divider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFixedHeight(1);
  QPalette look = line->palette();
  look.setColor(QPalette::WindowText, chip());
  line->setPalette(look);
  return line;
}

}  // namespace pages
