/*
 * Lays a widget out in a dark window at the screen's corner, waits until it is shown and saves
 * what the screen displays there.
 */
#include "support/WindowShot.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>

bool shootInWindow(const std::function<QWidget*(QWidget* window)>& make, const QString& out) {
  QWidget window;
  QPalette dark = window.palette();
  dark.setColor(QPalette::Window, QColor(0x11, 0x11, 0x13));
  window.setPalette(dark);
  window.setAutoFillBackground(true);
  QWidget* content = make(&window);
  QTest::qWait(10);
  content->move(12, 12);
  content->resize(360, content->sizeHint().height());
  // 384 is the content's 360 plus 12 on both sides.
  window.setGeometry(0, 0, 384, content->sizeHint().height() + 24);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window, 5000)) return false;
  QTest::qWait(200);
  // Window id 0 grabs the screen itself, so the rectangle must match the geometry set above.
  const QImage screen =
      QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, window.width(), window.height()).toImage();
  return !screen.isNull() && screen.save(out);
}
