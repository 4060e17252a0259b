/*
 * hover() takes one pointer sample at a time, passes it through a row of gates and, once the
 * pointer has rested, starts one read in hoverRead(). A hit goes to show(); an unavailable result
 * may go on to scan(), which aim() also feeds with the point the user picks. scan() waits briefly,
 * then scanTask() captures, recognises in the background and ends in show(). clear() takes the
 * panels down and raises epoch, stopHover() raises hoverGeneration, and late results compare these
 * before they act.
 */
#include "hover/VediziVIV.h"

#include "hover/AimView.h"
#include "hover/HoverText.h"
#include "hover/HoverWindow.h"
#include "hover/LensButton.h"
#include "platform/LensWindow.h"
#include "platform/Process.h"
#include "platform/ScreenSpace.h"
#include "platform/SecureInput.h"
#include "platform/Translation.h"
#include "ui/Theme.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The highlight: a rounded blue frame, shaped as a ring where nothing composites.
class Highlight final : public QWidget {
public:
  using QWidget::QWidget;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset is half the pen's width of 1.5, so the stroke, which is centred on its path, is
    // not clipped at the widget's edge.
    const QRectF r = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    p.setBrush(withAlpha(blue(), 0.13));
    p.setPen(QPen(blue(), 1.5));
    p.drawRoundedRect(r, 5, 5);
  }
  // The outer shape less one inset by 2 leaves a band 2 pixels wide as the mask of the top-level
  // window. A mask does not follow the size by itself, so it is rebuilt on each resize.
  void resizeEvent(QResizeEvent*) override {
    QPainterPath outer, inner;
    outer.addRoundedRect(QRectF(rect()), 5, 5);
    inner.addRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 4, 4);
    window()->setMask(QRegion(outer.subtracted(inner).toFillPolygon().toPolygon()));
  }
};

const QString retryNote() {
  return ::tr(QStringLiteral("Retry")) + QStringLiteral(" · Alt+Shift+D");
}

}  // namespace

VediziVIV::VediziVIV() = default;
// Work already handed out cannot be called back here; its callbacks find life expired and return.
VediziVIV::~VediziVIV() {
  for (auto& t : timers) t.cancel();
}

void VediziVIV::configure(HoverServices services) {
  s = std::move(services);
}

QPointF VediziVIV::pointer() const {
  if (!s.input) return {};
  return ScreenSpace::flip(QPointF(s.input->pointer().location), primaryHeight());
}

// The first screen in the list counts as the primary one, and its height is what the flips here
// turn on; 0 without screens.
double VediziVIV::primaryHeight() const {
  if (!s.windowing || s.windowing->screens().isEmpty()) return 0;
  return s.windowing->screens().first().frame.height();
}

std::optional<VediziVIV::Screen> VediziVIV::screenAt(QPointF point) const {
  if (!s.windowing) return std::nullopt;
  const double h = primaryHeight();
  for (const ScreenFrames& f : s.windowing->screens()) {
    const Screen screen{ScreenSpace::flip(QRectF(f.frame), h), ScreenSpace::flip(QRectF(f.visibleFrame), h)};
    if (ScreenSpace::contains(screen.frame, point)) return screen;
  }
  return std::nullopt;
}

QRectF VediziVIV::frameOf(const LensWindow& panel) const {
  return ScreenSpace::flip(QRectF(panel.geometry()), primaryHeight());
}

