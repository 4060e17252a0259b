/*
 * Checks how a player state is turned into what the window shows: title, source buttons, editor,
 * video area, symbols and hints. Look::of takes a State and returns a finished Look, so the tests
 * fill in flags, call it and compare the fields. A Look does not follow later changes to its
 * State, which is why it is made again after each round of edits.
 */
#include "support/QtPrinters.h"
#include "video/MovieLook.h"

#include <gtest/gtest.h>

namespace {

using Look = MovieLook;

TEST(MovieLook, WhatStandsWhereForEachState) {
  Look::State nothing;
  Look::State editing;
  editing.editing = true;
  Look::State overClip = editing;
  overClip.clip = overClip.web = true;
  Look::State loading;
  loading.clip = loading.web = loading.loading = true;
  // The copy keeps clip and web set, so this row proves that a failure outranks an existing page:
  // the area is retry and not web.
  Look::State failed = loading;
  failed.loading = false;
  failed.failed = true;
  // Here web stays false, the state when no page could be made; it must end in the same retry area
  // as a page that failed.
  Look::State noEngine;
  noEngine.clip = noEngine.failed = true;
  Look::State file;
  file.file = true;
  file.fileTitle = QStringLiteral("Trip.final");
  Look::State untitled = file;
  // Without a file title the text falls back to "Video", the same word the editor uses.
  untitled.fileTitle.reset();
  Look::State service = editing;
  service.service = QStringLiteral("Netflix");
  const struct {
    const char* what;
    Look::State state;
    Look::Title title;
    QString text;
    bool sources;
    Look::Editor editor;
    Look::Area area;
  } cases[] = {
      {"nothing loaded", nothing, Look::Title::youtube, "YouTube", false, Look::Editor::none, Look::Area::empty},
      {"editing, no video", editing, Look::Title::video, "Video", false, Look::Editor::sourceList, Look::Area::empty},
      {"editing over a clip", overClip, Look::Title::video, "Video", true, Look::Editor::sourceList, Look::Area::web},
      {"a service chosen", service, Look::Title::service, "Netflix", false, Look::Editor::servicePage,
       Look::Area::empty},
      {"a clip loading", loading, Look::Title::youtube, "YouTube", true, Look::Editor::none, Look::Area::web},
      {"a failed clip", failed, Look::Title::youtube, "YouTube", true, Look::Editor::none, Look::Area::retry},
      {"a clip without the engine", noEngine, Look::Title::youtube, "YouTube", true, Look::Editor::none,
       Look::Area::retry},
      {"a file", file, Look::Title::video, "Trip.final", true, Look::Editor::none, Look::Area::file},
      {"a file without a name", untitled, Look::Title::video, "Video", true, Look::Editor::none, Look::Area::file},
  };
  // The label goes into each message because the rows differ by a few flags and the values alone
  // would not tell which one failed.
  for (const auto& c : cases) {
    const Look l = Look::of(c.state);
    EXPECT_EQ(l.title, c.title) << c.what;
    EXPECT_EQ(l.titleText, c.text) << c.what;
    EXPECT_EQ(l.sources, c.sources) << c.what;
    EXPECT_EQ(l.editor, c.editor) << c.what;
    EXPECT_EQ(l.area, c.area) << c.what;
  }
  EXPECT_TRUE(Look::of(loading).spinner);
  EXPECT_EQ(Look::of(file).titleSymbol, "film");
  EXPECT_EQ(Look::of(editing).titleSymbol, "play.rectangle.fill");
}

TEST(MovieLook, ButtonsFollowTheState) {
  Look::State s;
  s.clip = s.web = true;
  // Nothing has set the side yet, so this also fixes the default: the right edge.
  Look l = Look::of(s);
  EXPECT_EQ(l.sourcesSymbol, "rectangle.stack");
  EXPECT_EQ(l.sourcesLabel, "Video sources");
  EXPECT_EQ(l.sizeSymbol, "arrow.up.left.and.arrow.down.right");
  EXPECT_TRUE(l.rightSelected);
  EXPECT_FALSE(l.leftSelected);
  s.editing = s.large = true;
  s.right = false;
  // Reading a file locks the sources button and the list, even though the editor is open.
  s.readingFile = true;
  l = Look::of(s);
  EXPECT_EQ(l.sourcesSymbol, "chevron.up");
  EXPECT_EQ(l.sourcesLabel, "Back");
  EXPECT_EQ(l.sizeSymbol, "arrow.down.right.and.arrow.up.left");
  EXPECT_TRUE(l.leftSelected);
  EXPECT_FALSE(l.sourcesEnabled);
  EXPECT_FALSE(l.listEnabled);
  EXPECT_TRUE(l.fileBusy);
  // The explanation gives way to the player's message.
  EXPECT_EQ(l.listHint, "Use a separate window. Tab changes will be visible.");
  EXPECT_FALSE(l.message);
  s.hint = QStringLiteral("Video link required");
  l = Look::of(s);
  EXPECT_EQ(l.listHint, "Video link required");
  EXPECT_TRUE(l.message);
  // A file's own controls come and go with the bar.
  Look::State playing;
  playing.file = true;
  playing.controlsVisible = false;
  EXPECT_FALSE(Look::of(playing).barVisible);
  EXPECT_FALSE(Look::of(playing).fileControls);
}

}  // namespace
