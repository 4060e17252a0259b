#pragma once
// The root view of the side panel: the black outline against the screen edge and, inside it, a
// column of the top slot (filter tabs or a page header), the page frame, the notice line and the
// footer. It draws from the model once per turn of the event loop after any change and reports
// what the user does only through the model's fields and panel actions.

#include "model/Page.h"
#include "platform/Observable.h"

#include <QHash>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class ClampedText;
class Footer;
class Model;
class PageHeader;
class QLabel;
class QLineEdit;
class QStackedLayout;
class QVBoxLayout;
class Tabs;
struct GroupSet;

// What the root view decides, as plain rules.
namespace deck {
// The Switch and Sets pages show the filter tabs in place of a page header.
bool mainPage(Page p);
enum class TopSlot { tabs, header, nothing };
TopSlot topSlot(Page p);
// The DEX and scanner pages add "Move panel" and the close button to their header.
bool headerMovesPanel(Page p);
// Space above the footer. A notice of `notice` points' height takes it first, so that a page that
// fits the panel (the Pulse page does, to the point) is not cut while a one-line notice shows.
int footerSpacing(Page p, int notice = 0);
// The header's Back: the scanner, and a DEX page opened from it, are shown again through the app
// shell; every other page is switched in place.
void back(Model& m);
// Moves the DEX or scanner page to the other screen edge and keeps that side.
void movePanel(Model& m);
// The first stored set whose id is the selected one.
std::optional<GroupSet> selectedSet(const Model& m);
// On the Sets page: the selected set's own page, unless none is selected or a name is being typed.
bool showsWorkspace(const Model& m);
// The controls Tab reaches inside `root`, slot by slot in the order of `parts`, each slot's in the
// order of the focus chain. Views rebuild their controls after the deck has drawn, and a new
// control joins the window's chain at its end, after the footer.
QList<QWidget*> tabStops(const QWidget& root, const QList<const QWidget*>& parts);
}  // namespace deck

class Deck final : public QWidget {
  Q_OBJECT
public:
  explicit Deck(Model& m, QWidget* parent = nullptr);
  ~Deck() override;
  Model& m;

  // The help, privacy and terms pages the quick start links to.
  struct Guide {
    QUrl help, privacy, terms;
  };
  Guide guide;
  // Opens a link in the user's browser.
  std::function<void(const QUrl&)> openLink;

  // Another feature's view for its page (the DEX and scanner pages) in place of the least form
  // the frame shows until then. The deck takes it over.
  void setPageView(Page page, QWidget* view);
  // The same, made the first time its page shows: a page not on screen costs a show nothing.
  void setPageMaker(Page page, std::function<QWidget*()> make);
  // The view of a page, once made.
  QWidget* pageView(Page page) const;
  // The hover feature's settings block and its accessibility card, which the Preferences page
  // places. The deck takes them over.
  void setPreferences(QWidget* hoverBlock, QWidget* accessCard);
  QPointer<QWidget> hoverPreferences, accessHelp;

  // The panel's one animation: `change` always applies at once; unless the desktop asks for
  // less motion, the panel then eases from its former look to the new one over 0.19 s.
  void animate(const std::function<void()>& change);
  bool reduced() const;

  // The search field's focus (`search`), and the app shell's request to focus it.
  bool searchFocused() const;
  void setSearch(bool focused);
  void focusJump();
  QLineEdit* searchField() const;

  // Whether the outline and the content move by `Model.shift`. An app shell that slides the
  // whole window by the shift turns it off, or the content would move twice.
  bool followsShift = true;

  // Draws the model's state now; changes otherwise draw on the next turn of the event loop.
  void refresh();
  void scheduleRefresh();
  // Bumped when app icons arrive, so that views draw them.
  qint64 iconsGeneration = 0;

  // A section caption and a page title, as the panel's pages use them.
  static QLabel* label(const QString& text, QWidget* parent = nullptr);
  static QLabel* title(const QString& text, QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void showEvent(QShowEvent*) override;
  bool focusNextPrevChild(bool next) override;

private:
  QWidget* viewFor(Page page);
  void placeColumn();

  QWidget* column;
  QVBoxLayout* columnLayout;
  Tabs* tabs;
  PageHeader* header;
  QWidget* frame;
  QStackedLayout* pages;
  ClampedText* notice;
  QWidget* footerSlot;
  Footer* footer;
  QHash<Page, QPointer<QWidget>> views;
  QHash<Page, std::function<QWidget*()>> makers;
  std::optional<Page> shownPage;
  double drawnShift = 0;
  bool drawnRight = false;
  bool refreshQueued = false;
  Subscription iconsSubscription;
  Subscription focusRequests;
};
