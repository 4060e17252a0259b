#pragma once
// How an account's graded calls came out, as one thin capsule: gains, losses, flat calls and
// calls without a price change, each as wide as its share. It carries no text, so it is painted
// into the card that holds it and has no accessible object of its own.

#include <QColor>
#include <QRectF>
#include <QtGlobal>

#include <array>

class QPainter;

struct OutcomeStrip {
  // The counts of a call summary the strip shows.
  struct Counts {
    qint64 up = 0;
    qint64 down = 0;
    qint64 flat = 0;
    qint64 unknown = 0;
    qint64 total = 0;
  };
  struct Segment {
    double width = 0;
    QColor colour;
  };
  static constexpr double height = 5;

  Counts summary;

  // Left to right over `width`: up, down, flat, unknown.
  std::array<Segment, 4> segments(double width) const;
  // Fills `rect` (the strip's row; the strip takes its width and is `height` high at its top).
  void paint(QPainter& p, const QRectF& rect) const;
};
