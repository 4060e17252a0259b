#pragma once
// The scanner's access to the archive's saved histories: a deadline and the two requests it
// builds. How an access is obtained and how it authenticates belong to each implementation; no
// service issues one to this build, so the app never holds one. An access stays in memory: its
// secret is never stored, logged or shown.

#include "model/XReport.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"

#include <QString>

#include <optional>

class ArchiveAccess {
public:
  virtual ~ArchiveAccess() = default;

  // True while `now` is before the access's own deadline.
  bool valid(Date now) const { return now < deadline(); }

  // One page of a handle's saved history, served from stored data at no cost; none when it
  // cannot be built. Pages run from 1 to 1000.
  std::optional<HttpRequest> historyRequest(const QString& user, qint64 page) const {
    if (!inRange(page)) return std::nullopt;
    return settled(buildHistory(user, page));
  }
  // One page of a report that the archive fetches and stores; none when it cannot be built.
  std::optional<HttpRequest> request(const QString& user, XReport type, qint64 page) const {
    if (!inRange(page)) return std::nullopt;
    return settled(buildReport(user, type, page));
  }

protected:
  virtual Date deadline() const = 0;
  // The builders alone add the access's authentication, as credentials.
  virtual std::optional<HttpRequest> buildHistory(const QString& user, qint64 page) const = 0;
  virtual std::optional<HttpRequest> buildReport(const QString& user, XReport type, qint64 page) const = 0;

private:
  static bool inRange(qint64 page) { return page >= 1 && page <= 1000; }
  static std::optional<HttpRequest> settled(std::optional<HttpRequest> request) {
    if (!request) return std::nullopt;
    // An answer from elsewhere is no answer of the archive.
    request->followRedirects = false;
    return request;
  }
};
