/*
 * Polls and button presses take one path here: command() checks the page's address, takes a new
 * revision and hands over to send(), which runs the script and turns the reply into `state`. The
 * revision guards the delayed steps: a reply or retry carrying an older number is dropped, so a
 * press supersedes a poll still under way. `pending` holds polls back while a call is open, but
 * never a press. attach() starts the timer, and detach() undoes it and leaves late replies nothing
 * to update.
 */
#include "video/CinemaTransport.h"

#include "model/CinemaLink.h"
#include "model/WebHosts.h"
#include "platform/WebView.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QPointer>

#include <cmath>

namespace {

constexpr Seconds pollInterval{0.65};
constexpr Seconds activationWait{0.05};
// With 0.05 s between tries this is about one second: runs 0 to 19 may each schedule another, and
// run 20 gives up.
constexpr int activationTries = 20;

// A number of the engine's reply: JavaScript numbers come as doubles or integers.
std::optional<double> number(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return v.toDouble();
    default:
      return std::nullopt;
  }
}

}  // namespace

// These words are what the script compares its `action` with, so both must change together.
// "status" matches no branch there and only reads.
QString CinemaTransport::rawValue(Action a) {
  switch (a) {
    case Action::status:
      return QStringLiteral("status");
    case Action::toggle:
      return QStringLiteral("toggle");
    case Action::rewind:
      return QStringLiteral("rewind");
    case Action::forward:
      return QStringLiteral("forward");
  }
  return {};
}

// The inverse of rawValue(), found by trying each action. A new action must be added to this list
// too, since no compiler warning points here.
std::optional<CinemaTransport::Action> CinemaTransport::action(const QString& raw) {
  for (Action a : {Action::status, Action::toggle, Action::rewind, Action::forward})
    if (rawValue(a) == raw) return a;
  return std::nullopt;
}

// For example [0, 83, 0.1, 0.2, 0.8, 0.45] reads as playing, at 83 s, with a box one tenth from
// the left and 80% of the page wide. The script's null, for a page without a usable video, is no
// list and so gives none.
std::optional<CinemaTransport::State> CinemaTransport::State::read(const QVariant& reply) {
  if (reply.typeId() != QMetaType::QVariantList) return std::nullopt;
  const QVariantList items = reply.toList();
  if (items.size() != 6) return std::nullopt;
  double v[6];
  for (int i = 0; i < 6; ++i) {
    const std::optional<double> n = number(items[i]);
    // NaN has to be stopped here: every comparison with it is false, so it would slip through both
    // range checks below.
    if (!n || !std::isfinite(*n)) return std::nullopt;
    v[i] = *n;
  }
  // Finite is not small enough: a position of 1e20 s has no integer, and a box far outside the
  // page would zoom the view onto nothing.
  if (v[1] < 0 || v[1] > 9007199254740992.0) return std::nullopt;
  for (int i = 2; i < 6; ++i)
    if (std::abs(v[i]) > 4) return std::nullopt;
  return State{v[0] != 0, qint64(std::floor(v[1])), QRectF(v[2], v[3], v[4], v[5])};
}

CinemaTransport::CinemaTransport(Clock& c) : clock(c) {}

CinemaTransport::~CinemaTransport() {
  timer.cancel();
  retry.cancel();
}

// Detaching first retires the calls of the previous page, and also those of the same page when it
// is attached again. Each attached page starts in video mode, whatever the viewer chose before.
void CinemaTransport::attach(WebView* page) {
  detach();
  attached = page;
  focused = true;
  QPointer<CinemaTransport> weak(this);
  timer = clock.every(pollInterval, Seconds(0.05), [weak] {
    if (weak) weak->command(Action::status);
  });
  command(Action::status);
}

void CinemaTransport::detach() {
  timer.cancel();
  timer = {};
  retry.cancel();
  attached = nullptr;
  clear();
  pending = false;
  // The page check in send() would let through an old reply for a page that was detached and
  // attached again; the new number stops it.
  ++revision;
}

void CinemaTransport::clear() {
  // Assigned only when there is a state to drop, so the repeated polls on a browse page write
  // nothing.
  if (state.get()) state = std::nullopt;
}

