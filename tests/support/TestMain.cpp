// Tests run inside a QApplication so that widgets, timers and coroutines have an event loop.
#include "platform/DesktopModule.h"
#include "platform/EventStore.h"
#include "platform/HttpClient.h"
#include "platform/MoviePlayer.h"
#include "platform/TextRecognizer.h"
#include "support/SessionBus.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <memory>

namespace {

// An end-to-end run gets a session bus of its own, as a desktop session has one: without it
// libdbus autolaunches a bus through X11 and writes under the home folder, and a test would reach
// the developer's own session. A run that a test starts again on a display shares its parent's.
std::unique_ptr<SessionBus> ownBus() {
  const std::string filter = ::testing::GTEST_FLAG(filter);
  if (filter.rfind("EndToEnd", 0) != 0 || !SessionBus::installed()) return nullptr;
  const QByteArray marker = qgetenv("VELTRAX_TEST_BUS");
  if (!marker.isEmpty() && marker == qgetenv("DBUS_SESSION_BUS_ADDRESS")) return nullptr;
  auto bus = std::make_unique<SessionBus>();
  if (!bus->start(qgetenv("DISPLAY"))) return nullptr;
  qputenv("VELTRAX_TEST_BUS", bus->address);
  return bus;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const std::unique_ptr<SessionBus> bus = ownBus();
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  TextRecognizer::useModule(QStringLiteral(VELTRAX_OCR_MODULE));
  MoviePlayer::useModule(QStringLiteral(VELTRAX_MEDIA_MODULE));
  EventStore::useModule(QStringLiteral(VELTRAX_CALENDAR_MODULE));
  DesktopModule::useModule(QStringLiteral(VELTRAX_DESKTOP_MODULE));
  HttpClient::useModule(QStringLiteral(VELTRAX_NETWORK_MODULE));
  return RUN_ALL_TESTS();
}
