/*
 * Builds the player's whole widget tree once, ties each control to an operation of the player and
 * paints the dark ground behind it all. Clicks and typing go straight to the player; its change
 * signal comes back through refresh(), which queues one apply() for the next turn of the event
 * loop, and that lays the same widgets out again. Both share the Parts struct, whose remaining
 * members (the cinema and mirror views and their tools) apply() creates when they are needed. The
 * web view and the file's player belong to the player, so detach() and the destructor let go of
 * them before the widgets are deleted.
 */
#include "video/MovieSurface.h"

#include "model/WebHosts.h"
#include "platform/Translation.h"
#include "platform/WebView.h"
#include "ui/Controls.h"
#include "ui/EdgeShape.h"
#include "ui/SoftButton.h"
#include "ui/Spinner.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "video/CinemaViews.h"
#include "video/FilePlayback.h"
#include "video/MirrorViews.h"
#include "video/MovieSurfaceParts.h"
#include "video/MovieWeb.h"
#include "video/SideMovie.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using MovieControls::CapsuleBox;
using MovieControls::IconButton;
using MovieControls::ServiceButton;
using MovieControls::SourceTile;
using MovieControls::TitleSlot;

// Texts and symbols that vary are only starting values here; the apply() at the end sets them from
// the player's state. Only a plain pointer to the player is kept, so the player has to outlive
// this surface or call detach() first.
MovieSurface::MovieSurface(SideMovie& m, QWidget* parent) : QWidget(parent), movie(&m), parts(new Parts) {
  // paintEvent() fills only the edge shape, so whatever lies outside that shape has to let the
  // background show through.
  setAttribute(Qt::WA_TranslucentBackground);
  setAccessibleName(::tr(QStringLiteral("Video")));
  setLayoutDirection(isRTL() ? Qt::RightToLeft : Qt::LeftToRight);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 46, 16, 64);
  column->setSpacing(0);

  // The control bar, left to right in every language.
  parts->bar = new QWidget(this);
  parts->bar->setFixedHeight(58);
  auto* barBox = new QHBoxLayout(parts->bar);
  barBox->setContentsMargins(0, 0, 0, 0);
  // The row is a widget of its own inside the bar, so it can be faded and hidden while the bar
  // still takes its 58 points and nothing below moves up.
  parts->row = new QWidget(parts->bar);
  parts->row->setLayoutDirection(Qt::LeftToRight);
  barBox->addWidget(parts->row);
  auto* row = new QHBoxLayout(parts->row);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  parts->back = new IconButton(QStringLiteral("chevron.left"), ::tr(QStringLiteral("Back")), parts->row);
  parts->title = new TitleSlot(parts->row);
  parts->spinner = new Spinner(16, parts->row);
  // The label stays empty here because apply() sets both the symbol and the label from the current
  // look.
  parts->sources = new IconButton(QStringLiteral("rectangle.stack"), QString(), parts->row);
  parts->size = new IconButton(QStringLiteral("arrow.up.left.and.arrow.down.right"), ::tr(QStringLiteral("Video size")),
                               parts->row);
  auto* dockPair = new CapsuleBox(tile(), parts->row);
  auto* pair = new QHBoxLayout(dockPair);
  pair->setContentsMargins(2, 2, 2, 2);
  pair->setSpacing(2);
  parts->left =
      new IconButton(QStringLiteral("rectangle.lefthalf.filled"), ::tr(QStringLiteral("Dock left")), dockPair);
  parts->right =
      new IconButton(QStringLiteral("rectangle.righthalf.filled"), ::tr(QStringLiteral("Dock right")), dockPair);
  pair->addWidget(parts->left);
  pair->addWidget(parts->right);
  parts->close = new IconButton(QStringLiteral("xmark"), ::tr(QStringLiteral("Close video")), parts->row);
  parts->close->ground = chip();
  // Empty until apply() adds tools to it. It has the same stretch of 1 as the title, and apply()
  // shows just one of the two, so either one fills the same slot.
  parts->toolsHolder = new QWidget(parts->row);
  auto* toolsBox = new QHBoxLayout(parts->toolsHolder);
  toolsBox->setContentsMargins(0, 0, 0, 0);
  parts->toolsHolder->hide();
  row->addWidget(parts->back);
  row->addWidget(parts->title, 1);
  row->addWidget(parts->toolsHolder, 1);
  row->addWidget(parts->spinner);
  row->addSpacing(3);
  row->addWidget(parts->sources);
  row->addWidget(parts->size);
  row->addWidget(dockPair);
  row->addWidget(parts->close);
  // The effect covers the row as a whole, so one opacity value fades buttons, title and tools
  // together. setGraphicsEffect() gives the row ownership of it.
  parts->fadeEffect = new QGraphicsOpacityEffect(parts->row);
  parts->fadeEffect->setOpacity(1);
  parts->row->setGraphicsEffect(parts->fadeEffect);
  parts->fading = new QPropertyAnimation(parts->fadeEffect, "opacity", this);
  parts->fading->setEasingCurve(QEasingCurve::OutCubic);
  // A fade can end at either opacity, so shownBar, which apply() updates before it starts the
  // fade, tells which one this was. Without the test the row would also vanish at the end of a
  // fade-in.
  connect(parts->fading, &QPropertyAnimation::finished, this, [this] {
    if (!parts->shownBar) parts->row->hide();
  });
  column->addWidget(parts->bar);

  // The editing panel: the source list, or a chosen service's page.
  parts->editor = new QStackedWidget(this);
  parts->editor->setMinimumHeight(249);
  parts->sourceList = new QWidget(parts->editor);
  auto* list = new QVBoxLayout(parts->sourceList);
  list->setContentsMargins(0, 0, 0, 0);
  list->setSpacing(7);
  auto* tiles = new QHBoxLayout;
  tiles->setSpacing(8);
  // The mirror's detail names players of this desktop.
  parts->mirrorTile = new SourceTile(QStringLiteral("macwindow.on.rectangle"), ::tr(QStringLiteral("Mirror window")),
                                     QStringLiteral("VLC · mpv · Totem"), parts->sourceList);
  parts->fileTile = new SourceTile(QStringLiteral("folder"), ::tr(QStringLiteral("Open video file")),
                                   QStringLiteral("MP4 · MOV · M4V"), parts->sourceList);
  tiles->addWidget(parts->mirrorTile);
  tiles->addWidget(parts->fileTile);
  list->addLayout(tiles);
  parts->hint = new ClampedText(2, parts->sourceList);
  // The fixed height keeps the link row in place whether the hint is empty, short or long.
  parts->hint->setFixedHeight(25);
  parts->hint->setContentsMargins(3, 0, 3, 0);
  parts->hint->setFont(uiFont(11));
  list->addWidget(parts->hint);
  auto* linkRow = new CurveBox(tile(), parts->sourceList);
  linkRow->setFixedHeight(43);
  auto* linkBox = new QHBoxLayout(linkRow);
  linkBox->setContentsMargins(12, 0, 12, 0);
  auto* linkSymbol = new QLabel(linkRow);
  linkSymbol->setPixmap(Symbols::pixmap(QStringLiteral("link"), 14, fade(), devicePixelRatioF()));
  linkSymbol->setAccessibleName(QString());
  parts->field = new QLineEdit(linkRow);
  parts->field->setFrame(false);
  parts->field->setPlaceholderText(::tr(QStringLiteral("YouTube · Netflix · Apple TV")));
  parts->field->setAccessibleName(::tr(QStringLiteral("Video link")));
  parts->field->setFont(uiFont(13));
  parts->field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; }").arg(css(paper())));
  parts->open = new PlainButton(linkRow);
  parts->open->symbol(QStringLiteral("arrow.right.circle.fill"), 26).tint(ember());
  parts->open->setAccessibleName(::tr(QStringLiteral("Open")));
  setPlainToolTip(parts->open, ::tr(QStringLiteral("Open")));
  linkBox->addWidget(linkSymbol);
  linkBox->addWidget(parts->field, 1);
  linkBox->addWidget(parts->open);
  list->addWidget(linkRow);
  auto* tabRow = new QWidget(parts->sourceList);
  tabRow->setFixedHeight(24);
  auto* tabBox = new QHBoxLayout(tabRow);
  tabBox->setContentsMargins(3, 0, 3, 0);
  parts->tab = new PlainButton(tabRow);
  parts->tab->symbol(QStringLiteral("macwindow"), 13)
      .label(::tr(QStringLiteral("Current browser tab")), uiFont(13, QFont::Medium))
      .tint(ember());
  auto* forms = plainLabel(::tr(WebHosts::current().youtubeShort + QStringLiteral("  ·  Shorts  ·  Live")), uiFont(11),
                           fade(), tabRow);
  tabBox->addWidget(parts->tab);
  tabBox->addStretch(1);
  tabBox->addWidget(forms);
  list->addWidget(tabRow);
  auto* divider = new QFrame(parts->sourceList);
  divider->setFixedHeight(1);
  // The line is nothing but the palette's Window colour, which Qt paints only when the widget
  // fills its own background.
  divider->setAutoFillBackground(true);
  QPalette line = divider->palette();
  line.setColor(QPalette::Window, chip());
  divider->setPalette(line);
  list->addWidget(divider);
  auto* columns = new QHBoxLayout;
  columns->setSpacing(12);
  // The first pass builds the in-panel services, the second the browser ones. The object names
  // matter: apply() finds the first group by its name to set its width again.
  for (const bool inPanel : {true, false}) {
    const MovieLook::ServiceColumn c = MovieLook::services(inPanel);
    auto* group = new QWidget(parts->sourceList);
    group->setObjectName(inPanel ? QStringLiteral("inPanelServices") : QStringLiteral("browserServices"));
    auto* box = new QVBoxLayout(group);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(6);
    // A button serves as the heading for its symbol and text. Without focus or mouse events it
    // can't be clicked or reached with Tab.
    auto* heading = new PlainButton(group);
    heading->symbol(c.symbol, 11).label(c.heading, uiFont(11, QFont::Medium)).tint(inPanel ? ember() : fade());
    heading->alignLeading = true;
    heading->setFocusPolicy(Qt::NoFocus);
    heading->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->addWidget(heading);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    for (const MovieLook::ServiceButton& b : c.buttons) {
      auto* button = new ServiceButton(b.title, inPanel, group);
      setPlainToolTip(button, b.tooltip);
      // The column's heading becomes the button's description, so a screen reader can tell which
      // of the two columns a service is in.
      button->setAccessibleDescription(c.heading);
      // Copied out of b, which belongs to c and is gone at the end of this pass, while the click
      // handler lives as long as the button.
      const auto service = MovieService::Case(b.service);
      connect(button, &QAbstractButton::clicked, this,
              [this, service] { movie->selectService(MovieService(service)); });
      buttons->addWidget(button, 1);
    }
    box->addLayout(buttons);
    // The in-panel column gets 39 % of the player's width and the other column takes the rest: for
    // a player 600 wide, 0.39 × 600 gives 234. apply() works this out again, as the width can
    // change.
    if (inPanel) group->setFixedWidth(int(std::lround(0.39 * m.playerWidth())));
    columns->addWidget(group, inPanel ? 0 : 1);
  }
  list->addLayout(columns);
  list->addStretch(1);
  parts->editor->addWidget(parts->sourceList);

  // A chosen in-panel service's page: its link field, the current tab and its library.
  parts->servicePage = new QWidget(parts->editor);
  auto* page = new QVBoxLayout(parts->servicePage);
  page->setContentsMargins(4, 0, 4, 0);
  page->setSpacing(15);
  // This stretch and the one at the end of the page share the spare height, which keeps the
  // content vertically centred.
  page->addStretch(1);
  auto* videoLink = new PlainButton(parts->servicePage);
  videoLink->symbol(QStringLiteral("link"), 13)
      .label(::tr(QStringLiteral("Video link")), uiFont(13, QFont::Medium))
      .tint(fade());
  videoLink->alignLeading = true;
  videoLink->setFocusPolicy(Qt::NoFocus);
  videoLink->setAttribute(Qt::WA_TransparentForMouseEvents);
  page->addWidget(videoLink, 0, Qt::AlignLeading);
  auto* serviceRow = new CurveBox(tile(), parts->servicePage);
  serviceRow->setFixedHeight(50);
  auto* serviceBox = new QHBoxLayout(serviceRow);
  serviceBox->setContentsMargins(12, 0, 12, 0);
  serviceBox->setSpacing(9);
  parts->serviceField = new QLineEdit(serviceRow);
  parts->serviceField->setFrame(false);
  parts->serviceField->setFont(uiFont(13));
  parts->serviceField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: white; }"));
  auto* serviceOpen = new PlainButton(serviceRow);
  serviceOpen->symbol(QStringLiteral("play.circle.fill"), 31).tint(ember());
  serviceOpen->setAccessibleName(::tr(QStringLiteral("Open")));
  setPlainToolTip(serviceOpen, ::tr(QStringLiteral("Open")));
  serviceBox->addWidget(parts->serviceField, 1);
  serviceBox->addWidget(serviceOpen);
  page->addWidget(serviceRow);
  auto* serviceActions = new QHBoxLayout;
  auto* serviceTab = new PlainButton(parts->servicePage);
  serviceTab->symbol(QStringLiteral("macwindow"), 13)
      .label(::tr(QStringLiteral("Current browser tab")), uiFont(13, QFont::Medium))
      .tint(ember());
  auto* library = new PlainButton(parts->servicePage);
  library->symbol(QStringLiteral("rectangle.stack"), 13)
      .label(::tr(QStringLiteral("Library")), uiFont(13, QFont::Medium))
      .tint(ember());
  serviceActions->addWidget(serviceTab);
  serviceActions->addSpacing(6);
  serviceActions->addStretch(1);
  serviceActions->addWidget(library);
  page->addLayout(serviceActions);
  parts->serviceHint = new ClampedText(2, parts->servicePage);
  parts->serviceHint->setFont(uiFont(12));
  QPalette hintOrange = parts->serviceHint->palette();
  hintOrange.setColor(QPalette::WindowText, orange());
  parts->serviceHint->setPalette(hintOrange);
  page->addWidget(parts->serviceHint);
  page->addStretch(1);
  parts->editor->addWidget(parts->servicePage);
  // textEdited fires for the user's edits but not for setText(), so the link that apply() writes
  // into the field doesn't come back here as a new edit. Both link fields write the same
  // movie->link, and apply() copies it to both.
  connect(parts->serviceField, &QLineEdit::textEdited, this, [this](const QString& text) { movie->link = text; });
  connect(parts->serviceField, &QLineEdit::returnPressed, this, [this] { movie->submit(); });
  connect(serviceOpen, &QAbstractButton::clicked, this, [this] { movie->submit(); });
  connect(serviceTab, &QAbstractButton::clicked, this, [this] { movie->useTab(); });
  connect(library, &QAbstractButton::clicked, this, [this] {
    // The choice can be cleared a turn before apply() hides this page, so it is tested before it
    // is dereferenced.
    if (movie->sourceChoice.get()) movie->launch(*movie->sourceChoice.get(), std::nullopt);
  });
  column->addWidget(parts->editor);

  // The player area.
  parts->area = new QStackedWidget(this);
  parts->empty = new QWidget(parts->area);
  parts->web = new MovieWeb(parts->area);
  parts->file = new FilePlayback(parts->area);
  parts->retry = new QWidget(parts->area);
  auto* retryBox = new QVBoxLayout(parts->retry);
  retryBox->setSpacing(14);
  retryBox->addStretch(1);
  auto* retry = new SoftButton(::tr(QStringLiteral("Retry")), true, parts->retry);
  auto* watch = new PlainButton(parts->retry);
  watch->label(::tr(QStringLiteral("YouTube")), uiFont(13, QFont::Medium)).tint(ember());
  retryBox->addWidget(retry, 0, Qt::AlignHCenter);
  retryBox->addWidget(watch, 0, Qt::AlignHCenter);
  retryBox->addStretch(1);
  parts->cinemaArea = new QWidget(parts->area);
  parts->mirrorArea = new QWidget(parts->area);
  // apply() adds the cinema and mirror views through layout(), so each holder needs its layout
  // now, while it is still empty; otherwise that call would go through a null pointer.
  for (QWidget* holder : {parts->cinemaArea, parts->mirrorArea}) {
    auto* box = new QVBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
  }
  // The casts give the braced list one element type; with MovieWeb* and FilePlayback* beside
  // QWidget* the compiler could not deduce it.
  for (QWidget* page : {parts->empty, static_cast<QWidget*>(parts->web), static_cast<QWidget*>(parts->file),
                        parts->retry, parts->cinemaArea, parts->mirrorArea})
    parts->area->addWidget(page);
  // No stretch here, because apply() gives the area a fixed size; the stretch after it takes the
  // height left over.
  column->addWidget(parts->area, 0, Qt::AlignHCenter);
  column->addStretch(1);

  // Every control calls one operation of the player.
  connect(parts->back, &QAbstractButton::clicked, this, [this] { movie->selectService(std::nullopt); });
  connect(parts->sources, &QAbstractButton::clicked, this, [this] { movie->changeLink(); });
  connect(parts->size, &QAbstractButton::clicked, this, [this] { movie->resize(); });
  // The first argument is the side: false for left, true for right.
  connect(parts->left, &QAbstractButton::clicked, this, [this] { movie->dock(false, true); });
  connect(parts->right, &QAbstractButton::clicked, this, [this] { movie->dock(true, true); });
  connect(parts->close, &QAbstractButton::clicked, this, [this] { movie->close(); });
  connect(parts->fileTile, &QAbstractButton::clicked, this, [this] { movie->chooseFile(); });
  connect(parts->mirrorTile, &QAbstractButton::clicked, this, [this] { movie->chooseWindow(); });
  connect(parts->field, &QLineEdit::textEdited, this, [this](const QString& text) { movie->link = text; });
  connect(parts->field, &QLineEdit::returnPressed, this, [this] { movie->submit(); });
  connect(parts->open, &QAbstractButton::clicked, this, [this] { movie->submit(); });
  connect(parts->tab, &QAbstractButton::clicked, this, [this] { movie->useTab(); });
  // Loads again the clip the player still holds; with no clip the click does nothing.
  connect(retry, &QAbstractButton::clicked, this, [this] {
    if (movie->clip.get()) movie->load(*movie->clip.get());
  });
  connect(watch, &QAbstractButton::clicked, this, [this] { movie->openAddress(); });
  connect(movie, &ObservableObject::objectWillChange, this, &MovieSurface::refresh);
  // Called directly and not through refresh(), so the surface has its content and sizes by the
  // time the constructor returns. It uses nearly all the parts, so it has to come after they are
  // built.
  apply();
}

