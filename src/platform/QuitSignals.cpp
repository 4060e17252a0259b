#include "platform/QuitSignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> quitting{SIGTERM, SIGINT, SIGHUP};

// One pipe for the process: a signal handler reaches no object.
int pipeIn = -1, pipeOut = -1;
std::array<struct sigaction, quitting.size()> previous{};

void handler(int number) {
  const int saved = errno;
  const char byte = char(number);
  // A full pipe already holds a wake-up.
  [[maybe_unused]] const ssize_t n = ::write(pipeIn, &byte, 1);
  errno = saved;
}

}  // namespace

QuitSignals::QuitSignals(std::function<void()> onSignal) : onSignal(std::move(onSignal)) {
  if (pipeIn >= 0) return;  // one watcher per process
  int ends[2];
  // Close-on-exec: programs the app starts must not hold the pipe.
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  pipeOut = ends[0];
  pipeIn = ends[1];
  notifier = std::make_unique<QSocketNotifier>(pipeOut, QSocketNotifier::Read);
  connect(notifier.get(), &QSocketNotifier::activated, this, [this] {
    char drained[64];
    while (::read(pipeOut, drained, sizeof drained) > 0) {
    }
    if (this->onSignal) this->onSignal();
  });
  struct sigaction action {};
  action.sa_handler = &handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (size_t i = 0; i < quitting.size(); ++i) {
    ::sigaction(quitting[i], nullptr, &previous[i]);
    // Started under nohup, or in the background of a shell: the signal stays ignored.
    if (previous[i].sa_handler != SIG_IGN) ::sigaction(quitting[i], &action, nullptr);
  }
}

QuitSignals::~QuitSignals() {
  if (!notifier) return;
  for (size_t i = 0; i < quitting.size(); ++i) ::sigaction(quitting[i], &previous[i], nullptr);
  notifier.reset();
  ::close(pipeIn);
  ::close(pipeOut);
  pipeIn = pipeOut = -1;
}
