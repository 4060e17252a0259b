// The yardstick for the app's start-up and idle cost: the least Qt Widgets program that sits in
// the tray, an icon with a one-entry menu. With VELTRAX_STARTUP_MARK set it prints the first turn
// of its event loop as the app does.
#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <cstdio>
#include <ctime>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  QPixmap glyph(22, 22);
  glyph.fill(Qt::black);
  QSystemTrayIcon tray{QIcon(glyph)};
  QMenu menu;
  menu.addAction(QStringLiteral("Quit"), &app, &QApplication::quit);
  tray.setContextMenu(&menu);
  tray.show();
  if (qEnvironmentVariableIsSet("VELTRAX_STARTUP_MARK"))
    QMetaObject::invokeMethod(
        &app,
        [] {
          timespec now{};
          clock_gettime(CLOCK_REALTIME, &now);
          std::fprintf(stderr, "event-loop %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
        },
        Qt::QueuedConnection);
  return app.exec();
}
