/*
 * Decodes JSON replies about X accounts and posts, and decides which entries count as an account's
 * own posts. Response::read builds the whole tree, each record reading its own fields and nested()
 * descending into the optional inner objects; a JsonError passes up through all of them, except
 * from an author block, where Entry::read stops it. The post rules then work on decoded entries
 * alone: attributed() checks the author, makes a profile of it and lets Entry::original judge the
 * rest. No state is kept between calls, and the current time comes in as `now`.
 */
#include "model/PublicX.h"

#include "model/ProfileEdge.h"
#include "model/UrlParts.h"
#include "model/XHandle.h"
#include "platform/HttpClient.h"
#include "platform/InternetDates.h"
#include "platform/JsonReader.h"
#include "platform/Text.h"
#include "platform/Translation.h"

namespace PublicX {

namespace {

// T needs a static read(). An absent object gives none, while an exception from T::read goes on to
// the caller.
template <class T>
std::optional<T> nested(const QJsonObject& o, QStringView key) {
  const std::optional<QJsonObject> inner = JsonReader::object(o, key);
  if (!inner) return std::nullopt;
  return T::read(*inner);
}

constexpr qsizetype maxPostCharacters = 10'000;

}  // namespace

std::optional<Date> Changes::last() const {
  if (!last_changed_at) return std::nullopt;
  if (auto exact = internetDate(*last_changed_at, true)) return exact;
  return internetDate(*last_changed_at, false);
}

Changes Changes::read(const QJsonObject& o) {
  return {JsonReader::integer(o, u"count"), JsonReader::string(o, u"last_changed_at")};
}

About About::read(const QJsonObject& o) {
  return {nested<Changes>(o, u"username_changes")};
}

std::optional<Changes> Profile::changes() const {
  return about_account ? about_account->username_changes : std::nullopt;
}

Profile Profile::read(const QJsonObject& o) {
  // The values are matched to the fields by position. `id` and `screen_name` have the same type,
  // so swapping them would still compile.
  return {JsonReader::requiredString(o, u"id"), JsonReader::requiredString(o, u"screen_name"),
          JsonReader::string(o, u"name"),       JsonReader::integer(o, u"followers"),
          nested<About>(o, u"about_account"),   JsonReader::boolean(o, u"protected")};
}

Owner Owner::read(const QJsonObject& o) {
  return {JsonReader::requiredString(o, u"id"), JsonReader::requiredString(o, u"screen_name"),
          JsonReader::string(o, u"name"), JsonReader::integer(o, u"followers"), JsonReader::boolean(o, u"protected")};
}

Entry Entry::read(const QJsonObject& o) {
  Entry e;
  e.id = JsonReader::string(o, u"id");
  e.type = JsonReader::string(o, u"type");
  e.provider = JsonReader::string(o, u"provider");
  e.reason = JsonReader::string(o, u"reason");
  e.text = JsonReader::string(o, u"text");
  e.created_timestamp = JsonReader::real(o, u"created_timestamp");
  // A broken author block costs the entry its author, not the reply.
  try {
    e.author = Owner::read(JsonReader::requiredObject(o, u"author"));
  } catch (const JsonError&) {
    // Only JsonError is absorbed; any other exception still leaves the function.
    e.author.reset();
  }
  const auto reposted = o.constFind(u"reposted_by");
  // The value itself is not decoded, so its shape cannot fail the reply.
  e.repost = reposted != o.constEnd() && !reposted->isNull() && !reposted->isUndefined();
  return e;
}

std::optional<XResult::Post> Entry::original(const Profile& account, Date now) const {
  // An empty optional is unequal to any text, so an entry without a provider or type is refused
  // too.
  if (provider != u"twitter" || type != u"status" || repost) return std::nullopt;
  if (!author || author->id != account.id) return std::nullopt;
  // The "RT @" test catches a repost that is marked only in its text.
  if (!id || !validID(*id) || !text || text->isEmpty() || text->startsWith(u"RT @")) return std::nullopt;
  if (!created_timestamp || !(*created_timestamp > 0)) return std::nullopt;
  // Both time tests are negated comparisons, so a NaN fails them. With `now` at 1000 s, a post
  // dated 1060 passes and one dated 1061 does not.
  if (!(*created_timestamp <= secondsSince1970(now) + 60)) return std::nullopt;
  return XResult::Post{*id, *created_timestamp, truncateGraphemes(*text, maxPostCharacters), false};
}

Response Response::read(const QJsonObject& o) {
  Response r;
  r.code = JsonReader::requiredInteger(o, u"code");
  r.user = nested<Profile>(o, u"user");
  r.about_account = nested<About>(o, u"about_account");
  // A missing list leaves `results` empty, while an empty array gives a list with no entries, so
  // callers can tell the two apart.
  if (const std::optional<QJsonArray> list = JsonReader::array(o, u"results")) {
    QList<Entry> entries;
    entries.reserve(list->size());
    for (const QJsonValue& v : *list) entries.append(Entry::read(JsonReader::object(v)));
    r.results = entries;
  }
  r.status = nested<Entry>(o, u"status");
  return r;
}

bool validID(QStringView text) {
  if (text.size() < 2 || text.size() > 20) return false;
  // Compared by range because QChar::isDigit also accepts the digits of other scripts.
  for (QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

std::optional<QString> statusID(QStringView text) {
  // Settles scheme, host and author, but also lets bare handles and profile links through. The
  // path test below sorts those out: "x.com/Ada" has one piece,
  // "x.com/Ada/status/123456789012345678" the three needed.
  if (!ProfileEdge::manualHandle(text)) return std::nullopt;
  const QStringView trimmed = text.trimmed();
  const QString link = trimmed.contains(u"://") ? trimmed.toString() : QStringLiteral("https://") + trimmed.toString();
  const auto parts = UrlParts::split(link);
  if (!parts) return std::nullopt;
  QList<QStringView> pieces = QStringView(parts->path).split(u'/', Qt::SkipEmptyParts);
  if (pieces.size() != 3 || pieces[1] != u"status" || !validID(pieces[2])) return std::nullopt;
  return pieces[2].toString();
}

std::pair<Profile, XResult::Post> attributed(const Entry& entry, const QString& handle, Date now) {
  const std::optional<Owner>& a = entry.author;
  // Only an explicit true counts as protected; an absent mark lets the post through.
  if (!a || !validID(a->id) || a->protected_.value_or(false) || !bareHandle(a->screen_name) ||
      a->screen_name.toLower() != handle.toLower())
    throw Problem::invalid();
  // The profile takes its id from the author, so the author comparison in original() holds here
  // and its other tests decide.
  const Profile profile{a->id, a->screen_name, a->name, a->followers, std::nullopt, a->protected_};
  const std::optional<XResult::Post> post = entry.original(profile, now);
  if (!post) throw Problem::invalid();
  return {profile, *post};
}

Availability availability(const Entry& entry, const QString& id, const QString& ownerID) {
  if (entry.id != id || entry.provider != u"twitter") return Availability::unknown;
  // A tombstone may lack an author and still count as deleted, but one naming another account does
  // not. A live status must name the owner.
  if (entry.type == u"tombstone" && entry.reason == u"deleted" && (!entry.author || entry.author->id == ownerID))
    return Availability::deleted;
  if (entry.type == u"status" && entry.author && entry.author->id == ownerID) return Availability::present;
  return Availability::unknown;
}

QString issue(std::exception_ptr error) {
  const QString unavailable = ::tr(QStringLiteral("Unavailable"));
  // Rethrowing lets the catch clauses sort the error by type. A null pointer must not be rethrown,
  // so it is tested first and ends as "Unavailable". A Problem with status 503 reads "Unavailable
  // · HTTP 503".
  try {
    if (error) std::rethrow_exception(error);
  } catch (const HttpError& e) {
    if (e.kind == HttpError::Kind::timeout) return ::tr(QStringLiteral("The request timed out."));
  } catch (const Problem& p) {
    if (p.kind == Problem::Kind::http) return unavailable + QStringLiteral(" · HTTP ") + QString::number(p.status);
  } catch (...) {
  }
  return unavailable;
}

}  // namespace PublicX
