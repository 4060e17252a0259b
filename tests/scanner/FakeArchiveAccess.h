/*
 * Builds two kinds of archive request from a fixed base address, without sending anything: each
 * builder composes a path and hands it to one private helper, which sets the URL and the
 * credentials.
 */
#pragma once
// An archive access for tests: a deadline, a base address and a token sent as its bearer.

#include "scanner/ArchiveAccess.h"

#include <QUrl>

#include <memory>

class FakeArchiveAccess final : public ArchiveAccess {
public:
  explicit FakeArchiveAccess(Date until, QString base = QStringLiteral("https://archive.test"),
                             QByteArray token = "fake-token")
      : until(until), base(std::move(base)), token(std::move(token)) {}

  static std::shared_ptr<const ArchiveAccess> make(Date until, QString base = QStringLiteral("https://archive.test")) {
    return std::make_shared<FakeArchiveAccess>(until, std::move(base));
  }

  Date until;
  QString base;
  QByteArray token;

protected:
  Date deadline() const override { return until; }
  std::optional<HttpRequest> buildHistory(const QString& user, qint64 page) const override {
    return build(QStringLiteral("/api/external/social/saved/") + user + QStringLiteral("?page=") +
                 QString::number(page));
  }
  // The first page goes without a query: page 1 of a report ends in the user name and page 2 in
  // ?page=2, whereas buildHistory sends the number even for page 1.
  std::optional<HttpRequest> buildReport(const QString& user, XReport type, qint64 page) const override {
    QString path = QStringLiteral("/api/external/social/social-") + rawValue(type) + u'/' + user;
    if (page > 1) path += QStringLiteral("?page=") + QString::number(page);
    return build(path);
  }

private:
  std::optional<HttpRequest> build(const QString& path) const {
    HttpRequest request;
    // Strict parsing turns a malformed address into an invalid URL instead of repairing it, and
    // the request is still returned.
    request.url = QUrl(base + path, QUrl::StrictMode);
    request.acceptJSON = false;
    request.credentials = {{"Authorization", "Bearer " + token}};
    return request;
  }
};
