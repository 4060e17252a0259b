/*
 * Loads a profile's saved history from the archive page by page and accepts it as a whole or not
 * at all. For each page, saved() checks the reply headers, Packet::decode turns the body into
 * typed values, and append() tests them against the pages before and merges them. After the last
 * page, finish() compares the totals and derives the address hits and the symbols. Any mismatch
 * throws, and the partly filled object is dropped with the coroutine.
 */
#include "scanner/SavedXHistory.h"

#include "model/DEXInput.h"
#include "platform/HttpClient.h"
#include "platform/JsonReader.h"
#include "scanner/ArchiveAccess.h"

#include <QJsonObject>

namespace {

using namespace JsonReader;

// A record as the archive's pages hold it. The scanner's own reading leaves out a post list that
// does not read; here such a list fails the page.
XResult readRecord(const QJsonValue& value) {
  // Posts that are absent or null are allowed. Only a value that is there but gave no list is an
  // error; otherwise the page would pass with its posts silently missing.
  const QJsonObject o = object(value);
  XResult record = XResult::read(o);
  const QJsonValue posts = o.value(QStringLiteral("posts"));
  if (!record.posts && !posts.isNull() && !posts.isUndefined())
    throw JsonError(QStringLiteral("\"posts\" does not read"));
  return record;
}

bool distinctIDs(const QList<XResult::Post>& posts) {
  QSet<QString> seen;
  seen.reserve(posts.size());
  for (const XResult::Post& post : posts) {
    if (seen.contains(post.id)) return false;
    seen.insert(post.id);
  }
  return true;
}

template <class T>
void extend(QList<T>& list, const std::optional<QList<T>>& more) {
  if (more) list.append(*more);
}

// Compares exact bytes, so a value in other letter case does not match.
bool headerIs(const HttpResponse& response, QByteArrayView name, QByteArrayView value) {
  const std::optional<QByteArray> found = response.header(name);
  return found && *found == value;
}

}  // namespace

// Strict throughout: one count that is not whole or one check time that is not a number rejects
// the page.
SavedXHistory::Packet SavedXHistory::Packet::decode(const QByteArray& body) {
  const QJsonObject o = object(parse(body));
  Packet packet;
  packet.username = requiredString(o, u"username");
  packet.page = requiredInteger(o, u"page");
  packet.nextPage = integer(o, u"nextPage");
  const QJsonObject reports = requiredObject(o, u"reports");
  for (auto it = reports.constBegin(); it != reports.constEnd(); ++it) packet.reports.insert(it.key(), readRecord(*it));
  for (const QJsonValue& v : requiredArray(o, u"absent")) {
    if (!v.isString()) throw JsonError(QStringLiteral("\"absent\" holds a value that is not a string"));
    packet.absent.append(v.toString());
  }
  const QJsonObject counts = requiredObject(o, u"counts");
  for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
    const std::optional<qint64> n = wholeNumber(*it);
    if (!n) throw JsonError(QStringLiteral("\"counts\" holds a value that is not a whole number"));
    packet.counts.insert(it.key(), *n);
  }
  const QJsonObject checked = requiredObject(o, u"checked");
  for (auto it = checked.constBegin(); it != checked.constEnd(); ++it) {
    if (!it->isDouble()) throw JsonError(QStringLiteral("\"checked\" holds a value that is not a number"));
    packet.checked.insert(it.key(), it->toDouble());
  }
  return packet;
}

