#pragma once
// The two paid X readers, GetXAPI and TwitterAPI.io, that the user connects with a key of their
// own: their requests, the wire records of their replies, the decoding of a posts reply into a
// checked page, and the feed of up to five pages of one account. Also `load`, the guarded JSON
// GET that the token search, the artwork cache and the X providers share.
//
// A key goes out only in its reader's header, never in the address, and only to a reader host
// that is https (or plain http on this machine's loopback, for tests).

#include "model/PublicX.h"
#include "model/XResult.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/SettingsStore.h"
#include "platform/Task.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

class XReader {
public:
  enum Case { get, twitter };
  constexpr XReader(Case c) : value(c) {}
  Case kind() const { return value; }
  bool operator==(const XReader&) const = default;

  // `get` first: GetXAPI is listed first wherever the readers are listed.
  static const QList<XReader>& allCases();
  // The display name, "GetXAPI" or "TwitterAPI.io".
  QString rawValue() const;
  // The reader of exactly that display name.
  static std::optional<XReader> named(QStringView rawValue);
  // Where the user gets or manages a key.
  QUrl accountURL() const;

  inline static constexpr qint64 maxBody = 5'999'999;

  // A key that may be used: 1 to 512 UTF-8 bytes, each printable ASCII without the space.
  static bool valid(QStringView key);

  // The one request of a reader: a page of recent posts, or (GetXAPI, first page only) the
  // account's about record. PublicX::Problem::invalid for a key that is not valid, a handle not
  // in its normal form, a cursor that is empty or over 4096 bytes, an about request it cannot
  // make, or a reader host that may not carry the key.
  HttpRequest request(const QString& handle, const QString& secret, const std::optional<QString>& cursor = {},
                      bool about = false) const;

  // The body of an HTTP 200 of under 6,000,000 bytes. PublicX::Problem::http with the status (0
  // when not HTTP), PublicX::Problem::invalid for a larger body, the transport's errors unchanged
  // and Cancelled when the token is cancelled. It sets nothing on the request but its size cap.
  static QCoro::Task<QByteArray> load(HttpRequest request, HttpClient& via, CancelToken token);

  // Wire records of a posts reply: either reader's shape, flat or inside "data".
  struct Author {
    QString id{};
    QString userName{};
    std::optional<QString> name{};
    std::optional<qint64> followers{};
    std::optional<bool> isProtected{};
    std::optional<bool> protected_{};  // "protected"
    bool operator==(const Author&) const = default;

    // The account as a profile, when it is `handle`'s (no letter case), carries a valid ID (the
    // expected one when given) and is not protected; PublicX::Problem::invalid otherwise.
    PublicX::Profile profile(const QString& handle, const std::optional<QString>& expected) const;
    static Author read(const QJsonObject& object);
  };
  struct Tweet {
    std::optional<QString> type{};
    std::optional<QString> id{};
    std::optional<QString> text{};
    std::optional<QString> createdAt{};
    std::optional<Author> author{};
    std::optional<bool> isRetweet{};
    std::optional<bool> isRepost{};
    // Any value but null marks a repost; its content is not read.
    bool retweeted_tweet = false;
    bool retweetedTweet = false;
    bool operator==(const Tweet&) const = default;

    // The tweet as an own post, dated after 1970 and less than 90 s after `now`; none for a
    // repost or a post without a usable ID, text or date.
    std::optional<XResult::Post> original(Date now) const;
    static Tweet read(const QJsonObject& object);
  };
  struct Envelope {
    struct Body {
      std::optional<QList<Tweet>> tweets{};
      std::optional<bool> has_next_page{};
      std::optional<QString> next_cursor{};
      bool operator==(const Body&) const = default;
    };
    std::optional<Body> data{};
    std::optional<QString> userName{};
    std::optional<QString> userId{};
    std::optional<QString> status{};
    std::optional<QString> next_cursor{};
    std::optional<QList<Tweet>> tweets{};
    std::optional<bool> has_more{};
    std::optional<bool> has_next_page{};
    bool operator==(const Envelope&) const = default;
    static Envelope read(const QJsonObject& object);
  };

  // The GetXAPI about reply.
  struct About {
    struct Record {
      struct Changes {
        qint64 count = 0;
        std::optional<QString> lastChangedAt{};
        bool operator==(const Changes&) const = default;
      };
      QString id{};
      QString userName{};
      Changes usernameChanges;
      bool operator==(const Record&) const = default;
    };
    QString status{};
    Record data;
    bool operator==(const About&) const = default;

    // The handle-change summary, when the reply is a success about `handle` (no letter case)
    // with a valid ID (the expected one when given) and a count of 0 or more;
    // PublicX::Problem::invalid otherwise.
    PublicX::Changes validated(const QString& handle, const std::optional<QString>& expected) const;
    // Throws JsonError for a body that does not decode.
    static About decode(const QByteArray& body);
  };

  // One decoded posts reply.
  struct Page {
    std::optional<PublicX::Profile> profile{};
    QList<XResult::Post> entries{};
    std::optional<QString> cursor{};
    qint64 returned = 0;
    bool operator==(const Page&) const = default;
  };

  // The pages, at most five, of one account from one reader.
  struct Feed {
    explicit Feed(Date created = std::chrono::system_clock::now()) : date(created) {}
    Date date;
    std::optional<PublicX::Profile> owner{};
    qint64 pages = 0;
    qint64 returned = 0;
    QList<XResult::Post> entries{};
    QSet<QString> cursors;
    std::optional<QString> next{};
    bool operator==(const Feed&) const = default;

    // Counts the page, keeps the first owner, adds posts not yet in the feed, and makes the
    // page's cursor `next` while fewer than five pages came and the cursor is new and usable.
    void append(const Page& page);
  };

  // A posts reply as a page of `handle`'s own posts. JsonError for a body that does not decode;
  // PublicX::Problem::invalid for a reply about another account, a failure status, no post list,
  // or a post of the account with a bad, unexpected or protected author.
  Page decode(const QByteArray& body, const QString& handle, const std::optional<QString>& expected, Date now) const;

  // The reader hosts, each a setting: the API base and the account site.
  struct Hosts {
    QString getAPI = QStringLiteral("https://api.getxapi.com");        // "getXAPIHost"
    QString getSite = QStringLiteral("https://getxapi.com");           // "getXAPISite"
    QString twitterAPI = QStringLiteral("https://api.twitterapi.io");  // "twitterAPIHost"
    QString twitterSite = QStringLiteral("https://twitterapi.io");     // "twitterAPISite"

    static const Hosts& current();
    static void load(const SettingsStore& store);
    static void set(const Hosts& hosts);
  };

private:
  Case value;
};
