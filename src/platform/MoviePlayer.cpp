#include "platform/MoviePlayer.h"

#include "platform/Module.h"

#include <utility>

namespace {

using Entry = MoviePlayer* (*)(int);

QString& chosenModule() {
  static QString path;
  return path;
}

}  // namespace

MoviePlayer::Factory MoviePlayer::fromModule(const QString& path) {
  auto warned = std::make_shared<bool>(false);
  return [path, warned]() -> std::unique_ptr<MoviePlayer> {
    // The module stays loaded for the rest of the process, as the backend's threads live in it.
    const auto entry = reinterpret_cast<Entry>(Module::symbolAt(path, moduleEntry));
    std::unique_ptr<MoviePlayer> player(entry ? entry(moduleVersion) : nullptr);
    if (entry && !player && !std::exchange(*warned, true)) Module::refusedVersion(path);
    return player;
  };
}

void MoviePlayer::useModule(const QString& path) {
  chosenModule() = path;
}

std::unique_ptr<MoviePlayer> MoviePlayer::make() {
  static const Factory factory = fromModule(Module::chosenOrBeside(chosenModule(), moduleName));
  return factory();
}
