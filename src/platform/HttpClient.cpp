#include "platform/HttpClient.h"

#include "platform/Module.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

namespace {

QString& chosenModule() {
  static QString path;
  return path;
}

// A module that cannot be used fails each request as the network would; the loader says why once,
// for whoever installed it.
QCoro::Task<HttpResponse> unavailable(CancelToken token) {
  token.check();
  throw HttpError(HttpError::Kind::transport, QStringLiteral("the network module could not be loaded"));
  co_return HttpResponse{};
}

}  // namespace

NetworkHttpClient::NetworkHttpClient(Clock& clock) : clock(clock) {}

NetworkHttpClient::NetworkHttpClient(QString modulePath, Clock& clock)
    : modulePath(std::move(modulePath)), clock(clock) {}

NetworkHttpClient::~NetworkHttpClient() = default;

HttpClient* NetworkHttpClient::loaded() {
  if (tried) return inner.get();
  tried = true;
  // The client and Qt's network layer live in the module.
  const QString path = modulePath ? *modulePath : Module::chosenOrBeside(chosenModule(), moduleName);
  inner.reset(Module::create<HttpClient>(path, moduleEntry, moduleVersion, clock));
  return inner.get();
}

QCoro::Task<HttpResponse> NetworkHttpClient::send(HttpRequest request, CancelToken token) {
  if (HttpClient* client = loaded()) return client->send(std::move(request), std::move(token));
  return unavailable(std::move(token));
}

void HttpClient::useModule(const QString& path) {
  chosenModule() = path;
}

std::unique_ptr<HttpClient> HttpClient::fromModule(const QString& path, Clock& clock) {
  return std::make_unique<NetworkHttpClient>(path, clock);
}

HttpClient& HttpClient::shared() {
  Q_ASSERT(QCoreApplication::instance());
  // Owned by the application object, so the module's client goes before Qt's network layer does.
  struct Holder : QObject {
    using QObject::QObject;
    NetworkHttpClient client;
  };
  static QPointer<Holder> holder;
  if (!holder) holder = new Holder(QCoreApplication::instance());
  return holder->client;
}