// A gate that ends in stopHover() restarts the rest timing, voids a running read and takes down a
// hover card, but leaves a manual card or the aim overlay up.
void VediziVIV::hover(const Reading& r) {
  const bool enabled = r.enabled, images = r.images, dex = r.dex, video = r.video;
  youtubeEnabled = video;
  filmsEnabled = r.films;
  const bool videos = video || r.films;
  HoverWindow& picker = HoverWindow::shared();
  const bool windowMode = dex && picker.active();
  if (process::testing || !enabled || !s.ready()) return stopHover();
  if (!dex && !videos) return stopHover();
  if (picker.waiting.get() || (windowMode && picker.preparing.get()) || secureEventInput()) return stopHover();

  const std::optional<RunningApplication> app = s.workspace->frontmostApplication();
  if (!app || app->pid == s.ownPID || !app->regular || !HoverWindow::permitted(app->bundleIdentifier))
    return stopHover();
  const bool trusted = s.accessibility->isProcessTrusted();
  // A chosen window is readable without accessibility trust while its own app is in front. In that
  // mode tokens come from the chosen window alone, so over another app only video links can
  // justify a trusted read.
  const bool readable = (windowMode && picker.pid == app->pid) || (trusted && (videos || (dex && !windowMode)));
  if (!readable) return stopHover();

  const PointerState state = s.input->pointer();
  const QPointF at = ScreenSpace::flip(QPointF(state.location), primaryHeight());
  // A change of app starts over, so a rest or card begun over one app does not count for the next.
  // The new pid is kept for show(), whose card compares it again when pressed.
  if (sourcePID != app->pid) {
    stopHover();
    sourcePID = app->pid;
  }
  if (active()) {
    // Panels that hover mode did not raise hold it off until they close.
    if (!hoverCard) return;
    for (const auto& p : panels)
      if (ScreenSpace::contains(frameOf(*p).adjusted(-10, -14, 10, 14), at)) return;
    // Two panels are the highlight and then the card. The gap between them counts as inside, so
    // the pointer can travel to the card, but only near the card's centre line: a card 200 wide
    // allows just under 109 to either side.
    if (panels.size() == 2) {
      const QRectF card = frameOf(*panels[1]);
      const QRectF both = frameOf(*panels[0]).united(card).adjusted(-4, -5, 4, 5);
      if (ScreenSpace::contains(both, at) && std::abs(at.x() - card.center().x()) < card.width() / 2 + 9) return;
    }
    stopHover();
  }
  if (hoverOrigin && ScreenSpace::distance(*hoverOrigin, at) > 5) stopHover();

  const auto screen = screenAt(at);
  if (!screen || s.windowing->screens().isEmpty()) return stopHover();
  if (!ScreenSpace::contains(screen->visible.adjusted(4, 4, -4, -4), at)) return stopHover();
  if (state.buttons != Qt::NoButton) return stopHover();

  // stopHover() does not lift this flag, so after a voided read the next one waits until the old
  // callback has come in.
  if (hoverBusy) return;
  const double now = s.uptime();
  if (!dwell.update(at, now, true)) return;
  hoverOrigin = at;
  hoverBusy = true;
  hoverRead(windowMode, app->pid, at, primaryHeight(), dex, videos, images, hoverGeneration, epoch, screen->visible,
            now);
}

// The chosen window and accessibility both end in the same handler. It holds the counters noted at
// the start and drops the result if either has moved on or stillAt() fails.
void VediziVIV::hoverRead(bool windowMode, qint64 pid, QPointF point, double height, bool dex, bool video, bool images,
                          qint64 generation, qint64 noted, const QRectF& visible, double start) {
  std::weak_ptr<int> alive = life;
  auto handle = [this, alive, pid, point, dex, video, images, windowMode, generation, noted, visible,
                 start](HoverRead read) {
    if (alive.expired()) return;
    // Lifted before the staleness test: a dropped result that left it set would block later reads.
    hoverBusy = false;
    if (hoverGeneration != generation || epoch != noted || !stillAt(point, pid)) return;
    switch (read.kind) {
      case HoverRead::Kind::hit:
        show(read.asset, point, visible, QString(), true);
        break;
      case HoverRead::Kind::unavailable:
        // Captures are spaced by the start times of their rests: after one at 20.0, a rest at 20.9
        // is passed over and one at 21.2 goes ahead. lastOCR starts at -100, so the first is not
        // held back.
        if (images && start - lastOCR > 1.1 && s.capture->preflight()) {
          lastOCR = start;
          scan(point, pid, dex && !windowMode, video);
        }
        break;
      case HoverRead::Kind::blocked:
      case HoverRead::Kind::empty:
        break;
    }
  };
  HoverWindow& picker = HoverWindow::shared();
  if (windowMode && picker.pid == pid) return picker.read(point, height, pid, handle);
  // Shared because both callables outlive this function's locals: the first fills the result, the
  // second hands it on. The first captures no this, so it does not depend on this object.
  auto result = std::make_shared<HoverRead>();
  Accessibility* ax = s.accessibility;
  const bool tokens = dex && !windowMode;
  s.reading([ax, result, point, height, pid, tokens,
             video] { *result = HoverText::read(*ax, point, height, pid, tokens, video); },
            [handle, result] { handle(*result); });
}

