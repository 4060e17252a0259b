#pragma once
// A page for a web view to load: its address, the headers that go with the request of that address,
// and the longest the whole load may take, which the caller times, as the engine has no such limit.

#include "platform/Clock.h"

#include <QByteArray>
#include <QUrl>

#include <utility>
#include <vector>

struct WebRequest {
  QUrl url;
  std::vector<std::pair<QByteArray, QByteArray>> headers;
  Seconds timeout{0};
};
