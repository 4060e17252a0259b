/*
 * Turns a snapshot of the player's state into a full description of what to show, without touching
 * a widget. Title and area are picked by separate chains whose order decides which source wins
 * when several are set; the other fields follow from single conditions. The service columns are
 * built apart from that state.
 */
#include "video/MovieLook.h"

#include "model/MovieService.h"
#include "model/WebHosts.h"
#include "platform/Translation.h"

MovieLook MovieLook::of(const State& s) {
  MovieLook l;
  const bool hasVideo = s.cinema || s.feed || s.clip || s.file;
  const bool busy = s.choosing || s.readingFile;
  // The mirror comes before editing, so its tools keep the title even while the editor is open; an
  // inline page gives its title up to the editor.
  if (s.feed) {
    l.title = Title::mirrorTools;
  } else if (s.cinema && !s.editing) {
    l.title = Title::cinemaTools;
  } else if (s.editing && s.service) {
    l.title = Title::service;
    l.titleText = *s.service;
  } else if (s.editing || s.file) {
    l.title = Title::video;
    l.titleSymbol = s.editing ? QStringLiteral("play.rectangle.fill") : QStringLiteral("film");
    // A file's own title shows only outside the editor, and a missing or empty one falls back to
    // the general word.
    l.titleText = !s.editing && s.fileTitle && !s.fileTitle->isEmpty() ? *s.fileTitle : ::tr(QStringLiteral("Video"));
  } else {
    l.title = Title::youtube;
    l.titleSymbol = QStringLiteral("play.rectangle.fill");
    l.titleText = ::tr(QStringLiteral("YouTube"));
  }
  l.spinner = s.loading;
  l.sources = hasVideo;
  l.sourcesSymbol = s.editing ? QStringLiteral("chevron.up") : QStringLiteral("rectangle.stack");
  l.sourcesLabel = s.editing ? ::tr(QStringLiteral("Back")) : ::tr(QStringLiteral("Video sources"));
  l.sourcesEnabled = !busy;
  l.sizeSymbol = s.large ? QStringLiteral("arrow.down.right.and.arrow.up.left")
                         : QStringLiteral("arrow.up.left.and.arrow.down.right");
  l.leftSelected = !s.right;
  l.rightSelected = s.right;
  l.barVisible = s.controlsVisible;
  if (s.editing) l.editor = s.service ? Editor::servicePage : Editor::sourceList;
  // Editing plays no part here, so the picture stays while the editor is open. A clip that has
  // neither failed nor got a web view leaves the area at its default.
  if (s.feed)
    l.area = Area::mirror;
  else if (s.cinema)
    l.area = Area::cinema;
  else if (s.file)
    l.area = Area::file;
  else if (s.clip && s.failed)
    // Also with no view: an engine that could not be loaded fails the clip.
    l.area = Area::retry;
  else if (s.clip && s.web)
    l.area = Area::web;
  l.fileControls = s.file && s.controlsVisible;
  l.listEnabled = !busy;
  l.fileBusy = s.readingFile;
  l.mirrorBusy = s.choosing;
  const WebHosts& hosts = WebHosts::current();
  if (s.service)
    l.servicePlaceholder = s.netflixChosen ? QStringLiteral("www.") + hosts.netflix + QStringLiteral("/watch/…")
                                           : hosts.appleTV + QStringLiteral("/…");
  l.fullWindowButton = s.feed && s.mirrorRegion;
  l.message = !s.hint.isEmpty();
  // The default advice fills the same field as a real message, so `message` is what tells the two
  // apart.
  l.listHint = l.message ? s.hint : ::tr(QStringLiteral("Use a separate window. Tab changes will be visible."));
  return l;
}

MovieLook::ServiceColumn MovieLook::services(bool inPanel) {
  ServiceColumn column;
  column.symbol = inPanel ? QStringLiteral("rectangle.split.2x1") : QStringLiteral("globe");
  column.heading = inPanel ? ::tr(QStringLiteral("Open at the side")) : ::tr(QStringLiteral("Open in app or browser"));
  for (MovieService::Case c : MovieService::allCases) {
    const MovieService service(c);
    // Calling this once with true and once with false puts each service in exactly one column, in
    // the order of allCases.
    if (service.inPanel() != inPanel) continue;
    column.buttons.push_back({int(c), service.title(), column.heading + QStringLiteral(" · ") + service.title()});
  }
  return column;
}
