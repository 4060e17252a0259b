#pragma once
// The window picker of "DEX on hover": the user clicks one window of another application once,
// and for 30 minutes the lens reads it from its pixels (a band 58 points high around the pointer,
// recognised as text) instead of through accessibility. Every end of a pick or a choice runs
// `onStop`, which the app wires to switch "DEX on hover" off. The same object owns the rule of
// which applications may be read at all. Main thread.

#include "hover/HoverRead.h"
#include "hover/HoverServices.h"
#include "platform/Observable.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class HoverWindow final : public ObservableObject {
  Q_OBJECT
public:
  static HoverWindow& shared();

  Published<bool> waiting{this, false};    // the picker is up and no window was taken yet
  Published<bool> preparing{this, false};  // the recogniser's warm-up runs
  Published<std::optional<QString>> appName{this, std::nullopt};
  Published<bool> failed{this, false};
  std::optional<quint64> id;
  std::optional<qint64> pid;
  std::function<void()> onStop;

  bool active() const { return chosen; }

  // The services; until they are given, `choose` does nothing.
  void configure(HoverServices services) { s = std::move(services); }

  void choose();
  void stop(bool error = false);

  // Whether an app (its desktop-file id) may be read or dropped onto: never a password manager
  // or keychain, never an app without an id.
  static bool permitted(const QString& bundleIdentifier);

  // The chosen window's text under the pointer (global screen space), answered on the main
  // thread: hit, blocked or empty, never unavailable.
  void read(QPointF at, double height, qint64 process, std::function<void(HoverRead)> done);

  // The band around `at` cut from a captured window image, with the screen area it shows.
  static std::optional<std::pair<QImage, QRectF>> crop(const QImage& image, const QRectF& frame, QPointF at);

  // The chosen window's frame when the pointer is over it in its app, frontmost; none otherwise.
  std::optional<QRectF> frame(QPointF at, double height, qint64 process) const;

private:
  HoverWindow() = default;
  void picked(std::optional<quint64> window);
  void prepareVision();

  HoverServices s;
  bool chosen = false;
  bool warmed = false;
  qint64 choice = 0;  // raised by every choice and stop: a read started under another is void
  TimerHandle timer;
};
