/*
 * Holds one picked window for a limited time and answers reads from its pixels by capturing it,
 * cutting out a band and recognising the text. `choose` starts the pick, `picked` accepts or
 * refuses its result, and `stop` ends a pick or a choice. `read` checks the window with `frame`
 * before the capture, after it and again after recognition, so a window that moved or lost the
 * front in between gives no hit. The counter `choice` ties a running read to the choice it began
 * under.
 */
#include "hover/HoverWindow.h"

#include "model/DEXValue.h"
#include "platform/Process.h"
#include "platform/ScreenSpace.h"
#include "platform/SecureInput.h"

#include <QFont>
#include <QPainter>

#include <cmath>

namespace {

// Password managers and keychains. On Linux the keyrings, wallets and PIN prompters join them.
const char* const sensitive[] = {"1password", "passwords",      "keychainaccess", "bitwarden",
                                 "keepass",   "dashlane",       "lastpass",       "protonpass",
                                 "seahorse",  "kwalletmanager", "pinentry",       "gcr-prompter"};

constexpr Seconds choiceLife{1800};

}  // namespace

HoverWindow& HoverWindow::shared() {
  static HoverWindow instance;
  return instance;
}

bool HoverWindow::permitted(const QString& bundleIdentifier) {
  const QString id = bundleIdentifier.toLower();
  if (id.isEmpty()) return false;
  // A fragment matches anywhere in the lower-cased id, so new entries in the list must be lower
  // case.
  for (const char* fragment : sensitive)
    if (id.contains(QLatin1String(fragment))) return false;
  return true;
}

void HoverWindow::choose() {
  if (process::testing || waiting.get() || chosen || !s.ready()) return;
  failed = false;
  // The pick's result has to arrive after `pick` has returned, because `picked` ignores it until
  // `waiting` is set below.
  if (s.capture->picking() || !s.capture->pick([this](std::optional<quint64> w) { picked(w); })) {
    failed = true;
    return;
  }
  waiting = true;
  prepareVision();
}

void HoverWindow::picked(std::optional<quint64> window) {
  // `stop` clears `waiting`, so a result that comes in after it is dropped.
  if (!waiting.get()) return;
  if (!window) {
    stop();
    return;
  }
  const std::optional<qint64> owner = s.capture->windowPID(*window);
  std::optional<RunningApplication> app;
  if (owner)
    for (const RunningApplication& a : s.workspace->runningApplications())
      if (a.pid == *owner) app = a;
  // The window must belong to a listed running application that is permitted and is not this
  // process; otherwise the pick ends as failed.
  if (!owner || !app || *owner == s.ownPID || !permitted(app->bundleIdentifier) || *window == 0) {
    stop(true);
    return;
  }
  waiting = false;
  chosen = true;
  ++choice;
  id = window;
  pid = owner;
  appName = app->name;
  timer.cancel();
  timer = s.clock->after(choiceLife, [this] { stop(); });
}

void HoverWindow::stop(bool error) {
  // `stop` may run before `configure`, when there is no capture service yet.
  if ((waiting.get() || chosen) && s.capture) s.capture->cancelPick();
  timer.cancel();
  timer = {};
  chosen = false;
  // Voids reads still running: they compare their ticket with this number before they report a
  // hit.
  ++choice;
  id.reset();
  pid.reset();
  appName = std::nullopt;
  waiting = false;
  failed = error;
  // Runs last, so the callback sees the state already cleared. It also runs when nothing was
  // picked or chosen.
  if (onStop) onStop();
}

std::optional<QRectF> HoverWindow::frame(QPointF at, double height, qint64 process) const {
  if (!id || !pid || *pid != process || !s.ready()) return std::nullopt;
  const auto front = s.workspace->frontmostApplication();
  if (!front || front->pid != process || secureEventInput()) return std::nullopt;
  const QPointF pixel = ScreenSpace::flip(at, height);
  // `floor` keeps negative coordinates on the right pixel: -0.5 becomes -1, where a plain cast
  // would give 0. The window found at that pixel must be the chosen one, so another window
  // covering it there prevents the read.
  if (s.capture->windowAt(QPoint(int(std::floor(pixel.x())), int(std::floor(pixel.y())))) != id) return std::nullopt;
  const auto bounds = s.capture->windowFrame(*id);
  if (!bounds || s.capture->windowPID(*id) != process) return std::nullopt;
  if (bounds->width() < 60 || bounds->height() < 40) return std::nullopt;
  const QRectF r = ScreenSpace::flip(QRectF(*bounds), height);
  if (!ScreenSpace::contains(r, at)) return std::nullopt;
  return r;
}

