/*
 * Reads an account's posts through one of two web services that differ in endpoint, key header and
 * reply fields. request builds the call, load sends it and returns the body of a 200 answer,
 * decode checks that body against the handle and makes a Page, and Feed::append joins pages and
 * offers the cursor for the next request. About is a separate read that request allows for get
 * alone. Hosts holds the service addresses, shared by all readers and replaced as a whole.
 */
#include "model/XReader.h"

#include "model/WebHosts.h"
#include "model/XHandle.h"
#include "platform/InternetDates.h"
#include "platform/JsonReader.h"
#include "platform/Text.h"

namespace {

constexpr qsizetype maxKeyBytes = 512;
constexpr qsizetype maxCursorBytes = 4096;
// Posts past the twentieth in a reply are not examined, though Page::returned still counts them.
constexpr qsizetype postsRead = 20;
constexpr qint64 pageLimit = 5;
constexpr qsizetype maxPostCharacters = 10'000;

XReader::Hosts& hosts() {
  static XReader::Hosts value;
  return value;
}

// Every byte but the unreserved ones is escaped, so a cursor's "&", "=", "#" or "+" stays
// inside its value.
QByteArray queryValue(const QString& value) {
  return QUrl::toPercentEncoding(value);
}

// Any JSON value but null marks the key as present.
bool marked(const QJsonObject& o, QStringView key) {
  const auto it = o.constFind(key);
  return it != o.constEnd() && !it->isNull() && !it->isUndefined();
}

std::optional<QList<XReader::Tweet>> tweetList(const QJsonObject& o) {
  // None stays apart from an empty list: decode refuses a reply with no list but accepts an empty
  // one as a page without posts.
  const std::optional<QJsonArray> list = JsonReader::array(o, u"tweets");
  if (!list) return std::nullopt;
  QList<XReader::Tweet> out;
  out.reserve(list->size());
  for (const QJsonValue& v : *list) out.append(XReader::Tweet::read(JsonReader::object(v)));
  return out;
}

bool sameHandle(const QString& a, const QString& b) {
  return a.toLower() == b.toLower();
}

}  // namespace

const QList<XReader>& XReader::allCases() {
  static const QList<XReader> all{XReader::get, XReader::twitter};
  return all;
}

QString XReader::rawValue() const {
  return value == get ? QStringLiteral("GetXAPI") : QStringLiteral("TwitterAPI.io");
}

std::optional<XReader> XReader::named(QStringView raw) {
  for (const XReader& r : allCases())
    if (r.rawValue() == raw) return r;
  return std::nullopt;
}

QUrl XReader::accountURL() const {
  const Hosts& h = Hosts::current();
  QString site = (value == get ? h.getSite : h.twitterSite).trimmed();
  if (!site.contains(u"://")) site.prepend(QStringLiteral("https://"));
  while (site.endsWith(u'/')) site.chop(1);
  return QUrl(site + (value == get ? QStringLiteral("/signup") : QStringLiteral("/dashboard")));
}

bool XReader::valid(QStringView key) {
  const QByteArray bytes = key.toUtf8();
  if (bytes.isEmpty() || bytes.size() > maxKeyBytes) return false;
  // Only visible ASCII passes, 33 to 126, so no space or line break can reach the header the key
  // is sent in. A byte above 127 fails one bound or the other, depending on whether char is
  // signed.
  for (char c : bytes)
    if (c < 33 || c > 126) return false;
  return true;
}

HttpRequest XReader::request(const QString& handle, const QString& secret, const std::optional<QString>& cursor,
                             bool about) const {
  if (!valid(secret) || !bareHandle(handle)) throw PublicX::Problem::invalid();
  // The about read has no pages and is offered for get alone, so any other combination is refused
  // before a request exists.
  if (about && (value != get || cursor)) throw PublicX::Problem::invalid();
  if (cursor && (cursor->isEmpty() || utf8Size(*cursor) > maxCursorBytes)) throw PublicX::Problem::invalid();
  const Hosts& h = Hosts::current();
  // keyedBase admits https, or http to loopback, so the key does not cross a network in clear
  // text.
  const std::optional<QString> base = WebHosts::keyedBase(value == get ? h.getAPI : h.twitterAPI);
  if (!base) throw PublicX::Problem::invalid();
  const QString endpoint = about          ? QStringLiteral("user_about")
                           : value == get ? QStringLiteral("tweets")
                                          : QStringLiteral("last_tweets");
  // A cursor of "a&b=" is sent as "&cursor=a%26b%3D"; the URL is then parsed as already encoded,
  // which keeps those escapes.
  QByteArray query = "userName=" + queryValue(handle);
  if (cursor) query += "&cursor=" + queryValue(*cursor);
  const QUrl url =
      QUrl::fromEncoded(base->toUtf8() + "/twitter/user/" + endpoint.toUtf8() + '?' + query, QUrl::StrictMode);
  if (!url.isValid()) throw PublicX::Problem::invalid();

  HttpRequest r;
  r.url = url;
  r.timeout = Seconds(12);
  // Following a redirect could carry the key to a host that keyedBase never checked; load reports
  // such an answer by its HTTP status.
  r.followRedirects = false;
  r.headers = {{"Accept", "application/json"}};
  if (value == twitter)
    r.credentials = {{"X-API-Key", secret.toUtf8()}};
  else
    r.credentials = {{"Authorization", "Bearer " + secret.toUtf8()}};
  return r;
}

