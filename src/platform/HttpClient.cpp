#include "platform/HttpClient.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <QCoro/QCoroNetworkReply>

#include <algorithm>

std::optional<QByteArray> findHeader(const HttpHeaders& headers, QByteArrayView name) {
  for (const auto& [key, value] : headers)
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  return std::nullopt;
}

namespace {

// QNetworkAccessManager keeps cookies in memory by default; ours must neither send nor keep any.
class NoCookieJar final : public QNetworkCookieJar {
public:
  using QNetworkCookieJar::QNetworkCookieJar;
  QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
  bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
  bool insertCookie(const QNetworkCookie&) override { return false; }
  bool updateCookie(const QNetworkCookie&) override { return false; }
};

// Errors that Qt derives from the HTTP status alone; the reply itself arrived whole.
bool isStatusError(QNetworkReply::NetworkError error) {
  if (error == QNetworkReply::ContentReSendError) return false;
  return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError) ||
         (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

QNetworkRequest networkRequest(const HttpRequest& request) {
  QNetworkRequest out(request.url);
  out.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  out.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  out.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  out.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  out.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                   request.followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                           : QNetworkRequest::ManualRedirectPolicy);
  // QNetworkRequest keeps one value per name, so repeated names are joined as a list.
  HttpHeaders merged;
  for (const auto& [name, value] : request.headers) {
    auto same = std::find_if(merged.begin(), merged.end(),
                             [&](const auto& h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
    if (same == merged.end())
      merged.emplace_back(name, value);
    else
      same->second += ", " + value;
  }
  if (!findHeader(merged, "Accept")) merged.emplace_back("Accept", "application/json");
  for (const auto& [name, value] : merged) out.setRawHeader(name, value);
  return out;
}

QNetworkReply* dispatch(QNetworkAccessManager& manager, const QNetworkRequest& request, const QByteArray& method,
                        const QByteArray& body) {
  if (method == "GET" && body.isEmpty()) return manager.get(request);
  if (method == "HEAD") return manager.head(request);
  if (method == "POST") return manager.post(request, body);
  if (method == "PUT") return manager.put(request, body);
  if (method == "DELETE" && body.isEmpty()) return manager.deleteResource(request);
  return manager.sendCustomRequest(request, method, body);
}

enum class Stop { none, timeout, tooLarge, cancelled };

struct Transfer {
  QPointer<QNetworkReply> reply;
  qint64 cap = 0;
  QByteArray body;
  Stop stopped = Stop::none;

  void stop(Stop why) {
    if (stopped != Stop::none || !reply || reply->isFinished()) return;
    stopped = why;
    reply->abort();  // may resume the awaiting coroutine at once; touch nothing after it
  }

  void checkAnnouncedLength() {
    if (!reply) return;
    bool ok = false;
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
    if (ok && announced > cap) stop(Stop::tooLarge);
  }

  // Reads no more than one byte past the cap, so an oversized body is never held whole.
  void drain() {
    while (reply && stopped == Stop::none) {
      const qint64 room = cap - body.size() + 1;
      const QByteArray chunk = reply->read(std::min(room, reply->bytesAvailable()));
      if (chunk.isEmpty()) return;
      body += chunk;
      if (body.size() > cap) return stop(Stop::tooLarge);
    }
  }
};

}  // namespace

NetworkHttpClient::NetworkHttpClient(Clock& clock) : clock(clock), manager(std::make_unique<QNetworkAccessManager>()) {
  manager->setCookieJar(new NoCookieJar(manager.get()));
  manager->setCache(nullptr);
}

NetworkHttpClient::~NetworkHttpClient() = default;

QCoro::Task<HttpResponse> NetworkHttpClient::send(HttpRequest request, CancelToken token) {
  token.check();
  const QString scheme = request.url.scheme();
  if (!request.url.isValid() || (scheme != u"http" && scheme != u"https"))
    throw HttpError(HttpError::Kind::notHTTP, QStringLiteral("not an HTTP address"));

  auto transfer = std::make_shared<Transfer>();
  transfer->cap = std::max<qint64>(0, request.maxBytes);
  QNetworkReply* reply = dispatch(*manager, networkRequest(request), request.method, request.body);
  transfer->reply = reply;

  QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [transfer] { transfer->checkAnnouncedLength(); });
  QObject::connect(reply, &QNetworkReply::readyRead, reply, [transfer] { transfer->drain(); });

  // Qt's transfer time-out resets with every byte; a total limit needs a timer of our own.
  TimerHandle timer;
  if (request.timeout.count() > 0)
    timer = clock.after(request.timeout, [transfer] { transfer->stop(Stop::timeout); });
  const int cancelID = token.onCancel([transfer] { transfer->stop(Stop::cancelled); });

  struct Cleanup {
    TimerHandle& timer;
    CancelToken& token;
    int cancelID;
    QPointer<QNetworkReply> reply;
    ~Cleanup() {
      timer.cancel();
      token.removeOnCancel(cancelID);
      if (reply) reply->deleteLater();  // we may be inside one of its signals
    }
  } cleanup{timer, token, cancelID, reply};

  co_await qCoro(reply).waitForFinished();

  token.check();
  if (!transfer->reply)
    throw HttpError(HttpError::Kind::transport, QStringLiteral("the client was closed"));
  if (transfer->stopped == Stop::none) transfer->drain();
  switch (transfer->stopped) {
    case Stop::timeout:
      throw HttpError(HttpError::Kind::timeout, QStringLiteral("the request timed out"));
    case Stop::tooLarge:
      throw HttpError(HttpError::Kind::tooLarge,
                      QStringLiteral("the reply is larger than %1 bytes").arg(transfer->cap));
    case Stop::cancelled:
      throw Cancelled{};
    case Stop::none:
      break;
  }

  // The status decides first: Qt flags a 4xx or 5xx as an error, yet it is a reply.
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  const QNetworkReply::NetworkError error = reply->error();
  if (status.isValid() && (error == QNetworkReply::NoError || isStatusError(error))) {
    HttpResponse response;
    response.status = status.toInt();
    for (const auto& [name, value] : reply->rawHeaderPairs()) response.headers.emplace_back(name, value);
    response.body = std::move(transfer->body);
    response.url = reply->url();
    co_return response;
  }
  if (error != QNetworkReply::NoError) throw HttpError(HttpError::Kind::transport, reply->errorString());
  throw HttpError(HttpError::Kind::notHTTP, QStringLiteral("the reply has no HTTP status"));
}

HttpClient& HttpClient::shared() {
  Q_ASSERT(QCoreApplication::instance());
  // Owned by the application object, so the manager goes before Qt's network layer does.
  struct Holder : QObject {
    using QObject::QObject;
    NetworkHttpClient client;
  };
  static QPointer<Holder> holder;
  if (!holder) holder = new Holder(QCoreApplication::instance());
  return holder->client;
}
