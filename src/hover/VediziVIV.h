#pragma once
// The hover lens and on-screen token finder. Screen reading comes later; the lens keeps the
// dwell bookkeeping the app resets.

#include "hover/HoverClip.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <optional>

class VediziVIV {
public:
  std::function<void(HoverClip)> playVideo;
  std::function<void(QString)> activate;
  bool active = false;

  void stopHover() {
    ++generation;
    lastPoint.reset();
  }
  void hover(bool enabled, bool images, bool dex, bool video, bool films) {
    if (!enabled) stopHover();
    (void)images, (void)dex, (void)video, (void)films;
  }
  void aim() { ++aims; }
  void scan(std::optional<QPoint> point = std::nullopt, std::optional<qint64> automaticPID = std::nullopt,
            bool dex = true, bool video = false) {
    (void)automaticPID, (void)dex, (void)video;
    lastScan = point;
    ++scans;
  }

  int generation = 0;  // grows with every stop, so a late read is dropped
  std::optional<QPoint> lastPoint;
  int aims = 0;
  int scans = 0;
  std::optional<QPoint> lastScan;
};
