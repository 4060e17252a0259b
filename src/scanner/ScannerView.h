#pragma once
// The X Scanner page. It is built once and updated in place after each change of the scanner or
// of the model's right-edge switches: the fields, the drop box, the switches and the lists keep
// their widgets, so focus, selection, undo, input-method text and the scroll position live on
// through every change. Which members stand and in what order, and what the header, tabs, start
// page, settings and checks show, is decided in ScannerPage.h, and what the providers' panels
// show in ScannerPanels.h. A panel built from a decision is made again only when that decision
// changes.
//
// Outside texts (handles, names, dates, statuses, addresses) are shown as plain text; a link is
// a flat button that opens its address with the desktop's handler.
//
// A few seconds after the page is left, the report's panels are let go: a long report's rows
// take tens of MB. They are made again from the scanner when the page shows next, with as many
// rows made and the offset the reader left.

#include "model/Model.h"
#include "scanner/ScannerModel.h"
#include "scanner/ScannerPanels.h"
#include "ui/Theme.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <variant>

struct AddressCardFace;
class QAbstractButton;
class QPainter;
class QRectF;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class RobinPanelView;
class SavedHistoryView;

class ScannerView final : public QWidget {
  Q_OBJECT
public:
  // The panel's theme and the hover settings, handed in by the app: the accent, secondary text
  // and card colours, the symbols, the theme's button, and src/hover's pieces that the scanner's
  // settings show.
  struct Look {
    QColor ember, fade, tile;
    std::function<QPixmap(const QString& symbol, double size, const QColor& tint, qreal ratio)> symbol;
    // The theme's button, primary or not; a plain push button without it.
    std::function<QAbstractButton*(const QString& title, bool primary)> button;
    // The hover settings block (with the DEX page's "Detect addresses on X"), the accessibility
    // card, and whether a window is chosen for screen reading. Left out: none.
    std::function<QWidget*()> hoverPreferences;
    std::function<QWidget*()> accessHelp;
    std::function<bool()> windowChosen;
    // Paints the calls' outcome strip (gains, losses, flat, no change, of `total`), 5 px high at
    // the top of `rect`. Left out: nothing is painted.
    std::function<void(QPainter& p, const QRectF& rect, qint64 up, qint64 down, qint64 flat, qint64 unknown,
                       qint64 total)>
        outcomeStrip;
  };

  ScannerView(Model& m, Look look, QWidget* parent = nullptr);
  ~ScannerView() override;

  Model& m;
  ScannerModel& s;
  // How links open; tests replace it.
  std::function<void(const QUrl&)> openURL;

  QWidget* readerActions();
  QWidget* publicPanel();
  QWidget* trackedList();
  QWidget* publicNames();
  QWidget* publicDeleted();

  // The DorEREd card and the first mentioners of a ticker, and one figure of the card.
  QWidget* topCard();
  QWidget* topMentions();
  QWidget* metric(const QString& label, const QString& value, const QColor& color = paper());
  // A switch row: an optional symbol, the title filling the width (semibold with a symbol), and
  // the switch, whose name is the title.
  QWidget* controlRow(const QString& title, bool state, std::function<void(bool)> set, const QString& icon = {});
  // The grid of ticker buttons for `tickers`, as ScannerPage::tickerButtons decides it.
  QWidget* tickerButtons(const QStringList& tickers);
  // The card of one contract address, and how it looks, for the groups that draw it.
  QWidget* addressCard(const QString& address);
  AddressCardFace addressCardFace();

  // Brings the page up to the state now; runs on the next turn of the event loop after a change.
  void refresh();
  // The page's drop highlight: true while an acceptable drag is over the drop box.
  bool dropActive() const;
  // The scroll area, for tests and the benchmark.
  QScrollArea* scrollArea() const { return scroll; }
  // Lets the report's panels go while the page is hidden; runs a few seconds after it is left.
  void releaseReport();

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  struct Parts;
  void scheduleRefresh();
  QWidget* card(QWidget* content);
  void buildHeader();
  void buildStart();
  void buildReport();
  QWidget* buildControls();
  QWidget* buildCredentials();
  QWidget* buildReaderSetup();
  QWidget* buildLocal();
  void updateHeader();
  void updateStart();
  void updateReport();
  void updateControls();
  void updateCredentials();
  void updateReaderSetup();
  void updateLocal();
  void place(const QList<QWidget*>& order);
  QIcon icon(const QString& name, double size, const QColor& tint) const;
  QPixmap pixmap(const QString& name, double size, const QColor& tint) const;

  Look look;
  QScrollArea* scroll;
  QWidget* page;
  QVBoxLayout* content;
  bool queued = false;
  bool stale = false;
  QTimer* releaseTimer;
  Subscription modelSwitches;
  // Kept for the scanner's life: they follow the scanner themselves.
  RobinPanelView* robinPanel;
  SavedHistoryView* savedHistory;
  SavedHistoryView* savedPreview;
  std::unique_ptr<Parts> parts;
};
