#pragma once
// One Switch-list entry: an app or file, a window, or a browser tab.

#include "model/BrowserTab.h"
#include "platform/Accessibility.h"
#include "platform/DesktopServices.h"

#include <QIcon>
#include <QString>

#include <functional>
#include <optional>

struct Item {
  QString id;
  QString title;
  QString detail;
  QString path;  // the app's desktop entry (or the file); for a window or tab, its app's
  std::optional<AXElement> window;
  std::optional<BrowserTab> tab;
  bool operator==(const Item&) const = default;

  // The entry of an app (or file) by its path.
  static Item application(const QString& path, bool running);

  // True for an app or file entry, false for a window or tab.
  bool app() const { return !window && !tab; }
  QIcon icon() const;

  // Activates or launches the app, raises the window or brings the tab forward. `failure` runs at
  // most once, only when that fails, on the main thread: at once for a window, later otherwise.
  void open(const DesktopServices& desktop, std::function<void(const QString&)> failure) const;
};
