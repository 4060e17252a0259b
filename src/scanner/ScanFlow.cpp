// From a handle or link to archive reports: the scan, the batches and the archive requests.
#include "model/ProfileEdge.h"
#include "model/PublicX.h"
#include "model/XHandle.h"
#include "platform/Translation.h"
#include "scanner/ScannerHosts.h"
#include "scanner/ScannerModel.h"

namespace {

constexpr auto kFreshness = std::chrono::seconds(600);
constexpr auto kLifetime = std::chrono::seconds(600);

// These statuses stop the whole batch: `batch` gives every kind still pending the same message and
// sends nothing more. Another failure, such as 500, costs only its own kind.
bool endsBatch(int status) {
  return status == 401 || status == 402 || status == 403 || status == 429;
}

// A decimal integer with an optional sign and nothing else, within 0…1e9.
std::optional<qint64> credits(QByteArrayView text) {
  // "+5" reads as 5 and "-0" as 0, while an empty text, a lone sign and "-3" give none.
  bool negative = false;
  if (!text.isEmpty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text = text.sliced(1);
  }
  if (text.isEmpty()) return std::nullopt;
  qint64 value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Past the range already: a longer text would only overflow.
    if (value > 1'000'000'000) return std::nullopt;
  }
  if (negative && value != 0) return std::nullopt;
  return value;
}

}  // namespace

// The profile is reset before the text is read, so a text that names nothing still ends the
// previous scan. An "id:" entry with an invalid id falls through to the handle check. With
// `automaticReports` on, no public fetch starts here; `openProfile` adds the archive batch.
void ScannerModel::scan(const QString& text) {
  resetProfile();
  const QString trimmed = text.trimmed();
  if (freeX.get() && !automaticReports.get() && trimmed.toLower().startsWith(u"id:")) {
    const QString id = trimmed.mid(3);
    if (PublicX::validID(id)) {
      input = trimmed;
      fetchPublic(id, std::nullopt);
      return;
    }
  }
  if (const std::optional<QString> named = ProfileEdge::manualHandle(text)) {
    handle = *named;
    input = u'@' + *named;
    projectsFor(*named);
    if (freeX.get() && !automaticReports.get()) fetchPublic(std::nullopt, PublicX::statusID(text));
    return;
  }
  status = ::tr(QStringLiteral("No matches"));
}

void ScannerModel::openProfile(const QString& text) {
  setup = false;
  // The handle as `run` records it: "@Alice" or a profile link must not buy a second batch.
  const std::optional<QString> named = ProfileEdge::manualHandle(text);
  const QString wanted = (named ? *named : text).toLower();
  if (automaticReports.get() && !showingSample.get() && handle->toLower() == wanted && lastBatch &&
      now() - *lastBatch < kFreshness) {
    input = u'@' + handle.get();
    projectsFor(handle.get());
    if (!calls->isEmpty()) refreshPrices();
    return;
  }
  scan(text);
  if (automaticReports.get() && validKey() && ready()) {
    // `lastAuto` remembers more handles than the open one. With A opened at 0 s, B at 100 s and A
    // again at 300 s, the check above fails because B is open, but A's entry still prevents a
    // second batch. Entries of 600 s or older go first, so being in the map means being recent.
    const Date at = now();
    for (auto it = lastAuto.begin(); it != lastAuto.end();)
      it = at - it.value() >= kFreshness ? lastAuto.erase(it) : std::next(it);
    if (!lastAuto.contains(wanted)) fetchBatch();
  }
}

void ScannerModel::fetchBatch() {
  if (!ready()) return;
  resetReports();
  selected = XReport::tokens;
  run(QList<XReport>(summaryTypes.begin(), summaryTypes.end()), 1);
}

// The page is checked before `run`, so a page out of range neither cancels running work nor
// restarts the reports' lifetime.
void ScannerModel::fetch(XReport kind, qint64 page) {
  if (!ready() || page < 1 || page > 1000) return;
  selected = kind;
  run({kind}, page);
}

void ScannerModel::run(const QList<XReport>& kinds, qint64 page) {
  // Both values are copied here and handed to the batch, so a later change of handle or key cannot
  // mix into its requests.
  const QString user = handle.get();
  const QString personal = key->trimmed();
  if (!ready()) return;
  if (robinActive.get()) closeRobin();
  if (visiblePostCount.get() || publicReport.get()) resetReports();
  if (publicTask) publicTask->cancel();
  if (checkTask) checkTask->cancel();
  checkingPosts = false;
  publicPending = false;
  if (visibleTask) visibleTask->cancel();
  visiblePending = false;
  const Date start = now();
  // Recorded before any reply arrives, so a batch that fails counts as recent too. Only runs of
  // several kinds enter `lastAuto`.
  lastBatch = start;
  if (kinds.size() > 1) lastAuto.insert(user.toLower(), start);
  pending = QSet<XReport>(kinds.begin(), kinds.end());
  issues.modify([&](auto& i) {
    for (XReport kind : kinds) i.remove(kind);
  });
  // Reports last 600 s from the start of the batch that fetched them.
  if (expiry) expiry->cancel();
  // The timer holds the model weakly and so does not keep it alive. Each run cancels the previous
  // timer: after runs at 0 s and 500 s, all reports are cleared at 1100 s, not the older ones at
  // 600 s.
  CancelToken expiryToken;
  std::weak_ptr<ScannerModel> weak = weak_from_this();
  TimerHandle timer = clock.after(kLifetime, [weak, expiryToken] {
    if (auto owner = weak.lock(); owner && !expiryToken.cancelled()) owner->resetReports();
  });
  expiryToken.onCancel([timer]() mutable { timer.cancel(); });
  expiry = TaskHandle(expiryToken);
  query = spawn([owner = self(), kinds, page, user, personal](CancelToken token) {
    return owner->batch(kinds, page, user, personal, token);
  });
}

