#pragma once
// A client with no network: every request fails at once, as with the cable out.

#include "platform/HttpClient.h"

struct OfflineHttpClient final : HttpClient {
  int sent = 0;
  QCoro::Task<HttpResponse> send(HttpRequest, CancelToken) override {
    ++sent;
    throw HttpError(HttpError::Kind::transport, QStringLiteral("offline"));
    co_return HttpResponse{};
  }
};