// Repeats the conditions of hover() that may have changed during an asynchronous gap, with the
// same tolerance of 5. Without accessibility trust only the chosen window's app passes.
bool VediziVIV::stillAt(QPointF point, qint64 pid) const {
  if (process::testing || secureEventInput() || !s.ready()) return false;
  const PointerState state = s.input->pointer();
  if (state.buttons != Qt::NoButton) return false;
  HoverWindow& picker = HoverWindow::shared();
  if (!s.accessibility->isProcessTrusted() && picker.pid != pid) return false;
  const auto front = s.workspace->frontmostApplication();
  if (!front || front->pid != pid) return false;
  return ScreenSpace::distance(ScreenSpace::flip(QPointF(state.location), primaryHeight()), point) <= 5;
}

// y grows upward here, so bottom() of a QRectF is the upper edge on screen and top() the lower
// one; the returned point is the card's lower left corner.
QPointF VediziVIV::placeCard(const QRectF& r, QPointF point, QSizeF card, const QRectF& S, bool automatic, bool link) {
  const double w = card.width(), h = card.height();
  const double anchor = automatic ? point.x() : r.center().x();
  const bool beside = automatic && link && r.right() + w + 16 <= S.right() && r.width() <= 380;
  double x = 0, y = 0;
  if (beside) {
    x = r.right() + 8;
    y = r.center().y() - h / 2;
  } else {
    // Centred on the anchor, then kept 4 inside the sides: anchor 50 and width 200 give -50, which
    // becomes 4 on an area starting at 0.
    x = std::max(S.left() + 4, std::min(anchor - w / 2, S.right() - w - 4));
    // Above the target if there is room, else below. In an area from 0 to 800 with a card 60 high,
    // a target at 700 to 720 needs 792 and gets y 730; one at 720 to 740 needs 812 and gets 720 -
    // 60 - 10 = 650.
    y = S.bottom() > r.bottom() + h + 12 ? r.bottom() + 10 : r.top() - h - 10;
  }
  y = std::max(S.top() + 3, std::min(y, S.bottom() - h - 3));
  return {x, y};
}

void VediziVIV::show(const std::optional<ScreenAsset>& asset, QPointF point, const QRectF& visible, const QString& note,
                     bool automatic) {
  const bool link = asset && asset->value.startsWith(u"https://");
  // A link that yields no clip, or one of a kind switched off, is refused before clear(), so what
  // is on screen stays.
  if (automatic && link) {
    const auto clip = HoverClip::from(asset->value);
    if (!clip || !clip->enabled(youtubeEnabled, filmsEnabled)) return;
  }
  // clear() resets hoverCard, so the flag has to be set after it.
  clear();
  hoverCard = automatic;
  const QRectF r = asset ? asset->rect : QRectF(point, QSizeF(0, 0));
  // The highlight must be made before the card, because hover() reads panels[0] as the target and
  // panels[1] as the card. A bare note has no target and gets one panel.
  if (asset) {
    LensWindow& highlight = window(r.adjusted(-4, -4, 4, 4), int(LensWindow::Kind::passive));
    auto* ring = new Highlight(&highlight);
    ring->setGeometry(highlight.rect());
    highlight.show();
  }
  std::weak_ptr<int> alive = life;
  // Copied now, since sourcePID may name another app by the time the button is pressed.
  const std::optional<qint64> source = sourcePID;
  auto* content = new LensButton(
      asset ? std::optional(asset->value) : std::nullopt, note,
      [this, alive, automatic, source, asset] {
        if (!alive.expired()) open(automatic, source, asset);
      },
      [this, alive] {
        if (!alive.expired()) clear();
      });
  const QSizeF size = content->sizeHint();
  const QPointF at = placeCard(r, point, size, visible, automatic, link);
  LensWindow& card = window(QRectF(at, size), int(automatic ? LensWindow::Kind::automatic : LensWindow::Kind::keyed));
  content->setParent(&card);
  content->setGeometry(card.rect());
  card.show();
  // Only a manual card is activated and given the keyboard; a hover card comes up unasked while
  // another app is in use.
  if (!automatic) {
    card.raise();
    card.activateWindow();
    content->setFocus();
  }
  expire(asset ? 10 : 4);
}

