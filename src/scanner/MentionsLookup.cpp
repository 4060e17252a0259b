// DorEREd's first mentioners of a ticker: the open lookup of the scanner page.
#include "model/PublicX.h"
#include "model/XReader.h"
#include "platform/JsonReader.h"
#include "platform/Translation.h"
#include "scanner/ScannerHosts.h"
#include "scanner/ScannerModel.h"

void ScannerModel::lookupMentions(const QString& text) {
  const std::optional<QString> symbol = TopMentions::symbolOf(text);
  // A refused lookup returns before closeMentions, so whatever is open stays open.
  if (!topEnabled.get() || showingSample.get() || !symbol) return;
  QUrl url = ScannerHosts::current().dorEREdPage(QStringLiteral("/api/v1/tokens/") + *symbol);
  url.setQuery(QStringLiteral("per_page=5"));
  if (!url.isValid()) return;
  // Ends the previous lookup before the new symbol is set. When the same ticker is looked up again
  // the symbols are equal, and only the cancelled token tells the old task to stop.
  closeMentions();
  mentionSymbol = *symbol;
  // The pause after a 429 holds for both DorEREd requests.
  if (now() < topCooldown) {
    mentionsIssue = ::tr(QStringLiteral("Unavailable")) + QStringLiteral(" · HTTP 429");
    return;
  }
  mentionsTask = spawn([owner = self(), url, wanted = *symbol](CancelToken token) -> QCoro::Task<> {
    HttpRequest request;
    request.url = url;
    request.timeout = Seconds(6);
    request.followRedirects = false;
    request.headers = {{"Accept", "application/json"}};
    std::optional<TopMentions> found;
    std::exception_ptr error;
    try {
      const QByteArray body = co_await XReader::load(std::move(request), *owner->transport, token);
      if (token.cancelled() || !owner->topEnabled.get() || owner->mentionSymbol.get() != wanted) co_return;
      found = TopMentions::decode(body);
      // A reply for another ticker, or with a negative total, takes the same path as a failed
      // request. Only the reply's symbol is upper-cased, so `wanted` must be upper-case already:
      // "abc" matches ABC.
      if (found->symbol.toUpper() != wanted || found->total < 0) throw PublicX::Problem::invalid();
    } catch (const Cancelled&) {
      co_return;
    } catch (...) {
      // `found` may already hold the decoded reply that was just refused; left set, it would be
      // published below.
      found.reset();
      error = std::current_exception();
    }
    // Checked again because a failed request jumps past the check after the await, and its error
    // must not land on a newer lookup.
    if (token.cancelled() || owner->mentionSymbol.get() != wanted) co_return;
    if (found) {
      owner->mentionsResult = *found;
      co_return;
    }
    owner->mentionsIssue = owner->dorEREdIssue(error);
  });
}

void ScannerModel::closeMentions() {
  if (mentionsTask) mentionsTask->cancel();
  mentionSymbol = std::nullopt;
  mentionsResult = std::nullopt;
  mentionsIssue = std::nullopt;
}
