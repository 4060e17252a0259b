#pragma once
// One Switch-list entry: an app or file, a window, or a browser tab.

#include <QString>

#include <optional>

struct BrowserTab {
  QString browser;
  qint64 window = 0;
  qint64 index = 0;
  QString name;
  bool operator==(const BrowserTab&) const = default;
};

struct Item {
  QString id;
  QString title;
  QString detail;
  QString path;
  std::optional<quint64> window;  // the window to raise, for window entries
  std::optional<BrowserTab> tab;
  bool operator==(const Item&) const = default;
};
