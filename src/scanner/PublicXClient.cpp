/*
 * Fetches profiles, rename counts, single posts and timelines from FxTwitter's API and accepts a
 * reply only if it fits what was asked. The public coroutines check their argument, build a
 * relative path and pass it through address, exchange, judge and decode, most of them by way of
 * get. Bad input and unfitting replies end in a Problem, while timeouts and lost connections stay
 * HttpErrors. Nothing is kept between calls: transport and clock come in with the Link.
 */
#include "scanner/PublicXClient.h"

#include "model/UrlParts.h"
#include "model/XHandle.h"
#include "model/XReader.h"
#include "platform/JsonReader.h"
#include "scanner/ScannerHosts.h"

namespace PublicX {

namespace {

constexpr Seconds attemptTimeout{7};
constexpr Seconds retryPause{0.35};
// Matches the count=20 in the timeline paths and cuts the list if the server sends more.
constexpr qsizetype postsRead = 20;

bool passing(const HttpError& e) {
  return e.kind == HttpError::Kind::timeout || e.kind == HttpError::Kind::connectionLost ||
         e.kind == HttpError::Kind::cannotConnect;
}

// A response without a status compares unequal to all three and is not retried.
bool passingStatus(const HttpResponse& r) {
  return r.status == 502 || r.status == 503 || r.status == 504;
}

// "/2/" + path on the API host, read whole: a "?" in the path starts the query, and nothing in it
// may move the request to another host.
std::optional<QUrl> address(const QString& path) {
  const QUrl base = ScannerHosts::current().fxTwitter;
  QString origin = base.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::FullyEncoded);
  while (origin.endsWith(u'/')) origin.chop(1);
  const QString text = origin + QStringLiteral("/2/") + path;
  // The finished text is split again and must still name the configured host, with no user or
  // password.
  const std::optional<UrlParts> parts = UrlParts::split(text);
  if (!parts || !parts->host || parts->host->toLower() != base.host().toLower() || parts->user || parts->password)
    return std::nullopt;
  // QUrl gives -1 for a port that is not written out, which has to match an absent port in the
  // split text.
  const QString wantedPort = base.port() < 0 ? QString() : QString::number(base.port());
  if (parts->port.value_or(QString()) != wantedPort) return std::nullopt;
  // A second, strict parse by QUrl must agree on the host, since QUrl is what the request will
  // use.
  const QUrl url = QUrl::fromEncoded(text.toUtf8(), QUrl::StrictMode);
  if (!url.isValid() || url.host().toLower() != base.host().toLower()) return std::nullopt;
  return url;
}

// One reply to the path, after the retry a post path may take.
QCoro::Task<HttpResponse> exchange(const QString& path, Link link, CancelToken token) {
  const std::optional<QUrl> url = address(path);
  if (!url) throw Problem::invalid();
  HttpRequest request;
  request.url = *url;
  request.timeout = attemptTimeout;
  // A redirect comes back as a plain 3xx status, which judge raises as Problem::http, so the
  // request never follows it to another host.
  request.followRedirects = false;
  request.maxBytes = XReader::maxBody;
  request.headers = {{"Accept", "application/json"}};
  HttpResponse response;
  try {
    response = co_await statusRequest(std::move(request), path.startsWith(u"status/"), link, token);
  } catch (const HttpError& e) {
    // An oversized body is reported as decode would report it, and a reply that is not HTTP gets
    // status 0, as judge gives one without a status.
    if (e.kind == HttpError::Kind::tooLarge) throw Problem::invalid();
    if (e.kind == HttpError::Kind::notHTTP) throw Problem::http(0);
    throw;
  }
  // Drops a reply that arrived after the caller cancelled.
  token.check();
  co_return response;
}

Response judge(const QString& path, const HttpResponse& response) {
  const int status = response.status.value_or(0);
  if (status == 200) return decode(response.body, std::nullopt);
  // For a single post, 404 and 410 can be an answer: decode accepts them if the body is a
  // tombstone for a deleted post.
  if (path.startsWith(u"status/") && (status == 404 || status == 410)) return decode(response.body, status);
  throw Problem::http(status);
}

}  // namespace

// Sends at most twice. The first send gets a copy of the request because the second may need it,
// and the second outcome stands, good or bad.
QCoro::Task<HttpResponse> statusRequest(HttpRequest request, bool canRetry, Link link, CancelToken token) {
  try {
    HttpResponse first = co_await link.transport.send(request, token);
    if (!canRetry || !passingStatus(first)) co_return first;
  } catch (const HttpError& e) {
    // A passing error falls out of the handler to the pause below, as co_await is not allowed
    // inside a catch block.
    if (!canRetry || !passing(e)) throw;
  }
  token.check();
  co_await sleep(link.clock, retryPause, token);
  co_return co_await link.transport.send(std::move(request), token);
}

