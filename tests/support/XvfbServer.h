#pragma once
// An Xvfb of our own on a display number nobody uses, for tests that need a real X server.
// It dies with the test process at the latest.

#include <QByteArray>
#include <QProcess>
#include <QSize>
#include <QString>

class XvfbServer {
public:
  ~XvfbServer() { stop(); }
  static bool installed();
  // A valid `second` adds a second X screen (":N.1"), with coordinates of its own.
  bool start(QSize screen = {640, 480}, QSize second = {});
  // Politely first: a killed Xvfb leaves its lock and socket behind.
  void stop();

  QByteArray name;  // ":N" once started

private:
  static bool displayFree(int number, const QString& socket);
  QProcess process;
};