// The request is taken by value so that it lives in the coroutine; the client is only referenced
// and must outlive the task. Cancellation is checked before sending and again afterwards, so a
// late answer is dropped.
QCoro::Task<QByteArray> XReader::load(HttpRequest request, HttpClient& via, CancelToken token) {
  token.check();
  // The cap is enforced while reading: a body at the limit is refused before it is held whole.
  request.maxBytes = maxBody;
  HttpResponse response;
  try {
    response = co_await via.send(std::move(request), token);
  } catch (const HttpError& e) {
    // A body over the cap counts as invalid data and a non-HTTP answer as status 0; other
    // transport errors pass through unchanged.
    if (e.kind == HttpError::Kind::tooLarge) throw PublicX::Problem::invalid();
    if (e.kind == HttpError::Kind::notHTTP) throw PublicX::Problem::http(0);
    throw;
  }
  token.check();
  if (!response.status) throw PublicX::Problem::http(0);
  if (*response.status != 200) throw PublicX::Problem::http(*response.status);
  if (response.body.size() > maxBody) throw PublicX::Problem::invalid();
  co_return response.body;
}

PublicX::Profile XReader::Author::profile(const QString& handle, const std::optional<QString>& expected) const {
  // The protected flag comes under two names; either one set refuses the account, and an absent
  // flag counts as unset.
  if (!PublicX::validID(id) || (expected && *expected != id) || !sameHandle(userName, handle) ||
      isProtected.value_or(false) || protected_.value_or(false))
    throw PublicX::Problem::invalid();
  return PublicX::Profile{id, userName, name, followers, std::nullopt, std::nullopt};
}

XReader::Author XReader::Author::read(const QJsonObject& o) {
  return {JsonReader::requiredString(o, u"id"),   JsonReader::requiredString(o, u"userName"),
          JsonReader::string(o, u"name"),         JsonReader::integer(o, u"followers"),
          JsonReader::boolean(o, u"isProtected"), JsonReader::boolean(o, u"protected")};
}

// Gives none, rather than throwing, for a repost or a post without a usable ID, text or date, so
// decode can skip it and keep the page.
std::optional<XResult::Post> XReader::Tweet::original(Date now) const {
  if (type && *type != u"tweet") return std::nullopt;
  if (!id || !PublicX::validID(*id) || !text || text->isEmpty()) return std::nullopt;
  // Catches a repost recognisable only by its text, when the reply carries none of the marks
  // tested next.
  if (text->trimmed().startsWith(u"RT @")) return std::nullopt;
  if (isRetweet.value_or(false) || isRepost.value_or(false) || retweeted_tweet || retweetedTweet) return std::nullopt;
  if (!createdAt) return std::nullopt;
  std::optional<Date> at = patternDate(*createdAt, QStringLiteral("EEE MMM dd HH:mm:ss Z yyyy"), "en_US_POSIX");
  if (!at) at = internetDate(*createdAt, false);
  if (!at) return std::nullopt;
  const double seconds = secondsSince1970(*at);
  // Negated comparisons refuse NaN too. The local clock may lag a little: a post 89 seconds ahead
  // passes, one 90 seconds ahead does not.
  if (!(seconds > 0) || !(seconds < secondsSince1970(now) + 90)) return std::nullopt;
  // Cuts between graphemes, so an emoji or accented letter is not split.
  return XResult::Post{*id, seconds, truncateGraphemes(*text, maxPostCharacters), false};
}

XReader::Tweet XReader::Tweet::read(const QJsonObject& o) {
  Tweet t;
  t.type = JsonReader::string(o, u"type");
  t.id = JsonReader::string(o, u"id");
  t.text = JsonReader::string(o, u"text");
  t.createdAt = JsonReader::string(o, u"createdAt");
  if (const std::optional<QJsonObject> a = JsonReader::object(o, u"author")) t.author = Author::read(*a);
  t.isRetweet = JsonReader::boolean(o, u"isRetweet");
  t.isRepost = JsonReader::boolean(o, u"isRepost");
  t.retweeted_tweet = marked(o, u"retweeted_tweet");
  t.retweetedTweet = marked(o, u"retweetedTweet");
  return t;
}

XReader::Envelope XReader::Envelope::read(const QJsonObject& o) {
  // The list, flag and cursor may stand at the top level or under "data"; both are kept, and
  // decode chooses between them.
  Envelope e;
  if (const std::optional<QJsonObject> d = JsonReader::object(o, u"data"))
    e.data = Body{tweetList(*d), JsonReader::boolean(*d, u"has_next_page"), JsonReader::string(*d, u"next_cursor")};
  e.userName = JsonReader::string(o, u"userName");
  e.userId = JsonReader::string(o, u"userId");
  e.status = JsonReader::string(o, u"status");
  e.next_cursor = JsonReader::string(o, u"next_cursor");
  e.tweets = tweetList(o);
  e.has_more = JsonReader::boolean(o, u"has_more");
  e.has_next_page = JsonReader::boolean(o, u"has_next_page");
  return e;
}

