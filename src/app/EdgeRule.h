#pragma once
// The screen-edge rule: a pointer that rests in the middle part of a side edge opens the panel
// there, and a panel opened that way closes once the pointer has left it. The edge tick hands it
// one sample of the pointer at a time with the time of the sample; the rule keeps what it needs
// between samples and answers what the app should do.

#include "platform/Clock.h"

#include <QPoint>
#include <QRect>
#include <Qt>

#include <optional>

struct EdgeSample {
  QPoint pointer{};
  Qt::MouseButtons buttons = Qt::NoButton;
  std::optional<QRect> screen{};  // the screen under the pointer; none: between screens
  bool edgesOn = true;
  bool panelShown = false;
  QRect panel{};         // where the shown panel was placed
  bool typing = false;   // a search or a set name holds an edge panel open
  bool followX = false;  // the right edge first reads the front browser tab
};

struct EdgeAction {
  enum class Kind {
    none,
    openLeft,   // the Switch page at the left edge
    openRight,  // the right edge's page, once the pointer is still there
    readTab,    // the same after a read of the front tab; tabRead() once it is done
    hide,
  };
  Kind kind = Kind::none;
  QRect screen{};  // for the right edge: the screen whose edge it is
  bool operator==(const EdgeAction&) const = default;
};

class EdgeRule {
public:
  static constexpr Seconds dwell{0.23};
  static constexpr Seconds leaveDelay{0.45};

  EdgeAction step(const EdgeSample& sample, Date now);

  // The panel was shown, by an edge or not: only a panel an edge opened closes by itself.
  void shown(bool byEdge);
  // The panel was hidden, or it stays from now on however the pointer moves.
  void keepOpen() { transient = false; }
  // Something else has the pointer (a drag at the edge, the video player): a rest starts anew.
  void disarm() { armedAt.reset(); }
  void tabRead() { readingTab = false; }

  // After the front tab was read: the pointer is still at the right edge of `screen`.
  static bool stillAtRight(const QRect& screen, QPoint pointer, Qt::MouseButtons buttons);

  bool armed() const { return armedAt.has_value(); }
  // A rest in the band that has not opened the panel yet: its dwell needs the next samples.
  bool dwelling() const { return armedAt.has_value() && !sampledEdge; }
  bool closesByItself() const { return transient; }
  bool readingFrontTab() const { return readingTab; }

private:
  std::optional<Date> armedAt;    // since when the pointer rests in the band
  std::optional<bool> armedSide;  // at the left edge
  std::optional<Date> leftAt;     // since when an edge panel's pointer is outside it
  bool transient = false;         // the shown panel was opened by an edge
  bool entered = false;           // the pointer has been inside the edge panel
  bool sampledEdge = false;       // this rest has opened the panel already
  bool readingTab = false;        // a front-tab read for the right edge is under way
};
