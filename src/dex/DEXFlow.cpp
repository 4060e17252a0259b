/*
 * Turns an input into what the DEX page shows: acceptDEX empties the page, then sends a token to
 * lookup, a profile to the scanner, a set of addresses to a choice and a post to readPost. A
 * ticker goes on through findMatches and a read post through presentPost, and both come back to
 * lookup once a single contract is left. The state they share is the model's DEXLookup. New work
 * needs cancelDEX first, directly or through resetDEX, because findMatches and readPost take the
 * current lookupID without renewing it.
 */
#include "dex/DEXFlow.h"

#include "dex/DEXLookup.h"
#include "dex/DEXSearch.h"
#include "dex/Market.h"
#include "model/DEXValue.h"
#include "model/Model.h"
#include "model/PublicX.h"
#include "model/RTFText.h"
#include "model/WebHosts.h"
#include "model/XHandle.h"
#include "model/market/MarketHosts.h"
#include "platform/Process.h"
#include "platform/ServiceHosts.h"
#include "platform/Text.h"
#include "platform/Translation.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTextDocumentFragment>

namespace {

constexpr Seconds cacheAge{60};
constexpr qsizetype cacheSize = 48;

QString dexScreenerBase(const Model& m) {
  QString base =
      ServiceHosts::baseURL(m.store, QStringLiteral("dexScreenerHost"), QUrl(QStringLiteral("https://dexscreener.com")))
          .toString();
  while (base.endsWith(u'/')) base.chop(1);
  return base;
}

QString refusedText() {
  return ::tr(QStringLiteral("Enter a full 0x address, $ticker or supported link."));
}
QString consentText() {
  return ::tr(QStringLiteral(
      "Send this public post ID to FxTwitter once to look for token addresses. This leaves the scanner setting off."));
}

DEXStage failure(std::optional<DEXInput> input, QString text) {
  return DEXStage{DEXStage::Failure{std::move(input), std::move(text)}};
}

// The answer of a task belongs to the page only while nothing has replaced its work.
bool current(const QPointer<Model>& weak, const CancelToken& token, const QUuid& id) {
  // The pointer is tested first, since reading the ID goes through the model, which may be gone
  // after a suspension.
  return weak && !token.cancelled() && weak->dex->lookupID == id;
}

// Starts the page's task; it is the page's only while its start changed nothing else.
void startTask(Model& m, std::function<QCoro::Task<>(CancelToken)> body) {
  // The body can run before spawn returns. If it gets as far as lookup, the ID has changed and
  // `task` may already hold newer work, which this handle must not overwrite.
  const QUuid id = m.dex->lookupID;
  TaskHandle handle = spawn(std::move(body));
  if (m.dex->lookupID == id) m.dex->task = handle;
}

// `readOnce` carries the consent for this one read: it skips the check of freeX after the reply,
// which would otherwise discard the post while the setting is off.
void readPost(Model& m, const DEXInput& input, const QString& handle, const QString& postID, bool readOnce) {
  m.dex->author = handle;
  m.dex->stage = DEXStage{DEXStage::Loading{input}};
  const QUuid id = m.dex->lookupID;
  QPointer<Model> weak(&m);
  // The app outlives the model, and the read is started before the first suspension.
  AppActions* app = &m.app;
  startTask(m, [weak, id, input, handle, postID, readOnce, app](CancelToken token) -> QCoro::Task<> {
    std::optional<PublicX::Entry> entry;
    std::exception_ptr error;
    try {
      entry = co_await app->readPost(postID, token);
    } catch (...) {
      // The error is kept rather than shown here, so that success and failure both pass the check
      // below before the model is touched.
      error = std::current_exception();
    }
    if (!current(weak, token, id)) co_return;
    Model& model = *weak;
    const QString prefix = QStringLiteral("FxTwitter · ");
    if (error) {
      model.dex->stage = failure(input, prefix + PublicX::issue(error));
      co_return;
    }
    // The consent was withdrawn while the post was read: nothing of it is used, and the page
    // says why instead of loading for ever.
    if (!readOnce && !model.app.freeX()) {
      model.dex->stage = failure(input, consentText());
      co_return;
    }
    std::optional<VerifiedPost> verified;
    try {
      verified = VerifiedPost::make(*entry, handle, model.clock.now());
    } catch (...) {
      error = std::current_exception();
    }
    if (!verified) {
      if (current(weak, token, id)) model.dex->stage = failure(input, prefix + PublicX::issue(error));
      co_return;
    }
    // Stored before presentPost, because a lookup from there leaves author and evidence in place
    // and openAuthor can still use them beside the token.
    model.dex->evidence = *verified;
    // This stays the last step: with one address in the post it reaches cancelDEX, which cancels
    // this very task.
    presentPost(model, verified->post, handle);
  });
}

// The list is never empty: findMatches turns an empty answer into a failure and does not cache it.
// A single match opens at once with its venues, and its contract replaces the ticker as the query.
void applyMatches(Model& m, const QString& symbol, const QList<TokenMatch>& matches) {
  if (matches.size() == 1)
    lookup(m, matches.first().id, matches.first().venues);
  else
    m.dex->stage = DEXStage{DEXStage::Contracts{symbol, matches}};
}

}  // namespace