// This body runs while the child widgets still exist; QWidget's own destructor deletes them
// afterwards, along with anything still parented to them.
MovieSurface::~MovieSurface() {
  // The web view belongs to the player, the file's player too: neither goes with this surface.
  if (parts->cinema) parts->cinema->release();
  parts->web->setView(nullptr);
  parts->file->update(nullptr, false);
  // Frees only the struct of pointers. The widgets are children of this surface and are deleted by
  // the base class, so nothing may read parts after this line.
  delete parts;
}

// Cuts the surface off from the player but leaves its widgets standing. Once the pointer is null,
// a refresh already queued does nothing, look() returns its defaults and painting assumes the
// right edge.
void MovieSurface::detach() {
  if (!movie) return;
  // Needs the pointer, so it runs before movie is cleared. It ends all connections from the player
  // to this surface, and later changes no longer reach refresh().
  disconnect(movie, nullptr, this, nullptr);
  if (parts->cinema) parts->cinema->release();
  parts->web->setView(nullptr);
  parts->file->update(nullptr, false);
  movie = nullptr;
}

// If one click changes three values, the first call sets pending and starts the timer, the other
// two return at once, and a single apply() reads all three.
void MovieSurface::refresh() {
  if (pending || !movie) return;
  pending = true;
  // With this surface as the timer's context, Qt drops the call if the surface is deleted before
  // it is due.
  QTimer::singleShot(0, this, [this] {
    // Cleared before apply(), so a change announced while it runs queues another pass and is not
    // lost.
    pending = false;
    // detach() may have run since the timer was started.
    if (movie) apply();
  });
}

void MovieSurface::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Reads the docked side at the moment of painting, so a change of side shows only after a
  // repaint, which apply() asks for at its end.
  p.fillPath(EdgeShape{movie ? movie->right.get() : true}.path(QRectF(rect())), playerGround());
}
