#pragma once
// Drives the video of an inline streaming page from outside: one fixed script, run in the page
// every 0.65 s and on every button press, finds the page's main video, stages its container over
// the whole page in video mode, performs the action and replies with the playback state and the
// video's box. `state` is the last good reply; none means there is no video to drive.
//
// The engine runs scripts synchronously and passes them no arguments: the action, the focus flag
// and the player hosts go in as JSON literals of a call around the fixed text, the only splice.
// A page's `play()` needs the viewer's activation, so a button press first sends the page a key
// no site binds; polls never do. A play that finds no activation yet replies "inactive": the key
// goes again and the press follows 50 ms later, for up to a second.

#include "platform/Clock.h"
#include "platform/Observable.h"

#include <QRectF>
#include <QString>
#include <QVariant>

#include <optional>

class WebView;

class CinemaTransport final : public ObservableObject {
  Q_OBJECT
public:
  enum class Action { status, toggle, rewind, forward };
  static QString rawValue(Action action);
  static std::optional<Action> action(const QString& rawValue);

  struct State {
    bool paused = false;
    qint64 seconds = 0;
    QRectF rect;  // fractions of the page's viewport
    // Exact, unlike QRectF's own comparison.
    bool operator==(const State& o) const {
      return paused == o.paused && seconds == o.seconds && rect.x() == o.rect.x() && rect.y() == o.rect.y() &&
             rect.width() == o.rect.width() && rect.height() == o.rect.height();
    }
    // A reply of six finite numbers: paused, whole seconds (0 to 2^53), and a box whose values
    // lie within ±4; none for anything else.
    static std::optional<State> read(const QVariant& reply);
  };

  explicit CinemaTransport(Clock& clock);
  ~CinemaTransport() override;

  Published<std::optional<State>> state{this, std::nullopt};
  Published<bool> focused{this, true};

  // Starts driving `page`, in video mode, with a call at once and one every 0.65 s.
  void attach(WebView* page);
  // Stops driving any page and forgets its state; replies still under way are ignored.
  void detach();
  void command(Action action);

  WebView* page() const { return attached; }
  bool reading() const { return pending; }

  // The fixed script: the body of a function of (action, focus, hosts).
  static const QString& script();
  // The script as run, with its arguments.
  static QString source(Action action, bool focus);

private:
  void clear();
  void send(Action action, qint64 call, int tries);

  Clock& clock;
  WebView* attached = nullptr;
  TimerHandle timer;
  TimerHandle retry;
  bool pending = false;
  qint64 revision = 0;
};
