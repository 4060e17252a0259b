#pragma once
// The benchmarks live outside the app's folder, so the modules the app finds beside itself are
// named to them, as the tests name them.
#include "platform/DesktopModule.h"
#include "platform/EventStore.h"
#include "platform/HttpClient.h"
#include "platform/MoviePlayer.h"
#include "platform/TextRecognizer.h"

#include <QString>

inline void useBuiltModules() {
  TextRecognizer::useModule(QStringLiteral(VELTRAX_OCR_MODULE));
  MoviePlayer::useModule(QStringLiteral(VELTRAX_MEDIA_MODULE));
  EventStore::useModule(QStringLiteral(VELTRAX_CALENDAR_MODULE));
  DesktopModule::useModule(QStringLiteral(VELTRAX_DESKTOP_MODULE));
  HttpClient::useModule(QStringLiteral(VELTRAX_NETWORK_MODULE));
}
