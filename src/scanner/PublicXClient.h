#pragma once
// The keyless FxTwitter client (its JSON API, version 2): one GET per lookup against the
// "fxTwitterHost" setting, post requests retried once after a passing failure, and the lookups
// the scanner's public fetch and deletion checks run. The records and the rules that need no
// request are in model/PublicX.h.
//
// Every lookup refuses an input that is not a handle in its normal form or a valid ID before
// anything is sent, and a reply that does not hold what was asked for (PublicX::Problem).

#include "model/PublicX.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/Task.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace PublicX {

// What a lookup runs on: the transport (the scanner's redirect-refusing one) and the clock of the
// retry pause and of the "not in the future" rule.
struct Link {
  HttpClient& transport;
  Clock& clock;
};

// The reply to "/2/" + `path` on the FxTwitter host. A "status/" path is retried once, 0.35 s
// later, after a time-out, a lost connection, a refused one or a 502 to 504, and accepts a 404
// or 410 only as a deleted post's tombstone. PublicX::Problem for a path that leaves the host, a
// body of 6,000,000 bytes or more and any status not accepted; the transport's errors otherwise.
QCoro::Task<Response> get(QString path, Link link, CancelToken token);
// At most two sends of `request`; the second only when `canRetry` and the first failed in
// passing. The second outcome is final.
QCoro::Task<HttpResponse> statusRequest(HttpRequest request, bool canRetry, Link link, CancelToken token);
// The acceptance rule for a body: its "code" must be 200, or with `missing` (a 404 or 410 of a
// post) the same status as a deleted post's tombstone. JsonError for a body that does not decode.
Response decode(const QByteArray& body, std::optional<int> missing);

// An account by handle, or by numeric user ID with `byID`, with its about block.
QCoro::Task<Profile> profile(QString text, bool byID, Link link, CancelToken token);
// An account's handle-change summary alone.
QCoro::Task<About> about(QString handle, Link link, CancelToken token);
// One post, or the tombstone of a deleted one.
QCoro::Task<Entry> entry(QString id, Link link, CancelToken token);
// An account's recent own posts by its handle, with the profile taken from their author.
QCoro::Task<std::pair<Profile, QList<XResult::Post>>> feed(QString handle, Link link, CancelToken token);
// An account's recent own posts from a known, unprotected profile; maybe none.
QCoro::Task<QList<XResult::Post>> recent(Profile account, Link link, CancelToken token);

}  // namespace PublicX
