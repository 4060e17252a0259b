/*
 * Mirrors X windows as a flow of QImage frames scaled to a requested size. start() creates a
 * Stream, enters it in the streams table and opens it; the connection's event handler then looks
 * up the stream by window and passes on damage, resizes and disappearance. Damage arms a timer,
 * and the timer's grab() copies the pixels through shared memory and delivers the frame. The
 * caller owns the stream while the table holds a plain pointer, so close() removes the entry, and
 * the capture's destructor clears the owner of streams that remain.
 */
#include "platform/x11/X11WindowCapture.h"

#include "platform/x11/X11Connection.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <sys/ipc.h>
#include <sys/shm.h>

// Xlib last: its macros (None, Bool, Status) clash with Qt.
#include "platform/x11/X11Extensions.h"

#include <X11/Xutil.h>

namespace {
constexpr int frameInterval = 33;  // ms: at most 30 frames a second
}

// One mirrored window. A null owner marks the stream as closed or its capture as gone. Destroying
// a stream closes it without calling stopped; only end() reports a stop.
class X11WindowCapture::Stream final : public WindowStream {
public:
  Stream(X11WindowCapture& owner, Window w, QSize size) : owner(&owner), window(w), size(size) {}
  ~Stream() override { close(); }

  bool open() {
    Display* dpy = owner->x->display();
    XWindowAttributes a{};
    if (!XGetWindowAttributes(dpy, window, &a) || a.map_state != IsViewable) return false;
    // Brings the ConfigureNotify, UnmapNotify and DestroyNotify events that the handler turns into
    // configured() and end().
    XSelectInput(dpy, window, StructureNotifyMask);
    // Must come before name(), because only a redirected window has a pixmap to name. In automatic
    // mode the server still paints the window on the screen as usual.
    owner->xcomposite->XCompositeRedirectWindow(dpy, window, CompositeRedirectAutomatic);
    redirected = true;
    damage = owner->xdamage->XDamageCreate(dpy, window, XDamageReportNonEmpty);
    if (!name(a)) return false;
    // The client draws its window anew, which reports the first change.
    XClearArea(dpy, window, 0, 0, 0, 0, True);
    XFlush(dpy);
    // The round trips above may have queued events the socket will not report again.
    owner->x->drainQueuedSoon();
    return true;
  }

  void damaged() {
    // XDamageReportNonEmpty sends one event when the region stops being empty, then nothing until
    // it is emptied. Subtracting therefore comes before the early return, or reports would cease.
    owner->xdamage->XDamageSubtract(owner->x->display(), damage, 0, 0);
    // A frame is already due and will read the pixels as they are when the timer fires, so this
    // change is included.
    if (timer.isActive()) return;
    const qint64 since = clock.isValid() ? clock.elapsed() : frameInterval;
    // Spaces grabs at least frameInterval apart: 10 ms after the last one the wait is 23 ms, after
    // 50 ms it is 0. Before the first grab the clock is invalid and the wait is also 0.
    timer.start(int(std::max<qint64>(0, frameInterval - since)));
  }

  void configured(int width, int height) {
    // ConfigureNotify also reports moves and restacking, which keep the pixmap. After a resize the
    // named pixmap still has the old size, so a new one is named with freshly read attributes.
    if (width == pixels.width() && height == pixels.height()) return;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(owner->x->display(), window, &a) || !name(a)) return end();
  }

  void end() {
    close();
    // close() has already removed the table entry, so the callback may start the same window
    // again. Taking stopped out first means it is called once at most, and nothing here is touched
    // after it.
    if (auto done = std::exchange(stopped, nullptr)) done();
  }

  void grab() {
    if (!image || !owner) return;
    Display* dpy = owner->x->display();
    if (!owner->xshm->XShmGetImage(dpy, pixmap, image, 0, 0, AllPlanes)) return;
    clock.start();
    owner->x->drainQueuedSoon();
    // Wraps the shared segment without copying. The next grab overwrites that memory, hence the
    // copy() for a frame of matching size.
    const QImage raw(reinterpret_cast<const uchar*>(image->data), image->width, image->height, image->bytes_per_line,
                     QImage::Format_RGB32);
    if (raw.size() == size) {
      if (frame) frame(raw.copy());
      return;
    }
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::black);
    // Fits the window inside the frame and centres it on black. A 1600x900 window in an 800x800
    // frame becomes 800x450, drawn from y = (800 - 450) / 2 = 175.
    const QSize fitted = raw.size().scaled(size, Qt::KeepAspectRatio);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(QPoint((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2), fitted), raw);
    p.end();
    if (frame) frame(out);
  }

  X11WindowCapture* owner;
  Window window;
  QSize size;
  Damage damage = 0;
  QTimer timer;

