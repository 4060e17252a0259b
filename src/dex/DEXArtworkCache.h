#pragma once
// The one shared store of token pictures and DEX Screener pair data, in memory only:
// - `pairs`: DEX Screener's token-pairs reply for an address, reused for 45 s; callers that ask
//   while it is fetched join that one fetch, which runs to its end even when they go away;
// - `image`: an artwork address, under the address policy, as a thumbnail; at most 80 bitmaps
//   and 24 MiB; a failed address is not tried again for 60 s;
// - `fallback`: GeckoTerminal's logo of a token that DEX Screener gives no picture for.
// Redirects are refused, bodies over 2 MiB are cut off while they arrive, and only PNG, JPEG,
// WebP and GIF are decoded. Main thread only; the decoding runs on a worker thread.

#include "model/market/MarketHosts.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/Task.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPromise>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class DEXPairsFlight;

class DEXArtworkCache {
public:
  using Hosts = MarketHosts;
  DEXArtworkCache(HttpClient& client, Clock& clock, Hosts hosts = {});

  // The app's cache over the shared client; its hosts are set at launch from the settings.
  static DEXArtworkCache& shared();
  void setHosts(Hosts h) { hosts = std::move(h); }

  // The raw token-pairs body for `address`, which must be its own DEXSearch::valid form
  // (else PublicX::Problem::invalid before any request). Fetch errors are thrown unchanged.
  QCoro::Task<QByteArray> pairs(QString address, CancelToken token);
  // The picture at an address that DEXArtwork::link accepts as it is; none on any failure.
  QCoro::Task<std::optional<QImage>> image(std::optional<QString> address, CancelToken token);
  // The token's GeckoTerminal logo through `image`; none on any failure. Nothing is kept of the
  // reply, so every call asks again.
  QCoro::Task<std::optional<QImage>> fallback(QString address, CancelToken token);

  // One picture file decoded as a thumbnail: PNG, JPEG, WebP or GIF (its first frame), 8 to
  // 6,144 pixels a side and at most 16,777,216 in all, turned by its EXIF orientation and
  // scaled to at most 768 pixels (wide pictures) or 384.
  static std::optional<QImage> thumbnail(const QByteArray& data);

  static constexpr qint64 maxPicture = 2 * 1024 * 1024;
  static constexpr int maxBitmaps = 80;
  static constexpr qint64 maxCost = 24 * 1024 * 1024;
  static constexpr int maxAnswers = 24;
  static constexpr qint64 maxAnswerBytes = 512 * 1024;
  static constexpr int maxMissing = 96;
  // Transfers to one host at the same time; the others wait their turn.
  static constexpr int perHost = 4;

  int bitmapCount() const { return int(bitmaps.size()); }
  qint64 bitmapCost() const { return cost; }

private:
  using Flight = DEXPairsFlight;
  struct Entry {
    Date stamp;
    QByteArray body;
  };
  QCoro::Task<> fetch(QString address, std::shared_ptr<Flight> flight);
  QCoro::Task<std::optional<QImage>> download(QString address, CancelToken token);
  void store(const QString& address, const QImage& bitmap);
  void remember(const QString& address);
  // One of the host's transfer slots, held from `enter` until `leave`.
  QCoro::Task<> enter(QString host);
  void leave(const QString& host);
  struct Slot {
    DEXArtworkCache& cache;
    QString host;
    ~Slot();
  };
  QCoro::Task<QByteArray> load(HttpRequest request, CancelToken token);
  QCoro::Task<HttpResponse> send(HttpRequest request, CancelToken token);

  HttpClient& client;
  Clock& clock;
  Hosts hosts;
  QHash<QString, Entry> answers;
  QHash<QString, std::shared_ptr<Flight>> flights;
  // Least recently stored first.
  QList<std::pair<QString, QImage>> bitmaps;
  qint64 cost = 0;
  QHash<QString, Date> missing;
  QHash<QString, int> busyHosts;
  QHash<QString, QList<std::shared_ptr<QPromise<void>>>> queued;
};
