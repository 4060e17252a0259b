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

// The key a press stands for in the panel's shortcuts, given the key Qt read and the US key at the
// pressed key's place: the digit row and the comma go by their place, since Shift and other
// layouts make them other characters ("!" for Shift+1, "&" on a French keyboard); every other key
// goes by the character it types.
int panelKey(int key, Qt::Key usKeyAtPlace);

class KeyMonitor final : public QObject {
public:
  // Answers true when it consumed the key.
  using Handler = std::function<bool(int key, Qt::KeyboardModifiers modifiers)>;
  // The US key at the place of a native scan code, Qt::Key_unknown when not known.
  using Places = std::function<Qt::Key(quint32 nativeScanCode)>;

  // Watches the window's native surface from when it has one: made here, it would cost the launch
  // an X window that a run in the tray may never show. Presses reach `handler` only while `window`
  // holds the keyboard focus, with the key `panelKey` gives.
  KeyMonitor(QWidget& window, Handler handler, Places places = {});
  ~KeyMonitor() override;

  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void watchSurface();

  QPointer<QWidget> window;
  QPointer<QWindow> surface;
  Handler handler;
  Places places;
};
