#pragma once
// The window picker. Capture comes with screen reading; the object, its signals, its stop and
// the rule of which apps may be read exist now so that the app and the drop edge can use them.

#include "platform/Observable.h"

#include <QString>

#include <functional>

class HoverWindow final : public ObservableObject {
  Q_OBJECT
public:
  static HoverWindow& shared() {
    static HoverWindow instance;
    return instance;
  }
  Published<bool> waiting{this, false};
  bool active = false;  // a window is chosen for reading
  bool failed = false;
  std::function<void()> onStop;

  // Ends the pick or the reading, when there is one, and tells the stop callback.
  void stop(bool error = false) {
    if (!waiting.get() && !active) return;
    active = false;
    waiting = false;
    failed = error;
    if (onStop) onStop();
  }

  // Whether an app (its desktop-file id) may be read or dropped onto: never a password manager,
  // never an app without an id.
  static bool permitted(const QString& bundleIdentifier) {
    if (bundleIdentifier.isEmpty()) return false;
    const QString id = bundleIdentifier.toLower();
    for (const char* word : {"1password", "passwords", "keychainaccess", "bitwarden", "keepass", "dashlane",
                             "lastpass", "protonpass"})
      if (id.contains(QLatin1String(word))) return false;
    return true;
  }
};
