#pragma once
// Debian's Chromium on a desktop of a test's own: Xvfb, openbox, a session bus with at-spi2-core
// and accessibility forced on for its pages. The X web host ("x.com") is mapped to a TLS nginx on
// 127.0.0.1 whose certificate a throwaway CA, made with openssl here, signed; Chromium trusts that
// leaf by its key's hash. A page set in `pages` is served as given; every other page answers 200
// with its path as its title. Every wait is bounded.

#include "support/ChildProcess.h"
#include "support/Nginx.h"
#include "support/Openbox.h"
#include "support/SessionBus.h"
#include "support/XvfbServer.h"

#include <QHash>
#include <QString>
#include <QTemporaryDir>

#include <optional>

class ChromiumDesktop {
public:
  // The first tool that is not installed; empty when all are.
  static QString missingTool();

  // Starts everything and shows https://x.com + `path`; points this process's DISPLAY and session
  // bus at the desktop. False with `error` set when something did not come up.
  bool start(const QString& path);
  // Opens the page in a new tab of the running browser, which brings it to the front; true once
  // the server has answered it.
  bool openTab(const QString& path);

  // Opens the page in a new window of the running browser, which comes to the front.
  bool openWindow(const QString& path);

  static QString url(const QString& path) { return QStringLiteral("https://x.com") + path; }
  // What the app starts with on this desktop: `home` as its home, holding `settings` as its
  // settings file, and a runtime folder of its own. Empty when the file could not be written.
  static std::optional<QProcessEnvironment> appEnvironment(const QTemporaryDir& home, const QByteArray& settings);
  // Set before `start`: HTML by path ("/home").
  QHash<QString, QByteArray> pages;
  qint64 pid() const { return browser.pid(); }

  QString error;
  XvfbServer server;

private:
  bool makeCertificates();
  // How often the server answered `path`.
  int served(const QString& path) const;
  QStringList arguments(const QString& path, const QStringList& extra = {}) const;
  quint16 port() const { return listening; }

  QTemporaryDir dir;
  Openbox wm;
  SessionBus bus;
  Nginx nginx;
  ChildProcess browser;
  QString spkiHash;
  quint16 listening = 0;
  QProcessEnvironment environment;
};