// asset refers into the button's own callback, which survives clear() because deletion is left to
// the event loop. A hover card opens only if its source app is still in front; a manual one skips
// that test and the enabled flags.
void VediziVIV::open(bool automatic, std::optional<qint64> source, const std::optional<ScreenAsset>& asset) {
  clear();
  if (automatic) {
    const auto front = s.workspace ? s.workspace->frontmostApplication() : std::nullopt;
    const std::optional<qint64> frontPID = front ? std::optional(front->pid) : std::nullopt;
    if (frontPID != source || secureEventInput()) return;
  }
  if (!asset) return;
  if (asset->value.startsWith(u"https://")) {
    const auto clip = HoverClip::from(asset->value);
    if (clip && (!automatic || clip->enabled(youtubeEnabled, filmsEnabled)) && playVideo) playVideo(*clip);
    return;
  }
  if (activate) activate(asset->value);
}

LensWindow& VediziVIV::window(const QRectF& rect, int kind) {
  auto panel = std::make_unique<LensWindow>(LensWindow::Kind(kind));
  const QRectF qt = ScreenSpace::flip(rect, primaryHeight());
  panel->setGeometry(qt.toAlignedRect());
  std::weak_ptr<int> alive = life;
  panel->cancel = [this, alive] {
    if (!alive.expired()) clear();
  };
  panels.push_back(std::move(panel));
  return *panels.back();
}

// Closes only the panels of the present epoch, so call it after they are made; a later clear()
// turns the timer into a no-op.
void VediziVIV::expire(double seconds) {
  if (!s.clock) return;
  const qint64 noted = epoch;
  std::weak_ptr<int> alive = life;
  timers.push_back(s.clock->after(Seconds(seconds), [this, alive, noted] {
    if (!alive.expired() && epoch == noted) clear();
  }));
}

void VediziVIV::clear() {
  hoverCard = false;
  ++epoch;
  for (auto& p : panels) {
    p->hide();
    // A click may still be on its way out of this very window.
    p.release()->deleteLater();
  }
  panels.clear();
  // Timers still running are kept on purpose: a pending automatic scan must reach scanTask() so
  // that its end() lifts hoverBusy.
  std::erase_if(timers, [](const TimerHandle& t) { return !t.active(); });
}

void VediziVIV::stopHover() {
  dwell.reset();
  ++hoverGeneration;
  hoverOrigin.reset();
  if (hoverCard) clear();
}

// An automatic scan fails silently, while a manual one answers with a note for secure input, a
// missing permission or no match.
void VediziVIV::scan(std::optional<QPointF> requested, std::optional<qint64> automaticPID, bool dex, bool video) {
  const bool automatic = automaticPID.has_value();
  const qint64 generation = hoverGeneration;
  clear();
  if (process::testing || !s.ready()) return;
  const QPointF point = requested ? *requested : pointer();
  const auto screen = screenAt(point);
  if (!screen) return;
  if (secureEventInput()) {
    if (!automatic) show(std::nullopt, point, screen->visible, ::tr(QStringLiteral("No matches")));
    return;
  }
  // Only a manual scan may ask for the permission; hover mode just gives up.
  if (!s.capture->preflight()) {
    if (automatic) return;
    const bool granted = s.capture->request();
    show(std::nullopt, point, screen->visible,
         granted ? retryNote() : ::tr(QStringLiteral("Allow Screen Recording for Veltrax")));
    return;
  }
  // Noted after the clear() above, which raised it; an earlier copy would already be stale.
  const qint64 noted = epoch;
  QRectF crop = ScreenAsset::crop(point, screen->frame);
  if (automatic) {
    const double h = std::min(58.0, screen->frame.height());
    // A band 58 high centred on the pointer and pushed back inside the screen: on a frame from 0
    // to 900, a pointer at 10 gives 0 rather than -19, and one at 890 gives 842 rather than 861.
    const double bottom = std::max(screen->frame.top(), std::min(screen->frame.bottom() - 58, point.y() - 29));
    crop = QRectF(crop.x(), bottom, crop.width(), h);
    hoverBusy = true;
  }
  std::weak_ptr<int> alive = life;
  timers.push_back(s.clock->after(Seconds(0.14), [=, this] {
    if (!alive.expired())
      scanTask(automatic, noted, automaticPID, generation, point, crop, screen->frame, dex, video, screen->visible);
  }));
}