PublicX::Changes XReader::About::validated(const QString& handle, const std::optional<QString>& expected) const {
  if (status != u"success" || !sameHandle(data.userName, handle) || !PublicX::validID(data.id) ||
      (expected && *expected != data.id) || data.usernameChanges.count < 0)
    throw PublicX::Problem::invalid();
  return PublicX::Changes{data.usernameChanges.count, data.usernameChanges.lastChangedAt};
}

XReader::About XReader::About::decode(const QByteArray& body) {
  const QJsonObject o = JsonReader::object(JsonReader::parse(body));
  const QJsonObject d = JsonReader::requiredObject(o, u"data");
  const QJsonObject c = JsonReader::requiredObject(d, u"usernameChanges");
  return About{
      JsonReader::requiredString(o, u"status"),
      Record{JsonReader::requiredString(d, u"id"), JsonReader::requiredString(d, u"userName"),
             Record::Changes{JsonReader::requiredInteger(c, u"count"), JsonReader::string(c, u"lastChangedAt")}}};
}

void XReader::Feed::append(const Page& page) {
  ++pages;
  returned += page.returned;
  if (!owner) owner = page.profile;
  QSet<QString> ids;
  for (const XResult::Post& post : entries) ids.insert(post.id);
  for (const XResult::Post& post : page.entries) {
    // Pages can overlap when posts arrive between requests; the first copy stays.
    if (ids.contains(post.id)) continue;
    ids.insert(post.id);
    entries.append(post);
  }
  // Cleared first, so a page without a usable cursor ends the feed. The fifth page offers none,
  // and a cursor seen before is refused, or the same pages could be asked for again. The size
  // bounds match those in request.
  next.reset();
  const std::optional<QString>& cursor = page.cursor;
  if (pages < pageLimit && cursor && !cursor->isEmpty() && utf8Size(*cursor) <= maxCursorBytes &&
      !cursors.contains(*cursor)) {
    cursors.insert(*cursor);
    next = cursor;
  }
}

XReader::Page XReader::decode(const QByteArray& body, const QString& handle, const std::optional<QString>& expected,
                              Date now) const {
  const Envelope e = Envelope::read(JsonReader::object(JsonReader::parse(body)));
  if (e.status && *e.status != u"success") throw PublicX::Problem::invalid();
  if (e.userName && !sameHandle(*e.userName, handle)) throw PublicX::Problem::invalid();
  // The top-level list wins even when empty; the one under "data" serves only when it is absent.
  const std::optional<QList<Tweet>> list = e.tweets ? e.tweets : e.data ? e.data->tweets : std::nullopt;
  if (!list) throw PublicX::Problem::invalid();
  if (e.userId && (!PublicX::validID(*e.userId) || (expected && *expected != *e.userId)))
    throw PublicX::Problem::invalid();

  Page page;
  QSet<QString> seen;
  for (const Tweet& tweet : list->mid(0, postsRead)) {
    if (!tweet.author || !sameHandle(tweet.author->userName, handle)) continue;
    // One post of the account with a bad, another or a protected author spoils the page.
    const std::optional<QString> wanted = page.profile ? std::optional(page.profile->id)
                                          : expected   ? expected
                                                       : e.userId;
    // Runs before the repost filter, so a repost's listed author must pass too. Once one author
    // has matched, later ones must carry the same ID.
    page.profile = tweet.author->profile(handle, wanted);
    if (const std::optional<XResult::Post> post = tweet.original(now); post && !seen.contains(post->id)) {
      seen.insert(post->id);
      page.entries.append(*post);
    }
  }
  // Posts by others alone do not show that the account was read, so such a page is refused; an
  // empty list passes.
  if (!list->isEmpty() && !page.profile) throw PublicX::Problem::invalid();

  // The first flag present decides: has_more false ends paging even if has_next_page is true.
  const bool more = e.has_more                        ? *e.has_more
                    : e.has_next_page                 ? *e.has_next_page
                    : e.data && e.data->has_next_page ? *e.data->has_next_page
                                                      : false;
  if (more && !list->isEmpty())
    page.cursor = e.next_cursor ? e.next_cursor : e.data ? e.data->next_cursor : std::nullopt;
  page.returned = list->size();
  return page;
}

const XReader::Hosts& XReader::Hosts::current() {
  return hosts();
}

void XReader::Hosts::load(const SettingsStore& store) {
  Hosts value;
  auto take = [&](const char* key, QString& field) {
    // An empty setting keeps the default. API hosts are not checked here but by keyedBase, at each
    // request.
    if (const std::optional<QString> stored = store.string(QString::fromLatin1(key)); stored && !stored->isEmpty())
      field = *stored;
  };
  take("getXAPIHost", value.getAPI);
  take("getXAPISite", value.getSite);
  take("twitterAPIHost", value.twitterAPI);
  take("twitterAPISite", value.twitterSite);
  set(value);
}

void XReader::Hosts::set(const Hosts& value) {
  hosts() = value;
}
