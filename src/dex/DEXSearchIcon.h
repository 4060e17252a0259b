#pragma once
// The 26-point icon of a contract row: the symbol's placeholder at once, then the match's logo
// when its address passes the artwork policy and loads. The load runs while the icon is shown
// and is cancelled when it goes; a late answer is never shown.

#include "dex/DEXTokenImage.h"
#include "platform/Task.h"

#include <optional>

class DEXArtworkCache;

class DEXSearchIcon final : public DEXTokenImage {
  Q_OBJECT
public:
  DEXSearchIcon(std::optional<QString> raw, QString symbol, DEXArtworkCache& cache, QWidget* parent = nullptr);
  ~DEXSearchIcon() override;

  // Another logo address: the old logo goes at once, and the new one loads.
  void setRaw(const std::optional<QString>& raw);

protected:
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;

private:
  void start();
  void cancel();
  static QCoro::Task<> run(QPointer<DEXSearchIcon> self, std::optional<QString> address, DEXArtworkCache& cache,
                           CancelToken token);

  std::optional<QString> raw;
  DEXArtworkCache& cache;
  std::optional<CancelToken> loading;
};
