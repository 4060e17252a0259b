#pragma once
// The shared cache of the public DeFi protocols list: fetched at most once every 1800 s and
// searched by X handle. Main thread only; a lookup that waits for the network lets the next one
// in, so two lookups that find the list stale both fetch and the later answer stays.

#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/Task.h"
#include "scanner/XProject.h"

#include <QList>
#include <QString>

class ProjectDirectory {
public:
  ProjectDirectory(HttpClient& client, Clock& clock) : client(client), clock(clock) {}

  // Over the app's client (redirects followed) and the system clock; made on first use.
  static ProjectDirectory& shared();

  // The listed projects whose X account is `handle` (any letter case) and whose slug is plain.
  // Throws HttpError, ResponseError (a status other than 200), JsonError or Cancelled; a failure
  // leaves the cache as it was.
  QCoro::Task<QList<XProject>> projects(QString handle, CancelToken token);

  QList<XProject> records;
  Date loaded = distantPast;

private:
  HttpClient& client;
  Clock& clock;
};
