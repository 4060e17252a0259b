// The player's state read for the surface, and the surface laid out from it.
#include "platform/WebView.h"
#include "video/CinemaSession.h"
#include "video/CinemaViews.h"
#include "video/FilePlayback.h"
#include "video/MirrorViews.h"
#include "video/MovieSurface.h"
#include "video/MovieSurfaceParts.h"
#include "video/MovieWeb.h"
#include "video/SideMovie.h"
#include "video/WindowFeed.h"

#include <QGraphicsOpacityEffect>
#include <QLayout>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QStackedWidget>

#include <cmath>

// Copies the player's observable values into a plain struct, so MovieLook can decide from values
// alone. The feed, the cinema session, the file's player and the web view are reduced to whether
// they exist; apply() goes back to the player for the objects themselves.
MovieLook::State MovieSurface::state(const SideMovie& m) {
  MovieLook::State s;
  s.right = m.right.get();
  s.large = m.large.get();
  s.editing = m.editing.get();
  s.loading = m.loading.get();
  s.failed = m.failed.get();
  s.feed = bool(m.feed.get());
  s.cinema = bool(m.cinema.get());
  s.file = bool(m.filePlayer.get());
  s.clip = bool(m.clip.get());
  s.web = m.webView() != nullptr;
  s.controlsVisible = m.controlsVisible.get();
  s.choosing = m.choosing.get();
  s.readingFile = m.readingFile.get();
  // With no service chosen, service stays empty and netflixChosen stays false, so netflixChosen
  // tells something only when service is set.
  if (m.sourceChoice.get()) {
    s.service = m.sourceChoice.get()->title();
    s.netflixChosen = *m.sourceChoice.get() == MovieService::netflix;
  }
  // The feed is tested first because region is read through it; without a mirror the result is
  // false.
  s.mirrorRegion = m.feed.get() && m.feed.get()->region.get();
  s.fileTitle = m.fileTitle();
  s.hint = m.hint.get();
  return s;
}

MovieLook MovieSurface::look() const {
  return movie ? MovieLook::of(state(*movie)) : MovieLook{};
}

