// The HTTP client over QNetworkAccessManager, in the module that the app's client loads at its
// first request.
#include "platform/HttpClient.h"
#include "platform/network/BodyDecoder.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <algorithm>
#include <functional>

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

// Errors that mean the exchange broke off: the connection, the proxy, or the reply's own framing.
// Every other error Qt derives from a status line of 400 or more that arrived (a 400 or 418 as an
// invalid operation, a 407 as a proxy failure), and then the reply is the server's answer. Below
// 400 any error broke the body off.
bool brokeOff(QNetworkReply::NetworkError error, int status) {
  if (error != QNetworkReply::NoError && status < 400) return true;
  if (error == QNetworkReply::ProxyAuthenticationRequiredError) return false;
  return (error > QNetworkReply::NoError && error <= QNetworkReply::UnknownProxyError) ||
         error == QNetworkReply::ContentReSendError || error == QNetworkReply::ProtocolFailure;
}

bool sameName(QByteArrayView a, QByteArrayView b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isCredential(QByteArrayView name) {
  for (QByteArrayView secret : {"Authorization", "Proxy-Authorization", "Cookie", "x-api-key"})
    if (sameName(name, secret)) return true;
  return false;
}

bool isHTTP(const QUrl& url) {
  return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https");
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
  const int defaultPort = a.scheme() == u"https" ? 443 : 80;
  return a.scheme() == b.scheme() && a.host() == b.host() && a.port(defaultPort) == b.port(defaultPort);
}

// What Qt may hold of a body that we have not read yet.
constexpr qint64 kReadBuffer = 1 << 20;
// Encoded bytes taken from Qt at a time.
constexpr qint64 kEncodedPiece = 64 * 1024;

// Browsers stop after twenty hops as well.
constexpr int kMaxRedirects = 20;

// The request that follows `reply` to its Location, or none when it is not a redirect to follow.
std::optional<HttpRequest> redirected(const HttpRequest& request, const HttpResponse& reply) {
  const int status = reply.status.value_or(0);
  if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308) return std::nullopt;
  const std::optional<QByteArray> location = reply.header("Location");
  if (!location) return std::nullopt;
  const QUrl target = request.url.resolved(QUrl(QString::fromUtf8(*location)));
  if (!isHTTP(target) || (request.url.scheme() == u"https" && target.scheme() == u"http")) return std::nullopt;

  HttpRequest next = request;
  next.url = target;
  // As browsers do: a 303 turns anything but HEAD into a GET, a 301 or 302 turns a POST into one.
  const bool toGET =
      (status == 303 && request.method != "HEAD") || ((status == 301 || status == 302) && request.method == "POST");
  if (toGET) {
    next.method = "GET";
    next.body.clear();
    std::erase_if(next.headers, [](const auto& h) { return sameName(h.first.left(8), "Content-"); });
  }
  if (!sameOrigin(request.url, target)) {
    next.credentials.clear();
    std::erase_if(next.headers, [](const auto& h) { return isCredential(h.first); });
  }
  return next;
}

