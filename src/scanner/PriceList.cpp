// The live archive price list, fetched with the user's key.
#include "platform/Translation.h"
#include "scanner/ScannerHosts.h"
#include "scanner/ScannerModel.h"

void ScannerModel::reloadRates() {
  if (!validKey() || fetchingRates.get() || busy()) return;
  const std::optional<QString> base = ScannerHosts::current().archiveBase();
  if (!base) {
    // An archive host that may not carry the key: nothing is sent.
    rateError = ::tr(QStringLiteral("Unavailable"));
    return;
  }
  HttpRequest request;
  request.url = QUrl(*base + QStringLiteral("/api/external/service/prices?family=social"), QUrl::StrictMode);
  request.acceptJSON = false;
  // The request carries the user's key in a header, and a redirect could name another host.
  request.followRedirects = false;
  request.credentials = {{"x-dex-data-key", key->trimmed().toUtf8()}};
  request.timeout = Seconds(12);
  // Set before the spawn, so the guard at the top turns away a second call while this one waits.
  fetchingRates = true;
  rateError = std::nullopt;
  priceCheck = spawn([owner = self(), request](CancelToken token) { return owner->loadRates(request, token); });
}

QCoro::Task<> ScannerModel::loadRates(HttpRequest request, CancelToken token) {
  const QString unavailable = ::tr(QStringLiteral("Unavailable"));
  std::optional<HttpResponse> response;
  try {
    // A transport failure leaves `response` empty and is reported below. Cancellation returns
    // without touching any state, so fetchingRates is left to whoever cancelled.
    response = co_await transport->send(std::move(request), token);
  } catch (const Cancelled&) {
    co_return;
  } catch (const std::exception&) {
  }
  // A late answer after a key change belongs to the old key.
  if (token.cancelled()) co_return;
  if (!response) {
    rateError = unavailable;
  } else if (const int status = response->status.value_or(0); status == 200) {
    try {
      // decode runs before the assignment, so a body it rejects leaves the old rates and
      // keyVerified as they were.
      rates = ArchivePricing::decode(response->body, now());
      keyVerified = true;
    } catch (const std::exception&) {
      rateError = unavailable;
    }
  } else {
    if (status == 401 || status == 403) keyVerified = false;
    rateError = unavailable + QStringLiteral(" · HTTP ") + QString::number(status);
    // 402 and 429 stop automatic reports without marking the key as unverified; a 500 just shows
    // its code.
    if (status == 401 || status == 402 || status == 403 || status == 429) automaticReports = false;
  }
  fetchingRates = false;
}
