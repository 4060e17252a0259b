#pragma once
// The desktop's top-level windows as a browser launch needs them: which are there, the program
// each one's process runs, and the window manager's request to move and resize one. X11 where
// there is a display; elsewhere no window is ever found or placed.

#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class BrowserWindows {
public:
  struct Window {
    quint64 id = 0;
    QString program;  // file name of the process's executable; empty when not known
  };
  virtual ~BrowserWindows() = default;
  virtual std::vector<Window> windows() const = 0;
  // Asks for the client window at `frame`, in root pixels from the top-left corner.
  virtual bool place(quint64 window, QRect frame) = 0;

  static std::unique_ptr<BrowserWindows> createSystem();
};