private:
  // The window's current pixmap and a shared image of its size; false when either fails.
  bool name(const XWindowAttributes& a) {
    // Also clears what an earlier call left, so this can run again on each resize. On failure the
    // partial state stays in the fields for the next releasePixmap() to clean up.
    releasePixmap();
    Display* dpy = owner->x->display();
    // Only the usual true-colour layouts are read straight: anything else is not captured.
    if (a.depth != 24 && a.depth != 32) return false;
    pixmap = owner->xcomposite->XCompositeNameWindowPixmap(dpy, window);
    image = owner->xshm->XShmCreateImage(dpy, a.visual, unsigned(a.depth), ZPixmap, nullptr, &segment,
                                         unsigned(a.width), unsigned(a.height));
    if (!pixmap || !image || image->bits_per_pixel != 32) return false;
    // The image is created without data first because its bytes_per_line decides the segment's
    // size: at 1920x1080 with 7680 bytes a line, 8,294,400 bytes.
    segment.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * size_t(image->height), IPC_CREAT | 0600);
    if (segment.shmid < 0) return false;
    segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = False;
    attached = segment.shmaddr != reinterpret_cast<char*>(-1) && owner->xshm->XShmAttach(dpy, &segment);
    // Waits until the server has handled the attach, so that the segment is not marked for removal
    // before the server holds it.
    XSync(dpy, False);
    // Marked for removal now: it goes by itself once both sides let go, also if we crash.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    pixels = QSize(a.width, a.height);
    return attached;
  }

  void releasePixmap() {
    if (!owner || !owner->x->alive()) return;
    Display* dpy = owner->x->display();
    if (attached) owner->xshm->XShmDetach(dpy, &segment);
    if (image) {
      // The pixels belong to the shared segment, not to the heap, so the image gives them up
      // before it is destroyed; shmdt() unmaps them below.
      image->data = nullptr;
      XDestroyImage(image);
    }
    if (segment.shmaddr && segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(segment.shmaddr);
    if (pixmap) XFreePixmap(dpy, pixmap);
    segment = {};
    image = nullptr;
    pixmap = 0;
    attached = false;
  }

  // May run twice, from end() and then from the destructor; the null owner stops the second run.
  // releasePixmap() needs the owner, so that is cleared last. With the connection dead, the X
  // requests are skipped.
  void close() {
    timer.stop();
    if (!owner) return;
    owner->streams.remove(window);
    if (owner->x->alive()) {
      Display* dpy = owner->x->display();
      releasePixmap();
      if (damage) owner->xdamage->XDamageDestroy(dpy, damage);
      if (redirected) owner->xcomposite->XCompositeUnredirectWindow(dpy, window, CompositeRedirectAutomatic);
      XSelectInput(dpy, window, NoEventMask);
      XFlush(dpy);
    }
    damage = 0;
    redirected = false;
    owner = nullptr;
  }

  Pixmap pixmap = 0;
  XImage* image = nullptr;
  XShmSegmentInfo segment{};
  bool attached = false;
  bool redirected = false;
  QSize pixels;
  QElapsedTimer clock;
};

// The connection opens at the first window mirrored: an idle run mirrors none.
X11WindowCapture::X11WindowCapture(const QByteArray& displayName)
    : x(displayName, [this](X11Connection& c) {
        c.setHandlers(
            [this](XEvent& e) {
              if (extensions && *extensions && e.type == damageEvents + XDamageNotify) {
                const auto& d = reinterpret_cast<XDamageNotifyEvent&>(e);
                // value() gives null for a window without a stream, so events still queued after a
                // close are ignored.
                if (Stream* s = streams.value(d.drawable)) s->damaged();
              } else if (e.type == ConfigureNotify) {
                if (Stream* s = streams.value(e.xconfigure.window))
                  s->configured(e.xconfigure.width, e.xconfigure.height);
              } else if (e.type == UnmapNotify || e.type == DestroyNotify) {
                const Window w = e.type == UnmapNotify ? e.xunmap.window : e.xdestroywindow.window;
                if (Stream* s = streams.value(w)) s->end();
              }
            },
            [this] {
              // A display gone ends every stream.
              if (x->alive()) return;
              // values() returns a copy of the list, which is needed because end() removes entries
              // from the table.
              for (Stream* s : streams.values()) s->end();
            });
      }) {}

