#include "platform/HttpClient.h"

#include "platform/Module.h"

#include <QCoreApplication>
#include <QFile>
#include <QObject>
#include <QPointer>

#include <cstdio>

namespace {

using Entry = HttpClient* (*)(int, Clock&);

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
  const QString path = modulePath                 ? *modulePath
                       : chosenModule().isEmpty() ? Module::besideExecutable(QString::fromLatin1(moduleName))
                                                  : chosenModule();
  // The module stays loaded for the rest of the process: the client and Qt's network layer live in
  // it.
  const auto entry = reinterpret_cast<Entry>(Module::symbolAt(path, moduleEntry));
  inner.reset(entry ? entry(moduleVersion, clock) : nullptr);
  if (entry && !inner)
    std::fprintf(stderr, "Veltrax: %s: built for another version of the app\n", QFile::encodeName(path).constData());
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