// Leaves query, target, author and evidence alone, so lookup can replace the running work without
// losing the post a token came from. resetDEX clears those as well.
void cancelDEX(Model& m) {
  m.dex->lookupID = QUuid::createUuid();
  if (m.dex->task) m.dex->task->cancel();
  m.dex->task.reset();
  m.dex->stage = std::nullopt;
}

void resetDEX(Model& m) {
  cancelDEX(m);
  m.market->select(QString(), {});
  m.proposedAsset = std::nullopt;
  m.dex->target = std::nullopt;
  m.dex->query = QString();
  m.dex->error = QString();
  m.dex->author = std::nullopt;
  m.dex->evidence.reset();
}

void previewAsset(Model& m, const QString& token) {
  resetDEX(m);
  m.proposedAsset = token;
}

// Text that is no token only sets the error; the shown stage and a running task stay as they are,
// because the check comes before the cancel.
void lookup(Model& m, const QString& text, const QList<Venue>& venues) {
  const std::optional<QString> t = DEXInput::tokenValue(text);
  const std::optional<QString> d = t ? dexValue(*t) : std::nullopt;
  if (!t || !d) {
    m.dex->error = ::tr(QStringLiteral("Token format"));
    return;
  }
  cancelDEX(m);
  m.proposedAsset = std::nullopt;
  m.dex->query = *t;
  m.dex->error = QString();
  m.dex->target = QUrl(dexScreenerBase(m) + QStringLiteral("/search?q=") + *d, QUrl::StrictMode);
  // A ticker names no contract yet, so the market selection is emptied until findMatches has one;
  // an address is selected directly.
  if (t->startsWith(u'$')) {
    m.market->select(QString(), {});
    findMatches(m, *d);
  } else {
    m.market->select(*t, venues);
  }
}

void findMatches(Model& m, const QString& symbol) {
  const QUuid id = m.dex->lookupID;
  const DEXInput input = DEXInput::token(u'$' + symbol);
  m.dex->stage = DEXStage{DEXStage::Loading{input}};

  const Date now = m.clock.now();
  // Expired answers go before the cache is read: one that is 59 seconds old still serves, one of
  // exactly 60 is dropped. erase returns the next entry, so the loop advances in either case.
  for (auto it = m.dex->symbolCache.begin(); it != m.dex->symbolCache.end();)
    it = now - it->first >= cacheAge ? m.dex->symbolCache.erase(it) : std::next(it);
  if (const auto cached = m.dex->symbolCache.constFind(symbol); cached != m.dex->symbolCache.cend()) {
    applyMatches(m, symbol, cached->second);
    return;
  }

  QPointer<Model> weak(&m);
  // Client and hosts are taken now, so the running task needs the model only after its check.
  HttpClient* transport = &m.dex->transport();
  const MarketHosts hosts = MarketHosts::from(m.store);
  startTask(m, [weak, id, symbol, input, transport, hosts](CancelToken token) -> QCoro::Task<> {
    std::optional<QList<TokenMatch>> found;
    std::exception_ptr error;
    try {
      found = co_await DEXSearch::lookup(symbol, *transport, token, hosts);
    } catch (...) {
      error = std::current_exception();
    }
    if (!current(weak, token, id)) co_return;
    Model& model = *weak;
    if (error) {
      model.dex->stage = failure(input, PublicX::issue(error));
      co_return;
    }
    if (found->isEmpty()) {
      model.dex->stage = failure(
          input, ::tr(QStringLiteral("No pool found on Robinhood Chain. Check the network and token address.")));
      co_return;
    }
    // At 48 entries the one with the earliest time makes room before the insert, so the cache does
    // not grow past that. The time stored is that of the answer, not of the request.
    if (model.dex->symbolCache.size() >= cacheSize) {
      auto oldest = model.dex->symbolCache.begin();
      for (auto it = model.dex->symbolCache.begin(); it != model.dex->symbolCache.end(); ++it)
        if (it->first < oldest->first) oldest = it;
      model.dex->symbolCache.erase(oldest);
    }
    model.dex->symbolCache.insert(symbol, {model.clock.now(), *found});
    applyMatches(model, symbol, *found);
  });
}

