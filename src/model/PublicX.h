#pragma once
// The public X client's records and rules, shared by every feature that reads X: the FxTwitter
// records (version 2 of its JSON API), the error the X clients throw, the two identifier rules
// the whole system uses for X post IDs, the rules that decide which entries are an account's own
// posts, and the short user text for any network failure. The requests are the scanner's.
//
// Records decode strictly: a missing key or null is absent, a present value of another type
// fails the whole reply (JsonError), an integer is a whole number. An entry's author is lenient
// (a broken author block is no author) and its repost mark is only the presence of "reposted_by".

#include "model/XResult.h"
#include "platform/Clock.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringView>

#include <exception>
#include <optional>
#include <utility>
#include <variant>

namespace PublicX {

class Problem : public std::exception {
public:
  enum class Kind { http, invalid };

  static Problem http(int status) { return Problem(Kind::http, status); }
  static Problem invalid() { return Problem(Kind::invalid, 0); }

  const char* what() const noexcept override { return kind == Kind::http ? "http" : "invalid"; }
  bool operator==(const Problem& other) const { return kind == other.kind && status == other.status; }

  Kind kind;
  int status;  // for `http`: the status, 0 when the answer was not HTTP

private:
  Problem(Kind k, int s) : kind(k), status(s) {}
};

// An account's handle-change summary.
struct Changes {
  std::optional<qint64> count{};
  std::optional<QString> last_changed_at{};
  bool operator==(const Changes&) const = default;

  // The time of the last change: an internet date-time with fractional seconds, else without;
  // none when neither reads (a zone is required).
  std::optional<Date> last() const;
  static Changes read(const QJsonObject& object);
};

struct About {
  std::optional<Changes> username_changes{};
  bool operator==(const About&) const = default;
  static About read(const QJsonObject& object);
};

// One X account.
struct Profile {
  QString id{};
  QString screen_name{};
  std::optional<QString> name{};
  std::optional<qint64> followers{};
  std::optional<About> about_account{};
  std::optional<bool> protected_{};  // "protected"
  bool operator==(const Profile&) const = default;

  // The username_changes of about_account.
  std::optional<Changes> changes() const;
  static Profile read(const QJsonObject& object);
};

// The author block of a post.
struct Owner {
  QString id{};
  QString screen_name{};
  std::optional<QString> name{};
  std::optional<qint64> followers{};
  std::optional<bool> protected_{};  // "protected"
  bool operator==(const Owner&) const = default;
  static Owner read(const QJsonObject& object);
};

// One post, repost or tombstone.
struct Entry {
  std::optional<QString> id{};
  std::optional<QString> type{};      // "status", or "tombstone" for a removed post
  std::optional<QString> provider{};  // "twitter" for X itself
  std::optional<QString> reason{};    // a tombstone's: "deleted" when its author deleted it
  std::optional<QString> text{};
  std::optional<double> created_timestamp{};
  std::optional<Owner> author{};
  bool repost = false;  // "reposted_by" present and not null
  bool operator==(const Entry&) const = default;

  // The entry as one of `account`'s own posts (no repost, dated after 1970 and at most 60 s
  // after `now`), its text cut to 10,000 characters; none otherwise.
  std::optional<XResult::Post> original(const Profile& account, Date now) const;
  static Entry read(const QJsonObject& object);
};

// The envelope of every reply.
struct Response {
  qint64 code = 0;
  std::optional<Profile> user{};
  std::optional<About> about_account{};
  std::optional<QList<Entry>> results{};
  std::optional<Entry> status{};
  bool operator==(const Response&) const = default;
  static Response read(const QJsonObject& object);
};

// The verdict on a tracked post.
enum class Availability { present, deleted, unknown };

// The outcome of one lookup of the scanner's public fetch.
struct Part {
  struct Feed {
    Profile profile;
    QList<XResult::Post> posts{};
    bool operator==(const Feed&) const = default;
  };
  struct Failed {
    QString text{};
    bool operator==(const Failed&) const = default;
  };
  struct Skip {
    bool operator==(const Skip&) const = default;
  };
  std::variant<About, Profile, Feed, Failed, Skip> value;
  bool operator==(const Part&) const = default;
};

// A post or user ID: 2 to 20 ASCII digits and nothing else.
bool validID(QStringView text);

// The post ID of an X post link ("https://" optional): handle, "status", id.
std::optional<QString> statusID(QStringView text);

// The entry as a post of `handle` (compared without letter case) by an account that is not
// protected, with that account's profile; Problem::invalid otherwise.
std::pair<Profile, XResult::Post> attributed(const Entry& entry, const QString& handle, Date now);

// Whether the tracked post `id` of the account `ownerID` is still there, from its entry.
Availability availability(const Entry& entry, const QString& id, const QString& ownerID);

// One short user text for an error: a time-out says so in our own words (the client's message
// names the address), an HTTP status is appended to "Unavailable", anything else is "Unavailable".
QString issue(std::exception_ptr error);

}  // namespace PublicX
