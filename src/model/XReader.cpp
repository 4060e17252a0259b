#include "model/XReader.h"

#include "model/PublicX.h"

namespace XReader {

QCoro::Task<QByteArray> load(HttpRequest request, HttpClient& via, CancelToken token) {
  token.check();
  // One byte over the limit tells a too-large body apart while it is still being read.
  request.maxBytes = maxBody + 1;
  HttpResponse response;
  try {
    response = co_await via.send(std::move(request), token);
  } catch (const HttpError& e) {
    if (e.kind == HttpError::Kind::tooLarge) throw PublicX::Problem::invalid();
    if (e.kind == HttpError::Kind::notHTTP) throw PublicX::Problem::http(0);
    throw;
  }
  token.check();
  if (!response.status) throw PublicX::Problem::http(0);
  if (*response.status != 200) throw PublicX::Problem::http(*response.status);
  if (response.body.size() > maxBody) throw PublicX::Problem::invalid();
  co_return response.body;
}

}  // namespace XReader
