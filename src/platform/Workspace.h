#pragma once
// The desktop's running applications as the panel sees them: which one is frontmost, when
// another one becomes active, and whether the user asked for less motion.

#include "platform/DesktopEntries.h"
#include "platform/Observable.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct RunningApplication {
  qint64 pid = 0;            // 0 when the window names no process on this machine
  QString name;              // the desktop entry's name, else the window's class
  QString bundleIdentifier;  // desktop-file id ("firefox-esr.desktop"); empty when no entry matched
  QString bundlePath;        // absolute path of the desktop entry; empty when none
  quint64 windowID = 0;      // the X window it was read from
  // An ordinary application, with a window the task bar lists; false for docks, desktops and
  // windows that keep out of the task bar.
  bool regular = true;

  QUrl bundleURL() const { return bundlePath.isEmpty() ? QUrl() : QUrl::fromLocalFile(bundlePath); }
  bool operator==(const RunningApplication&) const = default;
};

class Workspace {
public:
  virtual ~Workspace() = default;

  // False when the desktop offers no window information (no X display).
  virtual bool available() const = 0;
  // The application of the active window; none while no window is active.
  virtual std::optional<RunningApplication> frontmostApplication() const = 0;
  virtual bool reduceMotion() const = 0;

  // Every application with a top-level window, one record per process, in the order the window
  // manager first listed their windows.
  virtual std::vector<RunningApplication> runningApplications() const = 0;
  // Asks for the application's front window to become active; false when it has none or the
  // request could not be sent.
  virtual bool activateApplication(const RunningApplication& app) = 0;
  // Launches the desktop entry at `path`, or opens the file there with the user's default handler.
  // Only absolute paths of existing files are opened. `done` runs later, on the main thread, with
  // false when nothing could be started.
  virtual void open(const QString& path, std::function<void(bool started)> done) = 0;

  // Sent on the main thread when the active window belongs to another application than the
  // one last sent (or found frontmost at start). A spell without an active window in between
  // does not count as a change.
  Stream<RunningApplication> didActivateApplication;

  // The desktop's own workspace: X11 where there is a display. `entries` is the index of the
  // installed applications, best read beforehand on another thread (DesktopEntries::prepare).
  static std::unique_ptr<Workspace> createSystem(DesktopEntries entries);
};