void CinemaTransport::command(Action action) {
  WebView* page = attached;
  // Only on the services' title pages: browse, sign-in and help pages have no transport.
  if (!page || !CinemaLink::from(page->url().toString(QUrl::FullyEncoded))) return clear();
  // A slow page thus never piles up polls. It also protects a press that is waiting for its retry,
  // since a poll going on from here would cancel it.
  if (action == Action::status && pending) return;
  // If a poll is call 7, a press becomes call 8. The reply to 7 is then ignored and leaves
  // `pending` alone, which by now belongs to 8.
  const qint64 call = ++revision;
  pending = true;
  retry.cancel();
  if (action != Action::status) page->activate();
  send(action, call, 0);
}

// Runs the script once for `call`; `tries` counts the runs before this one. The caller must have
// made sure that a page is attached.
void CinemaTransport::send(Action action, qint64 call, int tries) {
  WebView* page = attached;
  QPointer<CinemaTransport> weak(this);
  page->runScript(source(action, focused.get()), [weak, page, action, call, tries](const QVariant& reply) {
    // The order matters: `page` is a plain pointer that may have outlived its view, so it is only
    // compared here, and used further down once it is known to be the attached one.
    if (!weak || weak->attached != page || weak->revision != call) return;
    // The key reaches the page on its own channel and may come after the script; the press is
    // tried again for a while rather than refused.
    if (reply.typeId() == QMetaType::QString && reply.toString() == u"inactive") {
      if (tries < activationTries) {
        page->activate();
        // The retry keeps the same call number, so a newer press or a detach ends the chain.
        // `pending` stays set meanwhile, which keeps polls out.
        weak->retry = weak->clock.after(activationWait, [weak, action, call, tries] {
          if (weak && weak->attached && weak->revision == call) weak->send(action, call, tries + 1);
        });
      } else {
        // Never activated: the video stays as the last poll saw it.
        weak->pending = false;
      }
      return;
    }
    weak->pending = false;
    const std::optional<State> next = State::read(reply);
    // An unchanged reply is not stored, so a paused video does not make the widgets refresh at
    // every poll. A reply that is no state does go through and clears the old one.
    if (next == weak->state.get()) return;
    weak->state = next;
  });
}

QString CinemaTransport::source(Action action, bool focus) {
  const WebHosts& h = WebHosts::current();
  // The script takes the third entry as its `appleHost`, so the order counts as well as the
  // contents.
  const QJsonArray hosts{QStringLiteral("www.") + h.netflix, h.netflix, h.appleTV};
  const QByteArray arguments = QJsonDocument(QJsonArray{rawValue(action), focus, hosts}).toJson(QJsonDocument::Compact);
  // "[a,b,c]" becomes the call's argument list.
  return QStringLiteral("((action, focus, hosts) => {\n") + script() + QStringLiteral("\n})(") +
         QString::fromUtf8(arguments.mid(1, arguments.size() - 2)) + u')';
}

