/*
 * Turns the JSON of an archive report page into checked records, and answers questions about
 * single posts and mentions. Decoding parses the body, builds the whole result, and only then
 * compares the account and looks for the field the report is about. Each list goes through one
 * shared helper with its own record reader, and a wrong type inside it throws out of the whole
 * read, except among posts.
 */
#include "model/XResult.h"

#include "model/DEXValue.h"
#include "platform/JsonReader.h"
#include "platform/Regex.h"
#include "platform/ResponseError.h"

#include <algorithm>

namespace {

// One letter and up to 15 more characters, with no word character on either side: "$SOL," matches,
// while "$100" and "US$SOL" do not. A longer name is refused whole, not cut to 16 characters.
const Regex kCashtag(QStringLiteral("(?<![\\w$])\\$[A-Za-z][a-zA-Z0-9_]{0,15}(?!\\w)"));
// The Unicode letter and digit bounds keep "#adventure" from counting as "#ad".
const Regex kAdTag(
    QStringLiteral("(?i)(?<![\\p{L}\\p{N}_])#(?:ad|sponsored|paidpartnership|реклама)(?![\\p{L}\\p{N}_])"));

template <class T>
QList<T> readList(const QJsonArray& array, T (*reader)(const QJsonObject&)) {
  QList<T> out;
  out.reserve(array.size());
  // One bad element throws and loses the whole list; no partial list is returned.
  for (const QJsonValue& v : array) out.append(reader(JsonReader::object(v)));
  return out;
}

bool asciiAlnum(QChar c) {
  const char16_t u = c.unicode();
  return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

}  // namespace

bool XResult::Post::repost() const {
  // A false flag does not settle it: the text is still checked for the "RT @" prefix.
  if (isRepost.value_or(false)) return true;
  return text && text->startsWith(u"RT @");
}

bool XResult::Post::adTag() const {
  if (repost() || !text) return false;
  return allows(kAdTag.contains(*text));
}

QStringList XResult::Post::tags() const {
  QStringList out;
  if (!text) return out;
  for (const RegexMatch& m : kCashtag.allMatches(*text)) out.append(m.captured().toUpper());
  return out;
}

std::optional<QString> XResult::Mention::address() const {
  if (tokenAddress && tokenAddress->size() >= 10 && tokenAddress->size() <= 100 &&
      std::all_of(tokenAddress->begin(), tokenAddress->end(), asciiAlnum))
    return tokenAddress;
  // Solana addresses are case-sensitive, so a lower-cased copy cannot stand in for a missing
  // original.
  if (chain && chain->toUpper() == u"SOL") return std::nullopt;
  // The trimmed value the token check gives, never the stored text with white space around it.
  if (tokenAddressLowercased)
    if (auto value = dexValue(*tokenAddressLowercased); value && value->size() == 42 && value->startsWith(u"0x"))
      return value;
  return std::nullopt;
}

XResult::Handle XResult::readHandle(const QJsonObject& o) {
  return {JsonReader::string(o, QStringLiteral("username")), JsonReader::real(o, QStringLiteral("lastSeenAt"))};
}

XResult::Post XResult::readPost(const QJsonObject& o) {
  return {JsonReader::requiredString(o, QStringLiteral("id")), JsonReader::real(o, QStringLiteral("postedAt")),
          JsonReader::string(o, QStringLiteral("text")), JsonReader::boolean(o, QStringLiteral("isRepost"))};
}

XResult::Mention XResult::readMention(const QJsonObject& o) {
  using namespace JsonReader;
  // Filled by position, so the order must follow the fields of Mention; swapping two of the
  // strings would still compile.
  return {string(o, QStringLiteral("symbol")),       string(o, QStringLiteral("chain")),
          string(o, QStringLiteral("tokenAddress")), string(o, QStringLiteral("tokenAddressLowercased")),
          string(o, QStringLiteral("postId")),       real(o, QStringLiteral("postedAt")),
          string(o, QStringLiteral("text"))};
}

XResult XResult::read(const QJsonObject& o) {
  using namespace JsonReader;
  XResult r;
  r.username = requiredString(o, QStringLiteral("username"));
  if (auto list = array(o, QStringLiteral("usernames"))) r.usernames = readList(*list, &readHandle);
  // Posts alone are read leniently: anything but a list of valid posts leaves them out.
  try {
    // A malformed post therefore does not cost a handle or mention page, but a posts report then
    // fails in decode for want of its field.
    if (auto list = array(o, QStringLiteral("posts"))) r.posts = readList(*list, &readPost);
  } catch (const JsonError&) {
    r.posts.reset();
  }
  if (auto list = array(o, QStringLiteral("mentions"))) r.mentions = readList(*list, &readMention);
  r.nextPage = integer(o, QStringLiteral("nextPage"));
  r.displayName = string(o, QStringLiteral("displayName"));
  r.bio = string(o, QStringLiteral("bio"));
  r.userId = string(o, QStringLiteral("userId"));
  r.followers = integer(o, QStringLiteral("followers"));
  r.observedAt = real(o, QStringLiteral("observedAt"));
  return r;
}

XResult XResult::decode(const QByteArray& body, const QString& handle, XReport report) {
  XResult r = read(JsonReader::object(JsonReader::parse(body)));
  if (r.username.toLower() != handle.toLower()) throw ResponseError(ResponseError::Kind::cannotParse);
  bool carries = false;
  // Presence counts, not content: an empty list passes as a valid page with no results.
  switch (report) {
    case XReport::names:
      carries = r.usernames.has_value();
      break;
    case XReport::deleted:
    case XReport::addresses:
      carries = r.posts.has_value();
      break;
    case XReport::account:
      // Any one of these is enough, and a follower count of 0 counts as present.
      carries = r.userId || r.displayName || r.bio || r.followers;
      break;
    case XReport::tokens:
      carries = r.mentions.has_value();
      break;
  }
  if (!carries) throw ResponseError(ResponseError::Kind::cannotParse);
  return r;
}
