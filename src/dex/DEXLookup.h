#pragma once
// The DEX page's look-up state: the text in its field and the error under it, the search page of
// the shown token, the stage the results show, the post author and its verified post, the one
// background task, and the ticker searches of the last minute. DEXFlow writes it, the views read
// it. Main thread only.

#include "model/DEXStage.h"
#include "model/TokenMatch.h"
#include "model/VerifiedPost.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/Observable.h"
#include "platform/Task.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>
#include <utility>

class DEXLookup final : public ObservableObject {
  Q_OBJECT
public:
  // `http` serves the ticker searches; none: the app's shared client.
  explicit DEXLookup(HttpClient* http = nullptr) : http(http) {}

  HttpClient& transport() const { return http ? *http : HttpClient::shared(); }

  QUuid lookupID = QUuid::createUuid();  // new at every cancel
  Published<QString> query{this, {}};
  Published<std::optional<QUrl>> target{this, std::nullopt};
  Published<QString> error{this, {}};
  Published<std::optional<DEXStage>> stage{this, std::nullopt};
  Published<std::optional<QString>> author{this, std::nullopt};
  std::optional<VerifiedPost> evidence;
  std::optional<TaskHandle> task;
  QHash<QString, std::pair<Date, QList<TokenMatch>>> symbolCache;

private:
  HttpClient* const http;
};
