#pragma once
// The rows under the token card: the X account the token came from (opened in the X scanner)
// with, while DorEREd is on, its symbol's mentions, and the two wide buttons to the token's
// InsightX Atlas and FOMO pages. Made only for a token with a FOMO page.

#include <QImage>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class Market;
class Model;
class PlainButton;

class DEXActions final : public QWidget {
  Q_OBJECT
public:
  struct Look {
    std::optional<QString> author;    // the KOL row, for this handle
    std::optional<QString> mentions;  // the symbol of its mentions button
    std::optional<QUrl> insightX;
    QUrl fomo;
    QString address;
  };
  // `url` is the token's FOMO page; its last path component is the address.
  static Look look(const Model& m, const Market& market, const QUrl& url);
  // The base symbol of a pair text ("WETH / USDC" gives "WETH").
  static QString base(const QString& pair);

  DEXActions(Model& m, Market& market, QUrl url, std::function<void(const QUrl&)> open, QWidget* parent = nullptr);
  void refresh();

  // The bundled icon, or none when the file is missing or unreadable.
  static std::optional<QImage> icon(const QString& name);

private:
  Model& m;
  Market& market;
  QUrl url;
  std::function<void(const QUrl&)> open;
  std::optional<Look> drawn;
  QWidget* kolRow;
  PlainButton* author;
  PlainButton* mentions;
  QWidget* insightX;
  QWidget* fomo;
};
