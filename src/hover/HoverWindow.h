#pragma once
// The window picker. Capture comes with screen reading; the object and its signals exist now
// so that the app can wire them.

#include "platform/Observable.h"

#include <functional>

class HoverWindow final : public ObservableObject {
  Q_OBJECT
public:
  static HoverWindow& shared() {
    static HoverWindow instance;
    return instance;
  }
  Published<bool> waiting{this, false};
  std::function<void()> onStop;
};
