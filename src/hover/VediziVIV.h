#pragma once
// The on-screen lens. It finds a token or a video link under the pointer, draws a thin highlight
// around it and puts a small card beside it whose button opens the DEX page or plays the link.
// Hover mode reads through accessibility or the picked window, and falls back to recognising a
// capture of a band around the pointer; the hot key and the aim overlay capture and recognise at
// once. Work is never cancelled: each piece carries `epoch` and `hoverGeneration` from its start
// and is dropped when they changed or the pointer moved. All points and rectangles are in the
// global screen space (points, origin at the bottom-left of the primary screen, y up); times are
// seconds of the injected clock. Main thread.

#include "hover/HoverDwell.h"
#include "hover/HoverRead.h"
#include "hover/HoverServices.h"
#include "model/HoverClip.h"
#include "model/ScreenAsset.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class LensWindow;

class VediziVIV {
public:
  VediziVIV();
  ~VediziVIV();
  VediziVIV(const VediziVIV&) = delete;
  VediziVIV& operator=(const VediziVIV&) = delete;

  std::function<void(HoverClip)> playVideo;
  bool youtubeEnabled = false;
  bool filmsEnabled = false;
  std::function<void(QString)> activate;
  std::vector<std::unique_ptr<LensWindow>> panels;
  qint64 epoch = 0;
  HoverDwell dwell;
  bool hoverBusy = false;
  bool hoverCard = false;
  std::optional<qint64> sourcePID;
  double lastOCR = -100.0;
  std::optional<QPointF> hoverOrigin;
  qint64 hoverGeneration = 0;

  // The desktop it runs on; until then every entry point does nothing.
  void configure(HoverServices services);

  bool active() const { return !panels.empty(); }
  // Whether hover mode needs the pointer sampled while it rests: a card is up, a read runs, or a
  // rest is being timed. Otherwise only a move of the pointer can give it something to do.
  bool deciding() const { return active() || hoverBusy || (dwell.anchor && !dwell.fired); }
  // What hover mode may read now: `enabled` is off while the panel shows or slides.
  struct Reading {
    bool enabled = false;
    bool images = false;  // recognise a capture where accessibility gives nothing
    bool dex = false;
    bool video = false;
    bool films = false;
  };
  void hover(const Reading& r);
  void stopHover();
  // A manual scan without `automaticPID` (hot key, aim overlay); an automatic one, for that app,
  // from hover mode.
  void scan(std::optional<QPointF> point = std::nullopt, std::optional<qint64> automaticPID = std::nullopt,
            bool dex = true, bool video = false);
  void aim();

  // Where the card goes: beside a link, else above or below the target, inside `visible`.
  static QPointF placeCard(const QRectF& target, QPointF point, QSizeF card, const QRectF& visible, bool automatic,
                           bool link);

  // The pointer, the screens and the primary screen's height, in the global screen space.
  QPointF pointer() const;
  struct Screen {
    QRectF frame, visible;
  };
  std::optional<Screen> screenAt(QPointF point) const;
  double primaryHeight() const;

  // The rectangle the window of `panel` stands at, in the global screen space.
  QRectF frameOf(const LensWindow& panel) const;

private:
  void show(const std::optional<ScreenAsset>& asset, QPointF point, const QRectF& visible, const QString& note,
            bool automatic = false);
  LensWindow& window(const QRectF& rect, int kind);
  void expire(double seconds);
  void clear();
  bool stillAt(QPointF point, qint64 pid) const;
  void hoverRead(bool windowMode, qint64 pid, QPointF point, double height, bool dex, bool video, bool images,
                 qint64 generation, qint64 noted, const QRectF& visible, double start);
  void scanTask(bool automatic, qint64 noted, std::optional<qint64> pid, qint64 generation, QPointF point, QRectF crop,
                QRectF frame, bool dex, bool video, QRectF visible);
  void open(bool automatic, std::optional<qint64> source, const std::optional<ScreenAsset>& asset);

  HoverServices s;
  std::shared_ptr<int> life = std::make_shared<int>(0);  // callbacks hold it weakly
  std::vector<TimerHandle> timers;
};