// Brings the widgets in line with the player in one pass that can be repeated. movie must be set:
// the constructor has just stored it, and the timer in refresh() tests it. Where doing a step
// again would disturb something, such as a running fade, the text cursor or a live view, the new
// value is first compared with the present one.
void MovieSurface::apply() {
  const MovieLook l = look();
  Parts& p = *parts;
  const bool reduce = movie->reduceMotion();
  switch (l.title) {
    case MovieLook::Title::youtube:
      p.title->set(l.titleSymbol, l.titleText, true);
      break;
    case MovieLook::Title::video:
      p.title->set(l.titleSymbol, l.titleText, false);
      break;
    case MovieLook::Title::service:
      p.title->set(QString(), l.titleText, false);
      break;
    case MovieLook::Title::mirrorTools:
    case MovieLook::Title::cinemaTools:
      p.title->set(QString(), QString(), false);
      break;
  }
  // The tools belong to one page or one mirror: a new one gets new tools.
  const std::shared_ptr<CinemaSession> session =
      l.title == MovieLook::Title::cinemaTools ? movie->cinema.get() : nullptr;
  // Each pointer is null unless its tools are the current title, so leaving a page or mirror
  // deletes its tools below, just as a change to another one does.
  const std::shared_ptr<WindowFeed> mirrored = l.title == MovieLook::Title::mirrorTools ? movie->feed.get() : nullptr;
  if (p.cinemaTools && p.cinemaTools->session() != session.get()) {
    delete p.cinemaTools;
    p.cinemaTools = nullptr;
  }
  if (p.mirrorTools && p.mirrorTools->feed() != mirrored.get()) {
    delete p.mirrorTools;
    p.mirrorTools = nullptr;
  }
  if (session && !p.cinemaTools) {
    p.cinemaTools = new CinemaTools(
        session,
        [this] {
          // The tools can still be there after detach(), which clears movie but keeps the widgets.
          if (movie) movie->changeLink();
        },
        p.toolsHolder);
    p.toolsHolder->layout()->addWidget(p.cinemaTools);
  }
  if (mirrored && !p.mirrorTools) {
    p.mirrorTools = new WindowTools(mirrored, p.toolsHolder);
    p.toolsHolder->layout()->addWidget(p.mirrorTools);
  }
  if (p.mirrorTools) p.mirrorTools->refresh();
  const bool tools = session || mirrored;
  p.toolsHolder->setVisible(tools);
  p.title->setVisible(!tools);
  p.back->setVisible(l.title == MovieLook::Title::service);
  p.spinner->setVisible(l.spinner);
  p.sources->setVisible(l.sources);
  p.sources->setSymbol(l.sourcesSymbol);
  p.sources->setLabel(l.sourcesLabel);
  p.sources->setEnabled(l.sourcesEnabled);
  p.size->setVisible(l.sources);
  p.size->setSymbol(l.sizeSymbol);
  p.left->setSelected(l.leftSelected);
  p.right->setSelected(l.rightSelected);
  // Acts only when the visibility changes; otherwise each apply() during a fade would start it
  // afresh.
  if (l.barVisible != p.shownBar) {
    p.shownBar = l.barVisible;
    p.fading->stop();
    // Out of reach and out of the accessibility tree while faded.
    p.row->setAttribute(Qt::WA_TransparentForMouseEvents, !l.barVisible);
    // The end of the last fade-out hid the row, so it has to be shown before its opacity can rise.
    if (l.barVisible) p.row->show();
    if (reduce) {
      p.fadeEffect->setOpacity(l.barVisible ? 1 : 0);
      if (!l.barVisible) p.row->hide();
    } else {
      p.fading->setDuration(l.barVisible ? 100 : 180);
      // Starts from the present opacity: a fade-out stopped at 0.4 turns round and runs from 0.4
      // to 1 without a jump.
      p.fading->setStartValue(p.fadeEffect->opacity());
      p.fading->setEndValue(l.barVisible ? 1.0 : 0.0);
      p.fading->start();
    }
  }

  const bool editing = l.editor != MovieLook::Editor::none;
  const bool servicePage = l.editor == MovieLook::Editor::servicePage;
  p.editor->setVisible(editing);
  p.editor->setCurrentWidget(servicePage ? p.servicePage : p.sourceList);
  p.sourceList->setEnabled(l.listEnabled);
  p.fileTile->setBusy(l.fileBusy);
  p.mirrorTile->setBusy(l.mirrorBusy);
  if (auto* inPanel = p.sourceList->findChild<QWidget*>(QStringLiteral("inPanelServices")))
    inPanel->setFixedWidth(int(std::lround(0.39 * movie->playerWidth())));
  p.serviceField->setPlaceholderText(l.servicePlaceholder);
  p.serviceHint->setText(movie->hint.get());
  // Written only when it differs, because setText() moves the cursor to the end and clears the
  // undo history, which would disturb typing in the middle of a link.
  if (p.serviceField->text() != movie->link.get()) p.serviceField->setText(movie->link.get());
  p.hint->setText(l.listHint);
  p.hint->setAccessibleName(l.listHint);
  QPalette hintColours = p.hint->palette();
  hintColours.setColor(QPalette::WindowText, l.message ? orange() : fade());
  p.hint->setPalette(hintColours);
  if (p.field->text() != movie->link.get()) p.field->setText(movie->link.get());
  // The field takes the keyboard as the editor opens, so a paste needs no click.
  if (editing && (!p.wasEditing || servicePage != p.wasService))
    (servicePage ? p.serviceField : p.field)->setFocus(Qt::OtherFocusReason);
  // Kept for the next pass, so focus moves only when the panel opens or changes page. If the user
  // has tabbed on to a button, a later change of the player leaves the focus there.
  p.wasEditing = editing;
  p.wasService = servicePage;

  const QSize video(int(std::lround(movie->playerWidth())), int(std::lround(movie->playerHeight())));
  p.area->setVisible(movie->hasVideo());
  p.area->setFixedSize(video);
  switch (l.area) {
    case MovieLook::Area::web:
      p.web->setView(movie->webView() ? movie->webView()->widget() : nullptr);
      p.area->setCurrentWidget(p.web);
      break;
    case MovieLook::Area::file:
      p.area->setCurrentWidget(p.file);
      break;
    case MovieLook::Area::retry:
      p.area->setCurrentWidget(p.retry);
      break;
    case MovieLook::Area::mirror:
      p.area->setCurrentWidget(p.mirrorArea);
      break;
    case MovieLook::Area::cinema:
      p.area->setCurrentWidget(p.cinemaArea);
      break;
    case MovieLook::Area::empty:
      p.area->setCurrentWidget(p.empty);
      break;
  }
  // A new page or mirror replaces the view that showed the last one.
  const std::shared_ptr<CinemaSession> page = l.area == MovieLook::Area::cinema ? movie->cinema.get() : nullptr;
  // page is null outside the cinema area, so leaving that area removes the view as well. It is
  // released before it is deleted, the same order the destructor keeps.
  if (p.cinema && p.cinema->session() != page.get()) {
    p.cinema->release();
    delete p.cinema;
    p.cinema = nullptr;
  }
  if (page && !p.cinema) {
    p.cinema = new CinemaContent(page, p.cinemaArea);
    p.cinemaArea->layout()->addWidget(p.cinema);
  }
  const std::shared_ptr<WindowFeed> shown = l.area == MovieLook::Area::mirror ? movie->feed.get() : nullptr;
  if (p.mirror && p.mirror->feed() != shown.get()) {
    delete p.mirror;
    p.mirror = nullptr;
  }
  if (shown && !p.mirror) {
    p.mirror = new WindowPreview(shown, p.mirrorArea);
    p.mirrorArea->layout()->addWidget(p.mirror);
  }
  if (p.cinema) p.cinema->refresh();
  // While another area shows, MovieWeb keeps its view for as long as the player has one; it is
  // cleared here once the player has none.
  if (l.area != MovieLook::Area::web && !movie->webView()) p.web->setView(nullptr);
  // Runs for every area: when no file is playing it passes null, so the last file's player isn't
  // held on to.
  p.file->update(movie->filePlayer.get(), l.fileControls);
  update();
}
