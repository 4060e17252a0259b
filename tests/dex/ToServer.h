#pragma once
// A client for the artwork tests: it sends the cache's https requests to the test server and
// reports the address asked for as the one answered, as a client without redirects would.

#include "platform/HttpClient.h"
#include "support/TestHttpServer.h"

class ToServer final : public HttpClient {
public:
  ToServer(Clock& clock, TestHttpServer& server) : inner(clock), server(server) {}
  QCoro::Task<HttpResponse> send(HttpRequest request, CancelToken token) override {
    const QUrl asked = request.url;
    request.url =
        server.url(asked.path(QUrl::FullyEncoded) + (asked.hasQuery() ? "?" + asked.query(QUrl::FullyEncoded) : ""));
    HttpResponse response = co_await inner.send(request, token);
    response.url = asked;
    co_return response;
  }
  NetworkHttpClient inner;
  TestHttpServer& server;
};