// The ways out that follow the first test go through end(), directly or by failed(), since an
// automatic scan holds hoverBusy until then. pid is dereferenced only when automatic, which scan()
// derives from its having a value.
void VediziVIV::scanTask(bool automatic, qint64 noted, std::optional<qint64> pid, qint64 generation, QPointF point,
                         QRectF crop, QRectF frame, bool dex, bool video, QRectF visible) {
  (void)frame;
  auto current = [=, this] {
    return epoch == noted && (!automatic || (hoverGeneration == generation && stillAt(point, *pid)));
  };
  auto end = [=, this] {
    if (automatic) hoverBusy = false;
  };
  auto failed = [=, this] {
    if (!automatic && epoch == noted) show(std::nullopt, point, visible, retryNote());
    end();
  };
  if (!current() || secureEventInput()) return end();
  const QRect pixels = ScreenSpace::flip(crop, primaryHeight()).toAlignedRect();
  const QImage image = s.capture->captureScreen(pixels);
  // Tested again because the pointer or the epoch may have moved on during the capture.
  if (!current()) return end();
  if (image.isNull()) return failed();
  auto found = std::make_shared<std::optional<ScreenAsset>>();
  auto broke = std::make_shared<bool>(false);
  TextRecognizer* engine = s.recognizer;
  std::weak_ptr<int> alive = life;
  // The background part works on copies and shared results without this; the second callable tests
  // life before it uses any closure that touches the object.
  s.background(
      [engine, image, crop, point, dex, video, found, broke] {
        try {
          *found = ScreenAsset::recognize(*engine, image, crop, point, dex, video);
        } catch (const TextRecognizer::Failure&) {
          *broke = true;
        }
      },
      [=, this] {
        if (alive.expired()) return;
        if (*broke) return failed();
        if (!current()) return end();
        if (automatic && !*found) return end();
        show(*found, point, visible, ::tr(QStringLiteral("No matches")), automatic);
        end();
      });
}

void VediziVIV::aim() {
  clear();
  if (process::testing || !s.ready()) return;
  const auto screen = screenAt(pointer());
  if (!screen) return;
  LensWindow& overlay = window(screen->frame, int(LensWindow::Kind::keyed));
  auto* view = new AimView(&overlay);
  view->setGeometry(overlay.rect());
  // Captured before the overlay is shown, so the overlay is not in its own backdrop.
  view->backdrop = s.capture->captureScreen(overlay.geometry());
  std::weak_ptr<int> alive = life;
  view->pointer = [this] { return pointer(); };
  // Scans as a manual request for tokens only; the clear() in scan() closes this overlay first.
  view->choose = [this, alive](QPointF at) {
    if (!alive.expired()) scan(at, std::nullopt, true, false);
  };
  auto* label = new QLabel(::tr(QStringLiteral("Point to a token")) + QStringLiteral("   ·   Esc"), view);
  label->setTextFormat(Qt::PlainText);
  QFont f = label->font();
  f.setPixelSize(14);
  f.setWeight(QFont::Medium);
  label->setFont(f);
  label->setStyleSheet(QStringLiteral("color: %1; background: %2; padding: 10px 18px; border-radius: 19px;")
                           .arg(css(paper()), css(ink())));
  label->adjustSize();
  label->move(int((overlay.width() - label->width()) * 0.5), 106 - label->height());
  overlay.show();
  overlay.raise();
  overlay.activateWindow();
  overlay.setFocus();
  expire(12);
}