QNetworkRequest networkRequest(const HttpRequest& request) {
  QNetworkRequest out(request.url);
  out.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  out.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  out.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  out.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  // Qt would copy every header to the new target; redirects are followed here instead.
  out.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  // QNetworkRequest keeps one value per name, so repeated names are joined as a list.
  HttpHeaders merged;
  auto add = [&](const QByteArray& name, const QByteArray& value) {
    auto same = std::find_if(merged.begin(), merged.end(), [&](const auto& h) { return sameName(h.first, name); });
    if (same == merged.end())
      merged.emplace_back(name, value);
    else
      same->second += ", " + value;
  };
  for (const auto& [name, value] : request.headers) add(name, value);
  for (const auto& [name, value] : request.credentials) add(name, value);
  if (request.acceptJSON && !findHeader(merged, "Accept")) merged.emplace_back("Accept", "application/json");
  // Asking ourselves turns Qt's decoding off: Qt's misses a stream cut short under good framing,
  // and under a 4xx it drops its own decoding error.
  std::erase_if(merged, [](const auto& h) { return sameName(h.first, "Accept-Encoding"); });
  merged.emplace_back("Accept-Encoding", "gzip, deflate");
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

enum class Stop { none, timeout, tooLarge, cancelled, undecodable };

// The reply in flight; one per request, reused from one redirect to the next.
struct Transfer {
  QPointer<QNetworkReply> reply;
  qint64 cap = 0;
  QByteArray body;
  Stop stopped = Stop::none;
  // Armed again whenever data arrives; none without an idle limit.
  std::function<void()> heard;
  // The reply's coding, once its headers are in; no decoder for an unencoded body.
  bool headRead = false;
  std::unique_ptr<BodyDecoder> decoder;
  qint64 encodedBytes = 0;
  QByteArray piece;
  QString undecodable;

  // Starts over for the next reply, after a redirect.
  void begin(QNetworkReply* next) {
    reply = next;
    body.clear();
    headRead = false;
    decoder.reset();
    encodedBytes = 0;
  }

  // A time-out or a cancellation that comes after the last byte changes nothing; a body that
  // turns out too large or undecodable at its end is still refused.
  void stop(Stop why) {
    if (stopped != Stop::none || !reply) return;
    const bool finished = reply->isFinished();
    if (finished && (why == Stop::timeout || why == Stop::cancelled)) return;
    stopped = why;
    if (!finished) reply->abort();  // may resume the awaiting coroutine at once; touch nothing after it
  }

  void readHead() {
    if (headRead || !reply) return;
    headRead = true;
    const QByteArray encoding = reply->rawHeader("Content-Encoding");
    const std::optional<BodyDecoder::Coding> coding = BodyDecoder::coding(encoding);
    if (!coding) {
      undecodable =
          QStringLiteral("the reply's content encoding \"%1\" was not asked for").arg(QString::fromLatin1(encoding));
      return stop(Stop::undecodable);
    }
    if (*coding != BodyDecoder::Coding::identity) decoder = std::make_unique<BodyDecoder>(*coding, cap);
    bool ok = false;
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
    if (ok && announced > (decoder ? BodyDecoder::encodedLimit(cap) : cap)) stop(Stop::tooLarge);
  }

  void drain() {
    readHead();
    if (decoder)
      drainEncoded();
    else
      drainPlain();
  }

  // Reads no more than one byte past the cap, so an oversized body is never held whole. It reads
  // in place: growing by resize() reallocates where appending a piece copies the body, and a
  // body near the cap would be held twice for a moment.
  void drainPlain() {
    while (reply && stopped == Stop::none) {
      const qint64 wanted = std::min(cap - body.size() + 1, reply->bytesAvailable());
      if (wanted <= 0) return;
      const qsizetype at = body.size();
      body.resize(at + wanted);
      const qint64 got = reply->read(body.data() + at, wanted);
      body.resize(at + std::max<qint64>(got, 0));
      if (got <= 0) return;
      if (body.size() > cap) return stop(Stop::tooLarge);
    }
  }

  // The cap counts decoded bytes, so that a bomb ends as too large while it is read.
  void drainEncoded() {
    piece.resize(kEncodedPiece);
    while (reply && stopped == Stop::none) {
      const qint64 got = reply->read(piece.data(), std::min(kEncodedPiece, reply->bytesAvailable()));
      if (got <= 0) return;
      encodedBytes += got;
      if (encodedBytes > BodyDecoder::encodedLimit(cap)) return stop(Stop::tooLarge);
      switch (decoder->feed(QByteArrayView(piece.constData(), got), body)) {
        case BodyDecoder::Outcome::reading:
          break;
        case BodyDecoder::Outcome::tooLarge:
          return stop(Stop::tooLarge);
        case BodyDecoder::Outcome::failed:
          undecodable = decoder->error();
          return stop(Stop::undecodable);
      }
    }
  }

  // After the last byte of a reply that was not broken off: an encoded body is whole only where
  // its compressed stream ended.
  bool whole() {
    if (!decoder || decoder->finish()) return true;
    undecodable = decoder->error();
    return false;
  }
};

// One request and its reply, without following a redirect.
QCoro::Task<HttpResponse> exchange(QNetworkAccessManager& manager, const HttpRequest& request,
                                   std::shared_ptr<Transfer> transfer, CancelToken& token) {
  QNetworkReply* reply = dispatch(manager, networkRequest(request), request.method, request.body);
  // Unbounded, Qt's reading thread queues the body as fast as it comes and folds the queue into one
  // readyRead, so an endless body filled memory before drain() saw its first byte.
  reply->setReadBufferSize(kReadBuffer);
  transfer->begin(reply);
  QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [transfer] {
    if (transfer->heard) transfer->heard();
    transfer->readHead();
  });
  QObject::connect(reply, &QNetworkReply::readyRead, reply, [transfer] {
    if (transfer->heard) transfer->heard();
    transfer->drain();
  });

  struct Cleanup {
    QPointer<QNetworkReply> reply;
    ~Cleanup() {
      if (reply) reply->deleteLater();  // we may be inside one of its signals
    }
  } cleanup{reply};

  co_await qCoro(reply).waitForFinished();

  token.check();
  if (!transfer->reply) throw HttpError(HttpError::Kind::transport, QStringLiteral("the client was closed"));
  if (transfer->stopped == Stop::none) transfer->drain();
  switch (transfer->stopped) {
    case Stop::timeout:
      throw HttpError(HttpError::Kind::timeout, QStringLiteral("the request timed out"));
    case Stop::tooLarge:
      throw HttpError(HttpError::Kind::tooLarge,
                      QStringLiteral("the reply is larger than %1 bytes").arg(transfer->cap));
    case Stop::cancelled:
      throw Cancelled{};
    case Stop::undecodable:
      throw HttpError(HttpError::Kind::transport, transfer->undecodable);
    case Stop::none:
      break;
  }

  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  const QNetworkReply::NetworkError error = reply->error();
  if (status.isValid() && !brokeOff(error, status.toInt())) {
    if (!transfer->whole()) throw HttpError(HttpError::Kind::transport, transfer->undecodable);
    HttpResponse response;
    response.status = status.toInt();
    for (const auto& [name, value] : reply->rawHeaderPairs())
      // The length a server gives an encoded body is not the decoded body's.
      if (!transfer->decoder || !sameName(name, "Content-Length")) response.headers.emplace_back(name, value);
    response.body = std::move(transfer->body);
    response.url = reply->url();
    co_return response;
  }
  if (error == QNetworkReply::RemoteHostClosedError)
    throw HttpError(HttpError::Kind::connectionLost, reply->errorString());
  if (error == QNetworkReply::ConnectionRefusedError)
    throw HttpError(HttpError::Kind::cannotConnect, reply->errorString());
  if (error != QNetworkReply::NoError) throw HttpError(HttpError::Kind::transport, reply->errorString());
  throw HttpError(HttpError::Kind::notHTTP, QStringLiteral("the reply has no HTTP status"));
}