// Picks the largest visible video at least 45% of the page wide and 28% high; a paused or muted
// one must also cover 65% of the page's area, which passes over previews. In a 1000 by 600 page a
// 700 by 400 video counts while it plays with sound, but muted it covers only 47% and does not. An
// open dialog that does not contain the video also gives null. The other replies are "inactive"
// and the list that State::read() takes.
const QString& CinemaTransport::script() {
  // Staging climbs from the video to the outermost ancestor of the same size, within 5 pixels, and
  // shows it as a popover above the page. `window.veltraxStage` carries it from one run to the
  // next; leaving video mode, another video or a dialog restores the noted styles. A seek is held
  // within the seekable ranges: rewinding at 4 s, with a range starting at 0, lands on 0, and a
  // target in a gap between ranges is not applied.
  static const QString text = QStringLiteral(R"js(const appleHost = hosts[2];
const host = location.hostname.toLowerCase();
if (!hosts.includes(host)) return null;
const w = window.innerWidth, h = window.innerHeight;
if (!w || !h) return null;

let candidates = Array.from(document.querySelectorAll("video"));
if (!candidates.length && host === appleHost) {
  for (const player of document.querySelectorAll("amp-web-player,apple-tv-player,video-player"))
    if (player.shadowRoot) candidates.push(...player.shadowRoot.querySelectorAll("video"));
}
let video = null, box = null, area = 0;
for (const v of candidates) {
  if (!v.videoWidth || v.readyState < 1 || v.error) continue;
  const r = v.getBoundingClientRect();
  if (r.width < 0.45 * w || r.height < 0.28 * h || r.bottom <= 0 || r.top >= h) continue;
  const s = getComputedStyle(v);
  if (s.display === "none" || s.visibility === "hidden" || s.opacity === "0") continue;
  const a = r.width * r.height;
  if ((v.paused || v.muted) && a < 0.65 * w * h) continue;
  if (a > area) { video = v; box = r; area = a; }
}

const blocked = Array.from(document.querySelectorAll("dialog[open],[aria-modal=\"true\"],[role=\"dialog\"]")).some((d) => {
  if (video && d.contains(video)) return false;
  const r = d.getBoundingClientRect();
  if (!(r.width > 0 && r.height > 0 && r.bottom > 0 && r.top < h && r.left < w && r.right > 0)) return false;
  const s = getComputedStyle(d);
  return s.display !== "none" && s.visibility === "visible" && parseFloat(s.opacity) > 0;
});

let stage = window.veltraxStage;
if (stage && (!focus || !video || stage.video !== video || blocked || !stage.el.isConnected)) {
  stage.restore();
  stage = null;
}
if (!video || blocked) return null;

if (focus && !stage && typeof video.showPopover === "function" && !video.closest("[popover]") &&
    !document.fullscreenElement) {
  let el = video;
  for (let i = 0; i < 10; i++) {
    const p = el.parentElement;
    if (!p || p === document.body || p === document.documentElement) break;
    if (p.matches("main,nav,header,footer,form,[role=main],[popover]")) break;
    if (p.querySelector("nav,header,footer,form,[role=navigation]")) break;
    if (p.querySelectorAll("video").length !== 1) break;
    const r = p.getBoundingClientRect();
    if (Math.abs(r.width - box.width) > 5 || Math.abs(r.height - box.height) > 5) break;
    el = p;
  }
  const styles = [["position", "fixed"], ["inset", "0"], ["margin", "0"], ["padding", "0"], ["border", "0"],
                  ["width", "100vw"], ["height", "100vh"], ["max-width", "none"], ["max-height", "none"],
                  ["min-width", "0"], ["min-height", "0"], ["box-sizing", "border-box"], ["background", "black"],
                  ["overflow", "hidden"], ["border-radius", "0"], ["transform", "none"]];
  if (el === video) styles.push(["object-fit", "contain"]);
  // Shorthands are noted as the longhands they set, so that each inline value and its priority
  // come back exactly.
  const noted = [];
  const restore = () => {
    try { if (el.matches(":popover-open")) el.hidePopover(); } catch (e) {}
    el.removeAttribute("popover");
    for (let i = noted.length - 1; i >= 0; i--) {
      const [name, value, priority] = noted[i];
      if (value) el.style.setProperty(name, value, priority); else el.style.removeProperty(name);
    }
    delete window.veltraxStage;
  };
  try {
    const probe = document.createElement("div");
    for (const [name, value] of styles) {
      probe.style.cssText = "";
      probe.style.setProperty(name, value);
      for (const longhand of Array.from(probe.style))
        if (!noted.some((n) => n[0] === longhand))
          noted.push([longhand, el.style.getPropertyValue(longhand), el.style.getPropertyPriority(longhand)]);
      el.style.setProperty(name, value, "important");
    }
    el.setAttribute("popover", "manual");
    el.showPopover();
    window.veltraxStage = { el, video, restore };
    box = video.getBoundingClientRect();
  } catch (e) {
    restore();
  }
}

if (action === "toggle") {
  if (video.paused) {
    if (navigator.userActivation && !navigator.userActivation.isActive) {
      // A page that has never had the focus has no frame for keys, and drops the key.
      window.focus();
      return "inactive";
    }
    const started = video.play();
    if (started) started.catch(() => {});
  } else {
    video.pause();
  }
} else if ((action === "rewind" || action === "forward") && video.seekable.length) {
  const ranges = video.seekable;
  let target = video.currentTime + (action === "forward" ? 10 : -10);
  target = Math.min(Math.max(target, ranges.start(0)), ranges.end(ranges.length - 1));
  for (let i = 0; i < ranges.length; i++)
    if (target >= ranges.start(i) && target <= ranges.end(i)) { video.currentTime = target; break; }
}
const seconds = Math.floor(video.currentTime);
return [video.paused ? 1 : 0, Number.isFinite(seconds) ? seconds : 0, box.x / w, box.y / h, box.width / w, box.height / h];)js");
  return text;
}
