#pragma once
// The scanner's HTTP client: the app's one client, with redirects refused on every request
// whatever the caller asks, so a 3xx reaches the caller as the reply it is (status, headers and
// body) and the archive key never travels to another address. Like the client it wraps, it sends
// and keeps no cookies and uses no cache.

#include "platform/HttpClient.h"

class ArchiveSession final : public HttpClient {
public:
  explicit ArchiveSession(HttpClient& foundation) : foundation(foundation) {}

  QCoro::Task<HttpResponse> send(HttpRequest request, CancelToken token) override;

  // The shared one, over HttpClient::shared(); made on first use. Main thread only.
  static ArchiveSession& client();

private:
  HttpClient& foundation;
};