// It must outlive the requests it sends.
class QtHttpClient final : public HttpClient {
public:
  // Time-outs run on `clock`.
  explicit QtHttpClient(Clock& clock) : clock(clock) {}

  QCoro::Task<HttpResponse> send(HttpRequest request, CancelToken token) override;

private:
  QNetworkAccessManager& network();

  Clock& clock;
  std::unique_ptr<QNetworkAccessManager> manager;
};

QNetworkAccessManager& QtHttpClient::network() {
  // Made by the first request: the idle app asks nothing, and a manager sets up Qt's whole
  // network layer as it is made.
  if (!manager) {
    manager = std::make_unique<QNetworkAccessManager>();
    manager->setCookieJar(new NoCookieJar(manager.get()));
    manager->setCache(nullptr);
  }
  return *manager;
}

QCoro::Task<HttpResponse> QtHttpClient::send(HttpRequest request, CancelToken token) {
  token.check();
  if (!isHTTP(request.url)) throw HttpError(HttpError::Kind::notHTTP, QStringLiteral("not an HTTP address"));

  auto transfer = std::make_shared<Transfer>();
  transfer->cap = std::max<qint64>(0, request.maxBytes);
  // Qt's transfer time-out resets with every byte; a total limit needs a timer of our own.
  TimerHandle timer;
  if (request.timeout.count() > 0) timer = clock.after(request.timeout, [transfer] { transfer->stop(Stop::timeout); });
  // The idle timer: started now, started again by every piece of data.
  auto idle = std::make_shared<TimerHandle>();
  if (request.idleTimeout.count() > 0) {
    std::weak_ptr<Transfer> weak = transfer;
    transfer->heard = [this, idle, weak, limit = request.idleTimeout] {
      idle->cancel();
      *idle = clock.after(limit, [weak] {
        if (auto t = weak.lock()) t->stop(Stop::timeout);
      });
    };
    transfer->heard();
  }
  const int cancelID = token.onCancel([transfer] { transfer->stop(Stop::cancelled); });
  struct Cleanup {
    TimerHandle& timer;
    TimerHandle& idle;
    CancelToken& token;
    int cancelID;
    ~Cleanup() {
      timer.cancel();
      idle.cancel();
      token.removeOnCancel(cancelID);
    }
  } cleanup{timer, *idle, token, cancelID};

  for (int hops = 0;; ++hops) {
    HttpResponse response = co_await exchange(network(), request, transfer, token);
    std::optional<HttpRequest> next = request.followRedirects ? redirected(request, response) : std::nullopt;
    if (!next) co_return response;
    if (hops == kMaxRedirects) throw HttpError(HttpError::Kind::transport, QStringLiteral("too many redirects"));
    request = std::move(*next);
  }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) HttpClient* veltrax_network_create(int version, Clock& clock) {
  return version == HttpClient::moduleVersion ? new QtHttpClient(clock) : nullptr;
}
