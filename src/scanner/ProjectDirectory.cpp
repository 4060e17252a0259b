/*
 * Answers handle lookups from one cached project list and fetches it again once it is more than
 * 1800 s old. `projects` waits for the reply, has a large body decoded on a pool thread, and
 * replaces `records` and `loaded` after the last step that may throw. The search by handle then
 * runs over the cache, fresh or not.
 */
#include "scanner/ProjectDirectory.h"

#include "platform/ResponseError.h"
#include "scanner/ScannerHosts.h"

#include <QCoro/QCoroFuture>
#include <QPromise>
#include <QThreadPool>

namespace {

constexpr qsizetype kInlineBytes = 64 * 1024;

QFuture<QList<XProject>> decodeInBackground(QByteArray body) {
  // The job outlives this call, and QPromise can be moved but not copied, so a shared pointer lets
  // a copyable callable carry it.
  auto promise = std::make_shared<QPromise<QList<XProject>>>();
  QFuture<QList<XProject>> future = promise->future();
  promise->start();
  QThreadPool::globalInstance()->start([promise, body = std::move(body)] {
    // An exception must not leave a pool thread; it travels through the future and is thrown again
    // at the co_await.
    try {
      promise->addResult(XProject::decodeList(body));
    } catch (...) {
      promise->setException(std::current_exception());
    }
    promise->finish();
  });
  return future;
}

// Plain means ASCII: "uni-v3" passes, while "a/b" or an accented letter does not.
bool plainSlug(const QString& slug) {
  if (slug.isEmpty()) return false;
  for (QChar c : slug) {
    const char16_t u = c.unicode();
    if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-'))
      return false;
  }
  return true;
}

}  // namespace

ProjectDirectory& ProjectDirectory::shared() {
  static ProjectDirectory directory(HttpClient::shared(), Clock::system());
  return directory;
}

QCoro::Task<QList<XProject>> ProjectDirectory::projects(QString handle, CancelToken token) {
  // `loaded` starts at distantPast, so the first lookup fetches.
  if (clock.now() - loaded > std::chrono::seconds(1800)) {
    HttpRequest request;
    request.url = ScannerHosts::current().projectsList();
    request.acceptJSON = false;
    request.followRedirects = true;
    request.timeout = Seconds(60);
    // Far above the real list, which is a few megabytes.
    request.maxBytes = 256 * 1024 * 1024;
    const HttpResponse response = co_await client.send(std::move(request), token);
    if (response.status != 200) throw ResponseError(ResponseError::Kind::badServerResponse);
    // A short list decodes at once; the real one, several megabytes, would hold the main thread.
    QList<XProject> list;
    if (response.body.size() < kInlineBytes)
      list = XProject::decodeList(response.body);
    else
      list = co_await decodeInBackground(response.body);
    token.check();
    records = std::move(list);
    loaded = clock.now();
  }
  const QString wanted = handle.toLower();
  QList<XProject> out;
  for (const XProject& p : records)
    if (p.twitter && p.twitter->toLower() == wanted && p.slug && plainSlug(*p.slug)) out.append(p);
  co_return out;
}
