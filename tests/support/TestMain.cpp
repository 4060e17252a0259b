// Tests run inside a QApplication so that widgets, timers and coroutines have an event loop.
#include "platform/DesktopModule.h"
#include "platform/EventStore.h"
#include "platform/HttpClient.h"
#include "platform/MoviePlayer.h"
#include "platform/TextRecognizer.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  TextRecognizer::useModule(QStringLiteral(VELTRAX_OCR_MODULE));
  MoviePlayer::useModule(QStringLiteral(VELTRAX_MEDIA_MODULE));
  EventStore::useModule(QStringLiteral(VELTRAX_CALENDAR_MODULE));
  DesktopModule::useModule(QStringLiteral(VELTRAX_DESKTOP_MODULE));
  HttpClient::useModule(QStringLiteral(VELTRAX_NETWORK_MODULE));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
