#pragma once
// The player's floating window: frameless, above other windows, on every desktop, outside the
// task bar, drawn see-through around the surface's outline. It tells the player of the user's
// activity and of the keys that close it; an application-wide filter watches the whole window,
// since the web view's own child takes the pointer's events for itself.

#include <QWidget>

#include <functional>

class MovieWindow final : public QWidget {
public:
  MovieWindow();
  ~MovieWindow() override;

  // Run when the user closes the player from the keyboard (Ctrl+W, Escape).
  std::function<void()> cancel = [] {};
  // Run on every pointer or key activity in the window.
  std::function<void()> activity = [] {};

  void setContent(QWidget* content);
  // Starts watching the window's events for activity; `view` is its content.
  void trackPointer(QWidget* view);
  // The outline's straight side at the right when `right`; with `shaped` (no compositor) the
  // window takes the outline as its shape.
  void setOutline(bool right, bool shaped);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  bool keyEquivalent(QKeyEvent* event);
  void applyShape();

  QWidget* pointerArea = nullptr;
  bool right = true;
  bool shaped = false;
};
