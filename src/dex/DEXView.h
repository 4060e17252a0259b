#pragma once
// The DEX page of the panel. It keeps nothing of its own: at every redraw it reads the model's
// DEX state and shows one of four states, in this order of precedence: the lookup's results
// while a stage is set, the offer of a token that came from outside, the chosen token (header
// row, error line, token card and action rows), or the entry card.

#include "ui/PageView.h"

#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class DEXArtworkCache;
class DEXEntry;
class Model;
class QLabel;
class QVBoxLayout;

class DEXView final : public PageView {
  Q_OBJECT
public:
  enum class State { results, offer, token, entry };
  static State state(const Model& m);
  // The offered asset as its box shows it: an address on two lines at 16 points, anything else
  // on one at 22.
  struct Offer {
    QString text;
    double size;
  };
  static Offer offer(const QString& asset);
  // The token state's address: the FOMO page's last path component, or none for a ticker.
  static std::optional<QString> address(const Model& m);

  // `openLink` opens a link in the user's browser.
  DEXView(Model& m, std::function<void(const QUrl&)> openLink, DEXArtworkCache& cache, QWidget* parent = nullptr);
  DEXView(Model& m, std::function<void(const QUrl&)> openLink);
  void render() override;

  State shown() const { return drawnState; }
  QWidget* content() const { return current; }

private:
  void replace(QWidget* next, bool scrolls = false);
  QWidget* makeOffer(const QString& asset);
  QWidget* makeToken(const std::optional<QString>& address);

  Model& m;
  std::function<void(const QUrl&)> openLink;
  DEXArtworkCache& cache;
  QVBoxLayout* column;
  DEXEntry* entry;
  QPointer<QWidget> current;
  State drawnState = State::entry;
  // What the current content was made for.
  QString drawnKey;
  QPointer<QLabel> errorLine;
  bool renderQueued = false;
};
