#pragma once
// The DEX page while a lookup is under way or has something to choose from: the header row
// ("New search", "Robinhood Chain") and the stage's content: the addresses found in a text, a
// lookup in progress, the contracts of a ticker, the addresses of an X post, or a failure with
// its ways out. Every row and button hands its choice back to the model. `look` decides it all.

#include "model/DEXStage.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class DEXArtworkCache;
class Model;

class DEXResults final : public QWidget {
  Q_OBJECT
public:
  struct Row {
    QString title;                     // the first line (the address itself in a post's list)
    QString detail;                    // the address under it; empty for a post's rows
    std::optional<QString> liquidity;  // "Liquidity · $1.23M"
    std::optional<QString> logo;       // a contract's logo address, as the search gave it
    QString symbol;                    // the icon's placeholder label
    bool large = false;                // a post's row that is not a 42-character address
    QString lookup;                    // what a tap looks up
    QList<Venue> venues;               // with it
  };
  struct Look {
    enum class Kind { selection, loading, contracts, post, failure };
    Kind kind = Kind::selection;
    QString title, caption;  // the stage's heading lines
    QList<Row> rows;
    // Loading.
    std::optional<QString> subject;
    // Post and failure.
    std::optional<QString> kol;  // the handle of the KOL button
    QString symbol;              // the failure's symbol name
    QString message;
    enum class Way { none, readOnce, retry };
    Way way = Way::none;
    std::optional<QUrl> search;  // "Search in DEX Screener"
  };
  static Look look(const Model& m, const DEXStage& stage);
  // "0xabcd…1234" for a mention labelled "CA", the label otherwise.
  static QString mentionTitle(const DEXInput::Mention& mention);
  // The liquidity as the user's locale shortens it ("1.23M").
  static QString liquidity(double amount);

  DEXResults(Model& m, DEXStage stage, DEXArtworkCache& cache, std::function<void(const QUrl&)> open,
             QWidget* parent = nullptr);
  const DEXStage& stage() const { return shown; }

private:
  void tapRow(const Row& row);
  void takeWay();

  Model& m;
  DEXStage shown;
  Look drawn;
  std::function<void(const QUrl&)> open;
};