// Without a missing status the body's own code must be 200, whatever the HTTP status said. With
// one, every tombstone field must fit: a 404 with reason "deleted" passes, and any other reason
// raises Problem::http(404).
Response decode(const QByteArray& body, std::optional<int> missing) {
  if (body.size() > XReader::maxBody) throw Problem::invalid();
  const Response r = Response::read(JsonReader::object(JsonReader::parse(body)));
  if (!missing) {
    if (r.code != 200) throw Problem::http(int(r.code));
    return r;
  }
  const bool deleted = (*missing == 404 || *missing == 410) && r.code == *missing && r.status &&
                       r.status->provider == u"twitter" && r.status->type == u"tombstone" &&
                       r.status->reason == u"deleted";
  if (!deleted) throw Problem::http(*missing);
  return r;
}

// Takes the path by value so that it lives in this coroutine's frame while exchange holds a
// reference to it.
QCoro::Task<Response> get(QString path, Link link, CancelToken token) {
  const HttpResponse response = co_await exchange(path, link, token);
  co_return judge(path, response);
}

QCoro::Task<Profile> profile(QString text, bool byID, Link link, CancelToken token) {
  if (byID ? !validID(text) : !bareHandle(text)) throw Problem::invalid();
  const QString path = QStringLiteral("profile/") + (byID ? QStringLiteral("id:") : QString()) + text +
                       QStringLiteral("?about_account=1");
  const Response r = co_await get(path, link, token);
  if (!r.user || !validID(r.user->id) || !bareHandle(r.user->screen_name)) throw Problem::invalid();
  // An ID must match exactly, a handle regardless of case: asking for "alice" accepts "Alice".
  if (byID ? r.user->id != text : r.user->screen_name.toLower() != text.toLower()) throw Problem::invalid();
  co_return *r.user;
}

QCoro::Task<About> about(QString handle, Link link, CancelToken token) {
  if (!bareHandle(handle)) throw Problem::invalid();
  const Response r = co_await get(QStringLiteral("profile/") + handle + QStringLiteral("/about"), link, token);
  // A reply that names no handle changes is a failure, not a zero.
  if (!r.about_account || !r.about_account->username_changes || !r.about_account->username_changes->count ||
      *r.about_account->username_changes->count < 0)
    throw Problem::invalid();
  co_return *r.about_account;
}

QCoro::Task<Entry> entry(QString id, Link link, CancelToken token) {
  if (!validID(id)) throw Problem::invalid();
  const Response r = co_await get(QStringLiteral("status/") + id, link, token);
  if (!r.status) throw Problem::invalid();
  Entry found = *r.status;
  // FxTwitter's API leaves a tombstone's ID out at times; the tombstone answers the ID asked for.
  if (!found.id && found.type == u"tombstone") found.id = id;
  // Catches a reply about another post, and one without an ID that is not a tombstone.
  if (found.id != id) throw Problem::invalid();
  co_return found;
}

QCoro::Task<std::pair<Profile, QList<XResult::Post>>> feed(QString handle, Link link, CancelToken token) {
  if (!bareHandle(handle)) throw Problem::invalid();
  const Response r =
      co_await get(QStringLiteral("profile/") + handle + QStringLiteral("/statuses?count=20"), link, token);
  if (!r.results) throw Problem::invalid();
  const Date now = link.clock.now();
  std::optional<Profile> first;
  QList<XResult::Post> posts;
  for (const Entry& e : r.results->mid(0, postsRead)) {
    std::optional<std::pair<Profile, XResult::Post>> own;
    try {
      own = attributed(e, handle, now);
    } catch (const Problem&) {
      // An entry that cannot be attributed to the handle is skipped and does not spoil the feed.
      // If none can be, there is no profile to return and the call fails.
      continue;
    }
    if (!first) first = own->first;
    // Two accounts that once bore the same handle make no one feed.
    if (own->first.id != first->id) throw Problem::invalid();
    posts.append(own->second);
  }
  if (!first) throw Problem::invalid();
  co_return std::pair{*first, posts};
}

QCoro::Task<QList<XResult::Post>> recent(Profile account, Link link, CancelToken token) {
  if (!validID(account.id) || account.protected_.value_or(false)) throw Problem::invalid();
  const QString path = QStringLiteral("profile/id:") + account.id + QStringLiteral("/statuses?count=20");
  // Calls exchange rather than get, because judge would turn the 404 of an empty timeline into an
  // error.
  const HttpResponse response = co_await exchange(path, link, token);
  std::optional<Response> r;
  // FxTwitter answers an empty timeline with a 404 whose body says 404 and holds no posts.
  if (response.status == 404) {
    try {
      const Response empty = Response::read(JsonReader::object(JsonReader::parse(response.body)));
      if (empty.code == 404 && (!empty.results || empty.results->isEmpty())) co_return QList<XResult::Post>{};
    } catch (const JsonError&) {
    }
  }
  // A 404 with an unreadable body or with posts in it ends here as Problem::http(404), since this
  // is not a post path.
  r = judge(path, response);
  if (!r->results) throw Problem::invalid();
  const Date now = link.clock.now();
  QList<XResult::Post> posts;
  for (const Entry& e : r->results->mid(0, postsRead))
    if (std::optional<XResult::Post> post = e.original(account, now)) posts.append(*post);
  co_return posts;
}

}  // namespace PublicX
