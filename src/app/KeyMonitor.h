#pragma once
// The panel's key-down monitor. It watches the panel's window surface, which sees each press once
// and before the focused control does; an application-wide filter would see the same press again
// for every widget it propagates through.

#include <QObject>
#include <QPointer>
#include <Qt>

#include <functional>

class QWidget;
class QWindow;

class KeyMonitor final : public QObject {
public:
  // Answers true when it consumed the key.
  using Handler = std::function<bool(int key, Qt::KeyboardModifiers modifiers)>;

  // Watches the window's native surface from when it has one: made here, it would cost the launch
  // an X window that a run in the tray may never show. Presses reach `handler` only while `window`
  // holds the keyboard focus.
  KeyMonitor(QWidget& window, Handler handler);
  ~KeyMonitor() override;

  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void watchSurface();

  QPointer<QWidget> window;
  QPointer<QWindow> surface;
  Handler handler;
};
