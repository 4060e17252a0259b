/*
 * Overrides the caller's redirect setting, then passes the request and its cancel token to the
 * wrapped client.
 */
#include "scanner/ArchiveSession.h"

QCoro::Task<HttpResponse> ArchiveSession::send(HttpRequest request, CancelToken token) {
  request.followRedirects = false;
  co_return co_await foundation.send(std::move(request), std::move(token));
}

ArchiveSession& ArchiveSession::client() {
  static ArchiveSession session(HttpClient::shared());
  return session;
}
