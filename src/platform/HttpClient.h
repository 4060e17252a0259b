#pragma once
// The one HTTP client of the app. Features depend on the `HttpClient` interface so that tests and
// plain-function transports can stand in for the network.
//
// Every request goes to the network (no cache), carries no cookies and stores none, and asks for
// JSON unless the caller sets its own Accept or leaves it out. Any reply with a status line is a
// reply, 4xx and 5xx included; failures are `HttpError`s, and a cancellation through the token
// throws `Cancelled`. A connection the server closed before its reply, and a host that refused
// the connection, have kinds of their own, since a retry may help there; a host not found and a
// TLS failure are plain transport failures. Bodies are asked for in gzip or deflate and come back
// decoded; one that does not decode to the end of its stream is a transport failure, whatever
// its status.
//
// The client over the network lives in a module of its own (veltrax-network.so beside the
// executable), loaded by the first request, so that a run that asks nothing maps neither Qt
// Network nor what it links (libproxy, Kerberos, GSSAPI). Without the module every request fails
// as a transport failure.

#include "platform/Clock.h"
#include "platform/Task.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QUrl>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Header names and values as sent or received, in order.
using HttpHeaders = std::vector<std::pair<QByteArray, QByteArray>>;

// The first value under `name`, compared without letter case.
inline std::optional<QByteArray> findHeader(const HttpHeaders& headers, QByteArrayView name) {
  for (const auto& [key, value] : headers)
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  return std::nullopt;
}

struct HttpRequest {
  QUrl url;
  QByteArray method = "GET";
  HttpHeaders headers;
  // Headers that carry a secret under a service's own name. They go out with `headers`; like
  // Authorization, Proxy-Authorization, Cookie and x-api-key there, they never follow a redirect
  // to another scheme, host or port. Authentication belongs to the builder of each service's
  // requests, never to the client.
  HttpHeaders credentials;
  QByteArray body;
  // Sends "Accept: application/json" when `headers` hold no Accept; false sends no Accept at all.
  bool acceptJSON = true;
  // Total time from sending to the last body byte, redirects included; zero or less means none.
  Seconds timeout{12};
  // Longest wait for the reply's headers or for its next piece of body, as a time-out like the
  // total one; zero or less means none.
  Seconds idleTimeout{0};
  // When false, a 3xx comes back as the reply, with its Location header. A redirect that would
  // leave http and https, or go from https to http, is not followed either.
  bool followRedirects = false;
  // Largest body accepted, in bytes, counted as decoded.
  qint64 maxBytes = 10 * 1024 * 1024;
};

struct HttpResponse {
  std::optional<int> status;
  HttpHeaders headers;
  QByteArray body;
  // Where the reply came from, after any redirects followed.
  QUrl url;

  std::optional<QByteArray> header(QByteArrayView name) const { return findHeader(headers, name); }
};

class HttpError : public std::exception {
public:
  enum class Kind { timeout, transport, notHTTP, tooLarge, connectionLost, cannotConnect };

  HttpError(Kind kind, QString message) : kind(kind), message(std::move(message)), text(this->message.toStdString()) {}
  const char* what() const noexcept override { return text.c_str(); }

  Kind kind;
  QString message;

private:
  std::string text;
};

class HttpClient {
public:
  virtual ~HttpClient() = default;
  // Throws HttpError or Cancelled.
  virtual QCoro::Task<HttpResponse> send(HttpRequest request, CancelToken token) = 0;

  // The app's client over the network. Main thread only; it lives as long as the application object.
  static HttpClient& shared();
  // The module that clients made with no module of their own load, in place of the one beside the
  // executable; named before the first request.
  static void useModule(const QString& path);
  // A client over the network from the module file at `path`, loaded by its first request.
  static std::unique_ptr<HttpClient> fromModule(const QString& path, Clock& clock = Clock::system());

  // What the module exports: `moduleEntry`, called with `moduleVersion` and the clock, gives a new
  // client, or none when the module was built against another version of this interface.
  static constexpr int moduleVersion = 1;
  static constexpr const char* moduleEntry = "veltrax_network_create";
  static constexpr const char* moduleName = "veltrax-network.so";
};

// The client over the network: it loads its module at the first request and hands every request
// to the module's client. It must outlive the requests it sends. Main thread only.
class NetworkHttpClient final : public HttpClient {
public:
  // Time-outs run on `clock`, so tests can move time by hand. The module is the one `useModule`
  // named, else the one beside the executable.
  explicit NetworkHttpClient(Clock& clock = Clock::system());
  NetworkHttpClient(QString modulePath, Clock& clock);
  ~NetworkHttpClient() override;
  NetworkHttpClient(const NetworkHttpClient&) = delete;
  NetworkHttpClient& operator=(const NetworkHttpClient&) = delete;

  QCoro::Task<HttpResponse> send(HttpRequest request, CancelToken token) override;

private:
  HttpClient* loaded();

  std::optional<QString> modulePath;
  Clock& clock;
  bool tried = false;
  std::unique_ptr<HttpClient> inner;
};
