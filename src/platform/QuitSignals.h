#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, `kill`, Ctrl+C in a terminal) end the app the way its
// Quit command does, so that quitting's saves still happen. The handler only writes a byte to a
// pipe; `onSignal` runs from the event loop of the thread that made the object. A second signal
// of the same kind takes its default action: an app that hangs while quitting still ends. A
// signal the app was started with ignored stays ignored.

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

class QuitSignals final : public QObject {
public:
  explicit QuitSignals(std::function<void()> onSignal);
  ~QuitSignals() override;

  // Whether the handlers are in place; without a pipe the signals keep their default action.
  bool installed() const { return notifier != nullptr; }

private:
  std::function<void()> onSignal;
  std::unique_ptr<QSocketNotifier> notifier;
};