std::optional<std::pair<QImage, QRectF>> HoverWindow::crop(const QImage& image, const QRectF& frame, QPointF at) {
  if (!ScreenSpace::contains(frame, at) || frame.width() <= 0 || frame.height() <= 0) return std::nullopt;
  const QRectF strip = ScreenAsset::crop(at, frame);
  // Takes only the horizontal extent from `strip`; the band reaches 29 points above and below the
  // pointer and is clipped to the frame. With the pointer 10 points above the lower edge, 39
  // points remain.
  const QRectF area = frame.intersected(QRectF(strip.x(), at.y() - 29, strip.width(), 58));
  if (area.isEmpty()) return std::nullopt;
  const double sx = image.width() / frame.width();
  const double sy = image.height() / frame.height();
  // The frame is y up, so `bottom()` is its upper edge on screen, while image rows count from the
  // top. For a frame from 0 to 600 and a band from 271 to 329 at scale 1, the cut starts at row
  // 271.
  const QRect pixels(int(std::lround((area.left() - frame.left()) * sx)),
                     int(std::lround((frame.bottom() - area.bottom()) * sy)), int(std::lround(area.width() * sx)),
                     int(std::lround(area.height() * sy)));
  // `QImage::copy` would pad an area beyond the image with blank pixels, so such an area is
  // refused.
  if (pixels.isEmpty() || !image.rect().contains(pixels)) return std::nullopt;
  const QImage cut = image.copy(pixels).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (cut.isNull()) return std::nullopt;
  return std::pair{cut, area};
}

void HoverWindow::read(QPointF at, double height, qint64 process, std::function<void(HoverRead)> done) {
  if (!chosen || !s.ready()) return done(HoverRead::blocked());
  const std::optional<QRectF> rect = frame(at, height, process);
  if (!rect) return done(HoverRead::blocked());
  // X11 windows have no scale of their own: one pixel a point.
  if (rect->width() > 8192 || rect->height() > 8192) return done(HoverRead::blocked());
  const qint64 ticket = choice;
  const QImage image = s.capture->captureWindow(*id);
  if (image.isNull()) {
    if (choice == ticket) stop(true);
    return done(HoverRead::blocked());
  }
  // The image may show the window at another place or size than `rect`, so any change of the frame
  // discards it.
  if (choice != ticket || frame(at, height, process) != rect) return done(HoverRead::blocked());
  auto cut = crop(image, *rect, at);
  if (!cut) return done(HoverRead::blocked());
  // Shared by both callbacks: the background work writes the result, and the main thread reads it
  // afterwards.
  auto found = std::make_shared<std::optional<ScreenAsset>>();
  TextRecognizer* engine = s.recognizer;
  s.background(
      [engine, found, cut = *cut, at] {
        try {
          *found = ScreenAsset::recognize(*engine, cut.first, cut.second, at);
        } catch (const TextRecognizer::Failure&) {
        }
      },
      [this, found, ticket, rect, at, height, process, done] {
        if (choice == ticket && *found && frame(at, height, process) == rect) return done(HoverRead::hit(**found));
        // A recognition failure, an absent match and an outdated choice all end here as `empty`.
        done(HoverRead::empty());
      });
}

void HoverWindow::prepareVision() {
  if (warmed || preparing.get()) return;
  // Twice 780 by 58 points, matching the painter's scale of 2 and the area passed to `recognize`.
  QImage bitmap(1560, 116, QImage::Format_ARGB32_Premultiplied);
  if (bitmap.isNull()) return;
  bitmap.fill(Qt::black);
  {
    QPainter p(&bitmap);
    p.scale(2, 2);
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(21);
    mono.setWeight(QFont::Medium);
    p.setFont(mono);
    p.setPen(Qt::white);
    // The origin (109, 15) counts from the bottom edge.
    p.drawText(QPointF(109, 58 - 15), aiDemoAddress);
  }
  preparing = true;
  TextRecognizer* engine = s.recognizer;
  s.background(
      [engine, bitmap] {
        try {
          ScreenAsset::recognize(*engine, bitmap, QRectF(0, 0, 780, 58), QPointF(390, 29));
        } catch (const TextRecognizer::Failure&) {
        }
      },
      [this] {
        preparing = false;
        // Set even if recognition failed, so the warm-up is not repeated.
        warmed = true;
      });
}