X11WindowCapture::~X11WindowCapture() {
  // Streams may outlive the capture. Without an owner their close() and grab() return before they
  // reach the connection.
  for (Stream* s : streams.values()) s->owner = nullptr;
}

// The extensions are asked for by the first window the player mirrors, not at start: a run that
// never mirrors one never maps their libraries.
bool X11WindowCapture::available() const {
  if (!x || !x->alive()) return false;
  // The answer is kept, a negative one too, while the connection is checked on every call.
  // hasExtensions() calls through the function tables, so it must stay last in the chain.
  if (!extensions) {
    xcomposite = X11Extensions::functions<X11Extensions::CompositeFunctions>();
    xdamage = X11Extensions::functions<X11Extensions::DamageFunctions>();
    xshm = X11Extensions::functions<X11Extensions::ShmFunctions>();
    extensions = xcomposite && xdamage && xshm && hasExtensions();
  }
  return *extensions;
}

bool X11WindowCapture::hasExtensions() const {
  Display* dpy = x->display();
  int event = 0, error = 0, major = 0, minor = 0;
  Bool pixmaps = False;
  // XCompositeNameWindowPixmap arrived with Composite 0.2, so 0.1 is refused while 0.2 and 1.0
  // pass.
  const bool composite = xcomposite->XCompositeQueryExtension(dpy, &event, &error) &&
                         xcomposite->XCompositeQueryVersion(dpy, &major, &minor) && (major > 0 || minor >= 2);
  // damageEvents is the number from which the extension's events count; the event handler needs it
  // to recognise XDamageNotify.
  const bool damage = xdamage->XDamageQueryExtension(dpy, &damageEvents, &error);
  const bool all = composite && damage && xshm->XShmQueryVersion(dpy, &major, &minor, &pixmaps);
  x->drainQueuedSoon();
  return all;
}

std::optional<QSize> X11WindowCapture::windowSize(quint64 window) const {
  if (!available()) return std::nullopt;
  XWindowAttributes a{};
  if (!XGetWindowAttributes(x->display(), Window(window), &a) || a.map_state != IsViewable) return std::nullopt;
  return QSize(a.width, a.height);
}

double X11WindowCapture::scale() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->devicePixelRatio() : 1;
}

std::unique_ptr<WindowStream> X11WindowCapture::start(quint64 window, QSize size) {
  // The table has room for one stream per window, so a second start for the same window is refused
  // until the first has closed.
  if (!available() || size.isEmpty() || streams.contains(window)) return nullptr;
  auto stream = std::make_unique<Stream>(*this, Window(window), size);
  streams.insert(window, stream.get());
  // On failure the stream is destroyed here, and its close() undoes the steps taken and removes
  // the entry made above.
  if (!stream->open()) return nullptr;
  // damaged() takes an active timer to mean that a frame is pending, so it must stop after firing
  // once.
  stream->timer.setSingleShot(true);
  QObject::connect(&stream->timer, &QTimer::timeout, [s = stream.get()] { s->grab(); });
  return stream;
}

namespace {
class NoWindowCapture final : public WindowCapture {
public:
  std::optional<QSize> windowSize(quint64) const override { return std::nullopt; }
  double scale() const override { return 1; }
  std::unique_ptr<WindowStream> start(quint64, QSize) override { return nullptr; }
};
}  // namespace

// A display named is enough to choose the X form: without a connection or the extensions it
// mirrors nothing, as the other form does, and both wait for the first window.
std::unique_ptr<WindowCapture> WindowCapture::createSystem() {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) return std::make_unique<NoWindowCapture>();
  return std::make_unique<X11WindowCapture>();
}
