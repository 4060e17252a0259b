#include "dex/DEXFlow.h"

#include "model/DEXValue.h"
#include "dex/Market.h"
#include "model/Model.h"
#include "platform/ServiceHosts.h"
#include "platform/Translation.h"

#include <QUrlQuery>

namespace {
QString dexScreenerBase(const Model& m) {
  QString base = ServiceHosts::baseURL(m.store, QStringLiteral("dexScreenerHost"),
                                       QUrl(QStringLiteral("https://dexscreener.com")))
                     .toString();
  while (base.endsWith(u'/')) base.chop(1);
  return base;
}
}  // namespace

void cancelDEX(Model& m) {
  m.dexLookupID = QUuid::createUuid();
  if (m.dexTask) m.dexTask->cancel();
  m.dexTask.reset();
  m.dexStage = std::nullopt;
}

void resetDEX(Model& m) {
  cancelDEX(m);
  m.market->select(QString(), {});
  m.proposedAsset = std::nullopt;
  m.dexTarget = std::nullopt;
  m.dexAuthor = std::nullopt;
  m.dexEvidence.reset();
  m.dexQuery = QString();
  m.dexError = QString();
}

void previewAsset(Model& m, const QString& token) {
  resetDEX(m);
  m.proposedAsset = token;
}

void lookup(Model& m, const QString& token, const QList<Venue>& venues) {
  const std::optional<QString> value = dexValue(token);
  if (!value) {
    m.dexError = ::tr(QStringLiteral("Token format"));
    return;
  }
  const QString canonical = value->startsWith(u"0x") ? *value : u'$' + *value;
  cancelDEX(m);
  m.proposedAsset = std::nullopt;
  m.dexQuery = canonical;
  m.dexError = QString();
  QUrl target(dexScreenerBase(m) + QStringLiteral("/search"));
  QUrlQuery q;
  q.addQueryItem(QStringLiteral("q"), *value);
  target.setQuery(q);
  m.dexTarget = target;
  if (canonical.startsWith(u'$')) {
    m.market->select(QString(), {});
    findMatches(m, *value);
  } else {
    m.market->select(canonical, venues);
  }
}

void findMatches(Model& m, const QString& symbol) {
  m.dexStage = DEXStage{DEXStage::Loading{DEXInput::token(u'$' + symbol)}};
}

void acceptDEX(Model& m, const std::optional<DEXInput>& input, bool readOnce) {
  (void)readOnce;
  resetDEX(m);
  if (!input) {
    m.dexStage = DEXStage{DEXStage::Failure{
        std::nullopt, ::tr(QStringLiteral("Token format")) + QStringLiteral(" · x.com/…/status/…")}};
    return;
  }
  std::visit(
      [&m, &input](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, DEXInput::Token>) {
          lookup(m, v.value);
        } else if constexpr (std::is_same_v<T, DEXInput::Profile>) {
          m.submitReview(u'@' + v.handle);
          m.openPage(Page::scanner);
        } else if constexpr (std::is_same_v<T, DEXInput::Addresses>) {
          m.dexStage = DEXStage{DEXStage::Selection{v.mentions}};
        } else {
          m.dexStage = DEXStage{DEXStage::Failure{
              input, ::tr(QStringLiteral("Send this public post ID to FxTwitter once to look for token addresses. "
                                         "This leaves the scanner setting off."))}};
        }
      },
      input->value);
}
