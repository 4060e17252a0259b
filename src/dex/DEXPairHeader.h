#pragma once
// The top row of the token card: the token's logo, the pair above the exchange, and a crop of
// the token's wide header picture when it has one. The pictures come from DEX Screener's record
// through the artwork cache, the logo from GeckoTerminal when DEX Screener has none. Once a
// picture is there a click opens a popover with the pictures larger, the pair and the address
// as selectable text. The load runs while the row is shown; a cancelled run writes nothing.

#include "platform/Task.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class DEXArtworkCache;
class DEXTokenImage;
class FitLabel;

class DEXPairHeader final : public QWidget {
  Q_OBJECT
public:
  DEXPairHeader(QString address, DEXArtworkCache& cache, QWidget* parent = nullptr);
  ~DEXPairHeader() override;

  // The texts alone change nothing of the pictures.
  void setTexts(const QString& pair, const QString& exchange);
  // Another token: the popover closes, the pictures clear, and the new ones load.
  void setAddress(const QString& address);

  const std::optional<QImage>& logo() const { return logoImage; }
  const std::optional<QImage>& cover() const { return coverImage; }
  bool expanded() const { return popover != nullptr; }
  QWidget* popup() const { return popover; }
  // A click toggles the popover while there is a picture to show.
  void toggle();

protected:
  void mouseReleaseEvent(QMouseEvent*) override;
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;

private:
  void start();
  void cancel();
  void close();
  void showPictures();
  static QCoro::Task<> run(QPointer<DEXPairHeader> self, QString address, DEXArtworkCache& cache, CancelToken token);

  QString address, pair, exchange;
  DEXArtworkCache& cache;
  std::optional<QImage> logoImage, coverImage;
  std::optional<CancelToken> loading;
  DEXTokenImage* image;
  FitLabel* pairLabel;
  FitLabel* exchangeLabel;
  QWidget* coverSlot;
  QPointer<QWidget> popover;
};
