#pragma once
// The saved archive history of one account, as the archive keeps it: the posts that carry
// addresses, the deleted posts, the past handles, the token mentions, the profile and the
// archive's bookkeeping per report kind. It comes as a chain of pages, checked and merged one by
// one with `append`, then checked as a whole with `finish`; only a finished record is shown.
// Replies are all or nothing: nothing is ever repaired.

#include "model/XReport.h"
#include "model/XResult.h"
#include "platform/Clock.h"
#include "platform/Task.h"
#include "scanner/PostAddress.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

class ArchiveAccess;
class HttpClient;

// A page or a record that cannot be accepted.
class HistoryError : public std::exception {
public:
  enum class Kind { invalid };
  Kind kind = Kind::invalid;
  const char* what() const noexcept override { return "invalid saved history"; }
};

struct SavedXHistory {
  // One page of the archive's reply.
  struct Packet {
    QString username;
    qint64 page = 0;
    std::optional<qint64> nextPage;   // none on the last page
    QHash<QString, XResult> reports;  // by report kind's raw value
    QStringList absent;
    QHash<QString, qint64> counts;
    QHash<QString, double> checked;

    // Strict: a missing or null required key, a value of the wrong type or a record that does not
    // read throws JsonError.
    static Packet decode(const QByteArray& body);
  };

  QList<XResult::Post> posts;    // of the "posts" report
  QList<XResult::Post> deleted;  // of the "deleted-posts" report
  QList<XResult::Handle> names;  // after `finish`, without the handle itself and unnamed entries
  QList<XResult::Mention> mentions;
  QList<PostAddress> hits;  // the addresses in `posts`; set by `finish`
  QStringList symbols;      // the tickers of `posts`, each once; set by `finish`
  std::optional<XResult> profile;
  // By report kind's raw value; other keys are carried along and never consulted.
  QHash<QString, qint64> counts;
  QHash<QString, double> checked;  // seconds since 1970
  QSet<QString> absent;
  bool operator==(const SavedXHistory&) const = default;

  // Checks `packet` as page `page` of `handle` (lower-cased) and merges it. Throws HistoryError
  // and leaves the record as it was.
  void append(const Packet& packet, const QString& handle, qint64 page);
  // Checks the counts and the post ids once the last page is in, then drops the handle itself
  // from `names` and derives `hits` and `symbols`. Throws HistoryError and leaves the record as it
  // was.
  void finish(const QString& handle);

  // The latest check of any kind; none when it lies past what a Date holds.
  std::optional<Date> last() const;
  // The archive counts the kind, 0 included.
  bool available(XReport kind) const { return counts.contains(rawValue(kind)); }
  // The archive says nothing at all about the kind.
  bool missing(XReport kind) const;
  // The archive holds no bookkeeping for the account.
  bool isNew() const { return checked.isEmpty() && counts.isEmpty() && absent.isEmpty(); }

  // Reads the whole chain of `handle`'s pages through `access` and `transport`. A page is taken
  // only as an HTTP 200 served from stored data at no cost; anything else throws HistoryError.
  // Transport failures and cancellation pass through.
  static QCoro::Task<SavedXHistory> saved(QString handle, const ArchiveAccess& access, HttpClient& transport,
                                          CancelToken token);
};
