#pragma once
// The borderless floating window the app's small surfaces over other applications live in: the
// lens's highlight, card and aim overlay, and the contract pill. Escape runs `cancel` and goes no
// further, even without one; other keys take the usual road.

#include <QWidget>

#include <functional>

class LensWindow final : public QWidget {
public:
  enum class Kind {
    passive,    // never takes the focus, nor the mouse: the highlight
    automatic,  // never takes the focus, so a click leaves the active window where it is
    keyed,      // takes the keyboard, for Escape: the manual card and the aim overlay
  };
  explicit LensWindow(Kind kind);

  Kind kind;
  std::function<void()> cancel;

protected:
  void keyPressEvent(QKeyEvent* event) override;
};
