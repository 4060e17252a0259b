#pragma once
// The shared JSON GET of the token search and the X readers: one request through a transport,
// checked for cancellation around it, accepted only as an HTTP 200 of under 6,000,000 bytes.

#include "platform/HttpClient.h"
#include "platform/Task.h"

#include <QByteArray>

namespace XReader {

inline constexpr qint64 maxBody = 5'999'999;

// The body; PublicX::Problem::http with the status (0 when not HTTP), PublicX::Problem::invalid
// for a larger body, the transport's errors unchanged and Cancelled when the token is cancelled.
QCoro::Task<QByteArray> load(HttpRequest request, HttpClient& via, CancelToken token);

}  // namespace XReader