// The reset comes first for every input, so even a missing one clears the former token, author and
// error before its failure is shown.
void acceptDEX(Model& m, const std::optional<DEXInput>& input, bool readOnce) {
  resetDEX(m);
  if (!input) {
    m.dex->stage = failure(std::nullopt, ::tr(QStringLiteral("Token format")) + QStringLiteral(" · ") +
                                             WebHosts::current().x + QString::fromUtf8("/…/status/…"));
    return;
  }
  if (const auto* token = std::get_if<DEXInput::Token>(&input->value)) {
    lookup(m, token->value);
  } else if (const auto* profile = std::get_if<DEXInput::Profile>(&input->value)) {
    m.app.submitReview(u'@' + profile->handle);
    m.app.openPage(Page::scanner);
  } else if (const auto* list = std::get_if<DEXInput::Addresses>(&input->value)) {
    m.dex->stage = DEXStage{DEXStage::Selection{list->mentions}};
  } else if (const auto* post = std::get_if<DEXInput::Post>(&input->value)) {
    // A handle that xHandle would change, or an ID that is not valid, ends here with the page
    // already reset and no stage set.
    if (xHandle(post->handle, true) != post->handle || !PublicX::validID(post->id)) return;
    // Without the setting or a one-time consent nothing is sent; the failure keeps the post as its
    // input and shows the consent text.
    if (!m.app.freeX() && !readOnce) {
      m.dex->stage = failure(input, consentText());
      return;
    }
    readPost(m, *input, post->handle, post->id, readOnce);
  }
}

// Unlike acceptDEX with no input, a refusal here leaves the page standing and only sets the error
// under the field.
void submitDEX(Model& m) {
  const std::optional<DEXInput> input = DEXInput::selection(m.dex->query.get());
  if (!input) {
    m.dex->error = refusedText();
    return;
  }
  acceptDEX(m, input, false);
}

QString clipboardPlainText() {
  const QMimeData* data = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->mimeData() : nullptr;
  if (!data) return QString();
  // Plain text wins over HTML, and HTML over RTF. RTF that cannot be converted under the first
  // type falls through to the second, then to an empty string.
  if (data->hasText()) return data->text();
  if (data->hasHtml()) return QTextDocumentFragment::fromHtml(data->html()).toPlainText();
  for (const char* type : {"text/rtf", "application/rtf"}) {
    const QByteArray rtf = data->data(QString::fromLatin1(type));
    if (!rtf.isEmpty())
      if (const auto plain = RTFText::plain(rtf)) return *plain;
  }
  return QString();
}

void pasteDEX(Model& m) {
  if (process::testing) return;
  acceptPastedDEX(m, DEXInput::selection(clipboardPlainText()));
}

void acceptPastedDEX(Model& m, const std::optional<DEXInput>& input) {
  if (!input) {
    m.dex->error = refusedText();
    return;
  }
  // A pasted profile does not leave the page: it fills the field and explains itself. Submitting
  // that field is what opens the scanner, through acceptDEX.
  if (const auto* profile = std::get_if<DEXInput::Profile>(&input->value)) {
    m.dex->query = u'@' + profile->handle;
    m.dex->error = ::tr(QStringLiteral("Open this profile in X Scanner to check its history."));
    return;
  }
  acceptDEX(m, input, false);
}

void presentPost(Model& m, const XResult::Post& post, const QString& from) {
  // A post without text counts as empty text and so ends in the failure for no matches.
  const QStringList targets = DEXInput::postTargets(post.text.value_or(QString()));
  if (targets.size() == 1) {
    lookup(m, targets.first());
  } else if (targets.isEmpty()) {
    m.dex->stage = failure(std::nullopt, ::tr(QStringLiteral("No matches")) + QStringLiteral(" · ") +
                                             ::tr(QStringLiteral("Token format")));
  } else {
    m.dex->stage = DEXStage{DEXStage::Post{from, targets}};
  }
}

void openAuthor(Model& m, const QString& handle) {
  const std::optional<VerifiedPost>& evidence = m.dex->evidence;
  // A one-time read leaves evidence too, but with freeX off the account is scanned instead. Case
  // does not matter in the comparison: `Abc` matches `abc`.
  if (m.app.freeX() && evidence && evidence->author.screen_name.compare(handle, Qt::CaseInsensitive) == 0)
    m.app.reviewPost(*evidence);
  else
    m.app.scanHandle(handle);
  m.app.openPage(Page::scanner);
}

void enableXContracts(Model& m) {
  if (process::testing || m.test) return;
  if (m.hoverDEX.get()) m.hoverDEX = false;
  m.app.stopWindowPicker();
  // The control is switched on before the permission is checked, so it stays on while the
  // accessibility request is still unanswered.
  m.xContracts = true;
  if (!m.app.accessibilityTrusted()) m.app.requestAccessibility();
}
