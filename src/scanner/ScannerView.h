#pragma once
// The X Scanner page, so far what the X data providers and call grading place on it: the ZodivA
// and DorEREd switches under the page's controls, the browser-access panel of the right edge's
// follow, the account on show, the ZodivA panel of a profile open in the ZodivA view, the DorEREd
// card and the first mentioners of a ticker. The rest of the page comes with the scanner panels.
//
// The view keeps no state: each refresh reads the scanner and the model again. What it shows is
// decided by the plain functions below, which the tests call; the widgets lay them out and
// forward taps. Outside texts (handles, names, dates, bases) are shown as plain text; a link is a
// flat button that opens its address with the desktop's handler.

#include "model/Model.h"
#include "scanner/ScannerModel.h"

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>
#include <variant>

class QScrollArea;
class QVBoxLayout;
class RobinPanelView;

class ScannerView final : public QWidget {
  Q_OBJECT
public:
  // The panel's theme, handed in by the app: the accent, secondary text and card colours, the
  // card outline and the symbols.
  struct Look {
    QColor ember, fade, tile;
    std::function<QPainterPath(const QRectF&)> curve;
    std::function<QPixmap(const QString& symbol, double size, const QColor& tint, qreal ratio)> symbol;
  };

  ScannerView(Model& m, Look look, QWidget* parent = nullptr);

  Model& m;
  ScannerModel& s;
  // How links open; tests replace it.
  std::function<void(const QUrl&)> openURL;

  // The DorEREd switch's title: "DorEREd · @" and the handle, or "name" without one.
  static QString topControlTitle(const ScannerModel& s);
  // The card stands on the tokens tab while the switch is on and no example is shown.
  static bool placesTopCard(const ScannerModel& s);
  // The ZodivA panel stands on the tokens tab while a profile is open in the ZodivA view with
  // grading on and the settings closed.
  static bool placesRobinPanel(const ScannerModel& s);

  struct Figure {
    QString label, value;
    bool operator==(const Figure&) const = default;
  };
  struct StatsCard {
    QString title;  // "@" and the handle as received
    QUrl profile;   // the account's DorEREd page
    std::optional<QString> measured;
    QList<Figure> figures;
    std::optional<QString> change;  // "7d " and the signed 7-day change
    bool falling = false;           // the change is below zero
    QUrl source;                    // DorEREd's home page
    bool operator==(const StatsCard&) const = default;
  };
  struct WaitingRow {
    QString text;
    bool retry = false;
    bool operator==(const WaitingRow&) const = default;
  };
  // Numbers follow `locale` (an ICU locale identifier).
  static std::variant<WaitingRow, StatsCard> topCardContent(const ScannerModel& s, const QString& locale);

  struct MentionRow {
    QString title;  // "@" and the handle as received
    QString handle;
    std::optional<QString> date;
    QUrl page;
    bool operator==(const MentionRow&) const = default;
  };
  struct MentionsPanel {
    QString header;                // "$", the symbol and " · KOL"
    std::optional<QString> total;  // grouped
    std::optional<QString> empty;  // "No matches"
    QList<MentionRow> rows;
    std::optional<QString> message;  // the issue, or "Checking…" while asking
    QUrl source;
    bool operator==(const MentionsPanel&) const = default;
  };
  // None while the switch is off or no lookup is open.
  static std::optional<MentionsPanel> mentionsContent(const ScannerModel& s, const QString& locale);

  struct BrowserAccess {
    QString text;
    bool connect = false;  // the Connect button; the settings-needed state has none
    bool operator==(const BrowserAccess&) const = default;
  };
  // While the scanner shows its browser-access state for a blocked browser, with the edges and
  // the follow on.
  static std::optional<BrowserAccess> browserAccessContent(const Model& m);

  // The three views of the DorEREd card and switch, and one figure of the card.
  QWidget* topControl();
  // The ZodivA switch row and its hint.
  QWidget* robinControl();
  QWidget* topCard();
  QWidget* topMentions();
  QWidget* browserAccess();
  QWidget* metric(const QString& label, const QString& value, const QColor& color = Qt::white);
  // A switch row: an optional symbol, the title filling the width, and the switch.
  QWidget* controlRow(const QString& title, bool state, std::function<void(bool)> set, const QString& icon = {});

  // Builds the page again from the state; runs on the next turn of the event loop after a change.
  void refresh();

protected:
  void showEvent(QShowEvent* event) override;

private:
  void scheduleRefresh();
  QWidget* card(QWidget* content);

  Look look;
  QScrollArea* scroll;
  QPointer<QWidget> content;
  bool queued = false;
  bool stale = false;
  Subscription modelSwitches;
  // Kept across rebuilds of the page: it follows the scanner itself.
  RobinPanelView* robinPanel;
  std::optional<QString> shownSymbol;
};
