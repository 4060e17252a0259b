/*
 * Shows a placeholder, then swaps in a logo loaded by a coroutine. Each start makes a fresh
 * CancelToken and shares it with the run through loading; hiding, destruction or a changed address
 * cancels that token, and run drops its result.
 */
#include "dex/DEXSearchIcon.h"

#include "dex/DEXArtwork.h"
#include "dex/DEXArtworkCache.h"

#include <QPointer>

DEXSearchIcon::DEXSearchIcon(std::optional<QString> r, QString symbol, DEXArtworkCache& c, QWidget* parent)
    : DEXTokenImage(26, parent), raw(std::move(r)), cache(c) {
  set(std::nullopt, symbol);
}

DEXSearchIcon::~DEXSearchIcon() {
  cancel();
}

void DEXSearchIcon::setRaw(const std::optional<QString>& next) {
  if (next == raw) return;
  raw = next;
  cancel();
  if (isVisible()) start();
}

void DEXSearchIcon::showEvent(QShowEvent*) {
  // loading stays set after a load has finished, so a repeated show event without a hide does not
  // load again.
  if (!loading) start();
}

void DEXSearchIcon::hideEvent(QHideEvent*) {
  cancel();
}

void DEXSearchIcon::cancel() {
  if (loading) loading->cancel();
  loading.reset();
}

void DEXSearchIcon::start() {
  set(std::nullopt, label());
  CancelToken token;
  loading = token;
  run(QPointer<DEXSearchIcon>(this), DEXArtwork::link(raw), cache, token);
}

QCoro::Task<> DEXSearchIcon::run(QPointer<DEXSearchIcon> self, std::optional<QString> address, DEXArtworkCache& cache,
                                 CancelToken token) {
  const std::optional<QImage> logo = co_await cache.image(address, token);
  // The widget may have been destroyed during the await, so self is tested before it is used.
  if (token.cancelled() || !self) co_return;
  self->set(logo, self->label());
}
