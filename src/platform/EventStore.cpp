#include "platform/EventStore.h"

#include "platform/Background.h"
#include "platform/Module.h"

#include <QCoreApplication>
#include <QTimer>

void EventStore::events(Date, Date, std::function<void(Answer)> done) {
  QTimer::singleShot(0, QCoreApplication::instance(), [done = std::move(done)] { done(Answer{}); });
}

void EventStore::requestFullAccess(std::function<void(bool)> done) {
  QTimer::singleShot(0, QCoreApplication::instance(), [done = std::move(done)] { done(false); });
}

namespace {

using Entry = EventStore::Backend* (*)(int);

// The module's backend, loaded off the main thread by the first ask (mapping libecal and its
// libraries takes tens of milliseconds); its answers are taken to the main thread.
class ModuleEventStore final : public EventStore {
public:
  explicit ModuleEventStore(QString path) : path(std::move(path)) {}
  ~ModuleEventStore() override {
    // The backend's thread goes first, so that no answer is handed to a receiver being deleted.
    backend.reset();
  }

  void events(Date from, Date to, std::function<void(Answer)> done) override {
    withBackend([this, from, to, done = std::move(done)](Backend* b) mutable {
      if (!b) return EventStore::events(from, to, std::move(done));
      b->events(from, to, [back = Background::returnTo(&receiver), done = std::move(done)](Answer answer) {
        auto held = std::make_shared<Answer>(std::move(answer));
        back([done, held] { done(std::move(*held)); });
      });
    });
  }

  void requestFullAccess(std::function<void(bool)> done) override {
    withBackend([this, done = std::move(done)](Backend* b) mutable {
      if (!b) return EventStore::requestFullAccess(std::move(done));
      b->requestFullAccess([back = Background::returnTo(&receiver), done = std::move(done)](bool granted) {
        back([done, granted] { done(granted); });
      });
    });
  }

private:
  // Runs `ask` with the backend (none when the module cannot be used) once it is loaded, asks in
  // the order they came.
  void withBackend(std::function<void(Backend*)> ask) {
    if (loaded) return ask(backend.get());
    waiting.push_back(std::move(ask));
    if (waiting.size() > 1) return;
    Background::run<Entry>(
        [path = path] {
          // The module stays loaded for the rest of the process: the backend's thread runs in it.
          return reinterpret_cast<Entry>(Module::symbolAt(path, moduleEntry));
        },
        &receiver,
        [this](Entry entry) {
          backend.reset(entry ? entry(moduleVersion) : nullptr);
          if (entry && !backend) Module::refusedVersion(path);
          loaded = true;
          for (auto& ask : std::exchange(waiting, {})) ask(backend.get());
        });
  }

  const QString path;
  QObject receiver;
  bool loaded = false;
  std::vector<std::function<void(Backend*)>> waiting;
  std::unique_ptr<Backend> backend;
};

QString& chosenModule() {
  static QString path;
  return path;
}

}  // namespace

std::shared_ptr<EventStore> EventStore::fromModule(const QString& path) {
  return std::make_shared<ModuleEventStore>(path);
}

void EventStore::useModule(const QString& path) {
  chosenModule() = path;
}

std::shared_ptr<EventStore> EventStore::createSystem() {
  return fromModule(Module::chosenOrBeside(chosenModule(), moduleName));
}
