#pragma once
// The workspace on X11: the active window from EWMH's _NET_ACTIVE_WINDOW, read over an Xlib
// connection of our own (Qt's platform plugin may be anything, offscreen included).

#include "platform/DesktopEntries.h"
#include "platform/Workspace.h"

#include <QByteArray>

#include <memory>

class X11Workspace final : public Workspace {
public:
  // An empty display name means $DISPLAY. Without a display the workspace reports no
  // application and never sends.
  explicit X11Workspace(DesktopEntries entries = DesktopEntries(), const QByteArray& displayName = {});
  ~X11Workspace() override;

  bool available() const override;
  std::optional<RunningApplication> frontmostApplication() const override;
  bool reduceMotion() const override;
  std::vector<RunningApplication> runningApplications() const override;
  bool activateApplication(const RunningApplication& app) override;
  void open(const QString& path, std::function<void(bool)> done) override;

  // Reads the installed desktop entries again (after an application was installed).
  void rebuildApplicationIndex();

private:
  struct Private;
  std::unique_ptr<Private> d;
};
