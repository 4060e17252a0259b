#pragma once
// The shared token artwork and pair cache. So far its pairs side: DEX Screener's token-pairs
// answer for one address, reused for 45 s and shared by callers that ask while it is fetched.
// Main thread only, like every task of the app: one caller at a time.

#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/Task.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class DEXPairsFlight;

class DEXArtworkCache {
public:
  DEXArtworkCache(HttpClient& client, Clock& clock, QUrl apiBase = QUrl(QStringLiteral("https://api.dexscreener.com")));

  // The app's cache over the shared client; its host is set at launch from the settings.
  static DEXArtworkCache& shared();
  void setAPIBase(const QUrl& base) { apiBase = base; }

  // The raw token-pairs body for `address`, which must be its own DEXSearch::valid form
  // (else PublicX::Problem::invalid before any request). Fetch errors are thrown unchanged.
  QCoro::Task<QByteArray> pairs(QString address, CancelToken token);

private:
  using Flight = DEXPairsFlight;
  struct Entry {
    Date stamp;
    QByteArray body;
  };
  QCoro::Task<> fetch(QString address, std::shared_ptr<Flight> flight);

  HttpClient& client;
  Clock& clock;
  QUrl apiBase;
  QHash<QString, Entry> answers;
  QHash<QString, std::shared_ptr<Flight>> flights;
};