// Requests the kinds one after another, each waiting for the reply before it. The parameters are
// values because the coroutine outlives the call that starts it. The token is checked again after
// each wait, so a cancelled batch writes nothing more to the model.
QCoro::Task<> ScannerModel::batch(QList<XReport> kinds, qint64 page, QString user, QString personal,
                                  CancelToken token) {
  const QString unavailable = ::tr(QStringLiteral("Unavailable"));
  auto failed = [&](XReport kind) {
    issues.modify([&](auto& i) { i.insert(kind, unavailable); });
    pending.modify([&](auto& p) { p.remove(kind); });
  };
  for (XReport kind : kinds) {
    if (token.cancelled()) co_return;
    const std::optional<HttpRequest> request = archiveRequest(user, kind, page, personal);
    if (!request) {
      failed(kind);
      continue;
    }
    std::optional<HttpResponse> response;
    try {
      response = co_await transport->send(*request, token);
    } catch (const Cancelled&) {
      co_return;
    } catch (const std::exception&) {
    }
    if (token.cancelled()) co_return;
    if (!response) {
      failed(kind);
      continue;
    }
    // Counted before the status is looked at, so a reply that fails or does not decode still adds
    // its reported cost.
    addCredits(*response);
    const int status = response->status.value_or(0);
    if (status == 200) {
      std::optional<XResult> result;
      try {
        result = XResult::decode(response->body, user, kind);
      } catch (const std::exception&) {
      }
      if (!result) {
        failed(kind);
        continue;
      }
      accept(*result, kind, page);
      keyVerified = true;
    } else if (status == 404) {
      issues.modify([&](auto& i) { i.insert(kind, ::tr(QStringLiteral("No archive data"))); });
    } else {
      const bool refused = status == 401 || status == 403;
      if (refused) keyVerified = false;
      // The service's own name: not a text to translate.
      const QString text = (refused ? QStringLiteral("ZirArad API key") : unavailable) + QStringLiteral(" · HTTP ") +
                           QString::number(status);
      issues.modify([&](auto& i) { i.insert(kind, text); });
      if (endsBatch(status)) {
        // `pending` still holds the current kind here. If the second of three kinds gets 429, the
        // first keeps its result and the other two show "HTTP 429". Automatic reports are switched
        // off, and leaving the loop still reaches the price refresh below.
        issues.modify([&](auto& i) {
          for (XReport left : pending.get()) i.insert(left, text);
        });
        pending = {};
        automaticReports = false;
        break;
      }
    }
    pending.modify([&](auto& p) { p.remove(kind); });
  }
  if (token.cancelled()) co_return;
  if (kinds.contains(XReport::deleted) || kinds.contains(XReport::addresses) || kinds.contains(XReport::tokens))
    refreshPrices();
}

void ScannerModel::addCredits(const HttpResponse& response) {
  const std::optional<QByteArray> header = response.header("x-zirarad-credits-used");
  if (!header) return;
  const std::optional<qint64> used = credits(*header);
  if (!used) return;
  // The total stays empty until a first readable header, which keeps "unknown" apart from 0; "3"
  // and then "2" give 5.
  confirmedCost = confirmedCost.get().value_or(0) + *used;
}

std::optional<HttpRequest> ScannerModel::archiveRequest(const QString& user, XReport type, qint64 page,
                                                        const QString& personal) {
  // The handle goes into the address unescaped, so only one that `xHandle` returns unchanged is
  // accepted.
  if (personal.isEmpty() || xHandle(user, true) != user || page < 1 || page > 1000) return std::nullopt;
  const std::optional<QString> base = ScannerHosts::current().archiveBase();
  if (!base) return std::nullopt;
  QString text = *base + QStringLiteral("/api/external/social/social-") + rawValue(type) + u'/' + user;
  if (page > 1) text += QStringLiteral("?page=") + QString::number(page);
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid()) return std::nullopt;
  HttpRequest request;
  request.url = url;
  // The key and nothing else: no Accept, no cookie, and a redirect is never followed.
  request.acceptJSON = false;
  request.followRedirects = false;
  request.credentials = {{"x-dex-data-key", personal.toUtf8()}};
  request.timeout = Seconds(type == XReport::deleted ? 55 : 18);
  return request;
}
