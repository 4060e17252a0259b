#include "app/StatusItem.h"

#include "app/Controller.h"

#include <QPainter>
#include <QSystemTrayIcon>

namespace {
// Two bars at the panel's edges, drawn so that it needs no image file.
QIcon statusIcon() {
  QPixmap pixmap(22, 22);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xE8, 0xE8, 0xE8));
  p.drawRoundedRect(QRectF(3, 3, 6, 16), 2, 2);
  p.drawRoundedRect(QRectF(13, 3, 6, 16), 2, 2);
  return QIcon(pixmap);
}
}  // namespace

StatusItem::StatusItem(std::function<void()> clicked) : icon(new QSystemTrayIcon(statusIcon(), this)) {
  icon->setToolTip(QStringLiteral("Veltrax"));
  QObject::connect(icon, &QSystemTrayIcon::activated, this, [clicked](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Trigger) clicked();
  });
  icon->show();
}

StatusItem::~StatusItem() = default;

void Controller::createStatusItem() {
  QPointer<Controller> weak(this);
  status = std::make_unique<StatusItem>([weak] {
    if (weak) weak->toggle();
  });
}

// The Alt+Space and Alt+Shift+D grabs come with the hot keys.
void Controller::registerHotKeys() {}