// The handle must come in lower case, since only the other side is lowered. All tests stand before
// the first assignment, so a refused page changes nothing.
void SavedXHistory::append(const Packet& packet, const QString& handle, qint64 page) {
  if (packet.username.toLower() != handle || packet.page != page) throw HistoryError{};
  // Page 2 may name only page 3 as next. This rules out gaps and repeats, and keeps the loop in
  // saved() from going round in circles.
  if (packet.nextPage && *packet.nextPage != page + 1) throw HistoryError{};
  for (const XResult& record : packet.reports)
    if (record.username.toLower() != handle) throw HistoryError{};
  // Every page restates the bookkeeping of the whole history.
  if (page != 1 && (packet.checked != checked || packet.counts != counts)) throw HistoryError{};

  checked = packet.checked;
  counts = packet.counts;
  // Replaced by each page and not compared, so the last page decides.
  absent = QSet<QString>(packet.absent.begin(), packet.absent.end());
  const auto report = [&](XReport kind) -> const XResult* {
    const auto it = packet.reports.constFind(rawValue(kind));
    return it == packet.reports.constEnd() ? nullptr : &*it;
  };
  if (const XResult* account = report(XReport::account)) profile = *account;
  // The lists grow in page order, whereas the account record is overwritten by a later one.
  if (const XResult* r = report(XReport::addresses)) extend(posts, r->posts);
  if (const XResult* r = report(XReport::deleted)) extend(deleted, r->posts);
  if (const XResult* r = report(XReport::names)) extend(names, r->usernames);
  if (const XResult* r = report(XReport::tokens)) extend(mentions, r->mentions);
}

void SavedXHistory::finish(const QString& handle) {
  const std::pair<XReport, qsizetype> sizes[] = {{XReport::addresses, posts.size()},
                                                 {XReport::deleted, deleted.size()},
                                                 {XReport::names, names.size()},
                                                 {XReport::tokens, mentions.size()}};
  // A kind without a count is taken as 0, so its list must be empty. This has to precede the
  // filtering of names: with 4 counted and 4 received, removing the current handle leaves 3, which
  // would no longer match.
  for (const auto& [kind, size] : sizes)
    if (counts.value(rawValue(kind), 0) != size) throw HistoryError{};
  // Catches a post delivered twice, for instance on two neighbouring pages, which matching totals
  // alone would not reveal.
  if (!distinctIDs(posts) || !distinctIDs(deleted)) throw HistoryError{};

  names.removeIf([&](const XResult::Handle& h) { return !h.username || h.username->toLower() == handle; });
  hits = PostAddress::collect(posts);
  symbols.clear();
  QSet<QString> seen;
  // Keeps the order of first appearance: tags A, B in one post and B, C in the next give A, B, C,
  // less those DEXInput does not take as a token.
  for (const XResult::Post& post : posts)
    for (const QString& tag : post.tags())
      if (!seen.contains(tag) && DEXInput::tokenValue(tag)) {
        seen.insert(tag);
        symbols.append(tag);
      }
}

std::optional<Date> SavedXHistory::last() const {
  if (checked.isEmpty()) return std::nullopt;
  return representableDate(*std::max_element(checked.cbegin(), checked.cend()));
}

// One trace in any of the three is enough. A report that was checked and found empty is therefore
// not missing, and the reader does not pay for it again.
bool SavedXHistory::missing(XReport kind) const {
  const QString raw = rawValue(kind);
  return !counts.contains(raw) && !absent.contains(raw) && !checked.contains(raw);
}

// access and transport are references and must outlive the coroutine; the handle and the token are
// held by value.
QCoro::Task<SavedXHistory> SavedXHistory::saved(QString handle, const ArchiveAccess& access, HttpClient& transport,
                                                CancelToken token) {
  SavedXHistory history;
  const QString key = handle.toLower();
  qint64 page = 1;
  while (true) {
    // Tested before each request and again after its reply, so a cancelled read ends with
    // Cancelled and not with an error about the page.
    token.check();
    std::optional<HttpRequest> request = access.historyRequest(handle, page);
    if (!request) throw HistoryError{};
    const HttpResponse response = co_await transport.send(std::move(*request), token);
    token.check();
    // Stored data at no cost, or nothing: a page the archive fetched anew may be billed.
    if (response.status != 200 || !headerIs(response, "x-veltrax-cache", "DATABASE") ||
        !headerIs(response, "x-veltrax-history", "1") || !headerIs(response, "x-zirarad-credits-used", "0"))
      throw HistoryError{};
    const Packet packet = Packet::decode(response.body);
    history.append(packet, key, page);
    if (!packet.nextPage) {
      history.finish(key);
      co_return history;
    }
    page = *packet.nextPage;
  }
}
