// The walk over a browser window: it finds the one web area, asks the gate about its address, and
// reads only the static texts inside posts that lie on screen. Menus, dialogs, fields, buttons,
// images, hidden elements, the navigation, banner, side, search and footer landmarks, logs, chats,
// alerts and embedded frames are skipped with all they hold. A walk that runs out of visits or
// time, or is no longer valid, gives nothing; the depth limits, the first 180 children of an
// element and the first 24 mentions only narrow what the page holds.
#include "model/HoverPrivacy.h"
#include "platform/SecureInput.h"
#include "xpage/XContracts.h"

#include <QSet>
#include <QStringList>

namespace {

const QStringList blockedRoles{"AXMenu",    "AXMenuBar",     "AXToolbar", "AXTabGroup", "AXSheet",
                               "AXDrawer",  "AXDialog",      "AXButton",  "AXImage",    "AXPopUpButton",
                               "AXListBox", "AXRadioButton", "AXCheckBox"};
const QStringList blockedSubroles{"AXLandmarkNavigation",  "AXLandmarkComplementary", "AXLandmarkBanner",
                                  "AXLandmarkContentInfo", "AXApplicationDialog",     "AXDialog",
                                  "AXSearchField",         "AXLandmarkSearch",        "AXApplicationAlertDialog",
                                  "AXApplicationLog",      "AXApplicationChat",       "AXApplicationAlert"};
// Used only while looking for the web area, so that long lists and tables outside it do not use up
// the visits. `inspect` does go into lists and links.
const QStringList locateLeaves{"AXStaticText", "AXLink", "AXHeading", "AXRow", "AXTable", "AXOutline", "AXList"};

// Bounds each request to the browser, so one slow answer cannot use up the 0.7 seconds of the
// whole read.
constexpr Seconds messagingTimeout{0.08};
constexpr Seconds fullCheckEvery{0.016};

// Rectangles that merely share an edge do not meet, and an empty one meets nothing.
bool meets(const QRectF& a, const QRectF& b) {
  return a.intersects(b);
}

// The state of one walk, shared by `locate` and then `inspect`: both draw on the same budget of
// visits. `valid` is held by reference and must outlive the walk.
struct Scan {
  const std::function<bool()>& valid;
  int budget = XContracts::visits;
  std::shared_ptr<const XContracts::Node> webArea;
  QRectF viewport;
  // Once set it is never cleared, and the whole result is dropped. `full` differs: it ends the
  // gathering but keeps what was found.
  bool stopped = false;
  QList<DEXInput::Mention> items;
  QSet<QString> seen;

  bool full() const { return items.size() >= XContracts::mostItems; }

  // Counts one visit. The 840th brings the budget to 0 and passes; the 841st brings it to -1 and
  // stops the walk.
  bool step() {
    if (stopped) return false;
    if (--budget < 0)
      stopped = true;
    else if (!valid())
      stopped = true;
    return !stopped;
  }

  // Depth first, and it goes on after finding a web area, because a second one of more than 50 by
  // 50 makes the choice ambiguous and stops the walk. It never descends into a web area, so frames
  // nested in the page are not counted, and smaller ones are ignored.
  void locate(const XContracts::Node& root, const std::shared_ptr<const XContracts::Node>& node, int depth) {
    if (depth > XContracts::locateDepth || !step()) return;
    const std::optional<XContracts::NodeInfo> info = node->info();
    if (!info || info->blocked()) return;
    if (info->role == u"AXWebArea") {
      if (info->rect && info->rect->width() > 50 && info->rect->height() > 50) {
        if (webArea) {
          stopped = true;
        } else {
          webArea = node;
          const std::optional<XContracts::NodeInfo> window = root.info();
          if (window && window->rect) {
            // Keeps only the part of the page inside the window: a window from y 0 to 800 and a
            // web area from 100 to 1200 give 100 to 800. No overlap means nothing can be on
            // screen, so the walk stops.
            viewport = window->rect->intersected(*info->rect);
            if (viewport.isEmpty()) stopped = true;
          } else {
            viewport = *info->rect;
          }
        }
      }
      return;
    }
    if (locateLeaves.contains(info->role)) return;
    int n = 0;
    for (const auto& child : node->children()) {
      if (stopped || n++ == XContracts::childrenPerNode) break;
      locate(root, child, depth + 1);
    }
  }

  // `inPost` is passed by value, so it holds for everything below an article but not for the
  // article's siblings.
  void inspect(const XContracts::Node& node, int depth, bool inPost) {
    if (depth > XContracts::inspectDepth || full() || !step()) return;
    const std::optional<XContracts::NodeInfo> info = node.info();
    if (!info || info->blocked() || info->role == u"AXWebArea") return;
    const bool article = info->article();
    inPost = inPost || article;
    const bool framed = info->rect && !info->rect->isEmpty();
    // An element with a frame outside the viewport is skipped with all it holds. One without a
    // frame is still entered, since its children may have frames of their own; only an article
    // must have one.
    if (framed && !meets(*info->rect, viewport)) return;
    if (article && !framed) return;
    if (info->role != u"AXStaticText") {
      // Links outside posts are not entered, which saves visits.
      if (info->role == u"AXLink" && !inPost) return;
      int n = 0;
      for (const auto& child : node.children()) {
        if (stopped || full() || n++ == XContracts::childrenPerNode) break;
        inspect(*child, depth + 1, inPost);
      }
      return;
    }
    // Asked again because `info` has just queried the browser and time has passed since `step`.
    if (!inPost || !framed || !valid()) return;
    const std::optional<QString> text = node.text();
    if (!text) return;
    const QRectF frame = *info->rect;
    // One point of slack on each side. A text wholly inside needs no further question; otherwise
    // each address is placed by itself. With a viewport down to y 800, a text from 780 to 840
    // keeps an address ending at 800 and loses one ending at 820.
    const QRectF grown = viewport.adjusted(-1, -1, 1, 1);
    const auto visible = [&](AXRange range) {
      if (grown.contains(frame)) return true;
      const std::optional<QRectF> r = node.bounds(range);
      return r && !r->isEmpty() && grown.contains(*r);
    };
    for (const DEXInput::Mention& m : XContracts::items(*text, visible)) {
      // The same address in other letter case counts once, and the first mention keeps its label.
      const QString key = m.address.toLower();
      if (seen.contains(key)) continue;
      seen.insert(key);
      items.append(m);
      if (full()) break;
    }
  }
};

// One accessibility element as the walk reads it.
class BrowserAX final : public XContracts::Node {
public:
  // Keeps a reference to the reader, which must outlive each node made from it.
  BrowserAX(const Accessibility& ax, AXElement element) : ax(ax), element(std::move(element)) {}

  std::optional<XContracts::NodeInfo> info() const override {
    // Answers are read by position, so this order and the indexes below must change together; 4 to
    // 6 are the flags that restrict an element. Without a role there is no info, and the walk
    // skips the element.
    static const QStringList names{"AXRole",   "AXSubrole",  "AXPosition",        "AXSize",
                                   "AXHidden", "AXEditable", "AXProtectedContent"};
    const QList<std::optional<AXValue>> v = ax.attributes(element, names);
    if (v.size() != names.size()) return std::nullopt;
    const auto* role = v[0] ? std::get_if<QString>(&*v[0]) : nullptr;
    if (!role) return std::nullopt;
    XContracts::NodeInfo out;
    out.role = *role;
    if (const auto* subrole = v[1] ? std::get_if<QString>(&*v[1]) : nullptr) out.subrole = *subrole;
    const auto* position = v[2] ? std::get_if<QPointF>(&*v[2]) : nullptr;
    const auto* size = v[3] ? std::get_if<QSizeF>(&*v[3]) : nullptr;
    if (position && size) out.rect = QRectF(*position, *size);
    for (int i = 4; i < 7; ++i)
      if (const auto* b = v[i] ? std::get_if<bool>(&*v[i]) : nullptr; b && *b) out.restricted = true;
    return out;
  }

  // The visible children are asked for only when the first attribute gives no list; an empty list
  // is an answer and ends the search.
  std::vector<std::shared_ptr<const XContracts::Node>> children() const override {
    std::vector<std::shared_ptr<const XContracts::Node>> out;
    for (const char* name : {"AXChildren", "AXVisibleChildren"}) {
      const auto v = ax.attribute(element, QString::fromLatin1(name));
      const auto* list = v ? std::get_if<QList<AXElement>>(&*v) : nullptr;
      if (!list) continue;
      for (const AXElement& child : *list) {
        if (out.size() == size_t(XContracts::childrenPerNode)) break;
        out.push_back(std::make_shared<BrowserAX>(ax, child));
      }
      break;
    }
    return out;
  }

  // The second attribute is tried only when the first is absent. A value that is not a string ends
  // the search, and `scan` then refuses the page.
  std::optional<QString> url() const override {
    for (const char* name : {"AXURL", "AXDocument"}) {
      const auto v = ax.attribute(element, QString::fromLatin1(name));
      if (!v) continue;
      if (const auto* s = std::get_if<QString>(&*v)) return *s;
      return std::nullopt;
    }
    return std::nullopt;
  }

  // Unlike `url`, a value of another type also falls through to the description.
  std::optional<QString> text() const override {
    for (const char* name : {"AXValue", "AXDescription"}) {
      const auto v = ax.attribute(element, QString::fromLatin1(name));
      if (const auto* s = v ? std::get_if<QString>(&*v) : nullptr) return *s;
    }
    return std::nullopt;
  }

  std::optional<QRectF> bounds(AXRange range) const override {
    const auto v = HoverText::parameter(ax, element, QStringLiteral("AXBoundsForRange"), range);
    if (const auto* r = v ? std::get_if<QRectF>(&*v) : nullptr) return *r;
    return std::nullopt;
  }

  const Accessibility& ax;
  AXElement element;
};

std::optional<AXElement> focused(const Accessibility& ax, const AXElement& app) {
  const auto v = ax.attribute(app, QStringLiteral("AXFocusedWindow"));
  if (const auto* e = v ? std::get_if<AXElement>(&*v) : nullptr) return *e;
  return std::nullopt;
}

bool secure(const XContracts::Reading& r) {
  return r.secureInput ? r.secureInput() : secureEventInput();
}

}  // namespace

namespace XContracts {

std::optional<DEXInput> Page::action() const {
  if (items.isEmpty()) return std::nullopt;
  if (items.size() == 1) return DEXInput::token(items.first().address);
  return DEXInput::addresses(items);
}

bool NodeInfo::article() const {
  return role == u"AXArticle" || subrole == u"AXDocumentArticle" || subrole == u"AXArticle";
}

bool NodeInfo::blocked() const {
  return restricted || HoverText::excluded(role, subrole, false, false) || blockedRoles.contains(role) ||
         blockedSubroles.contains(subrole);
}

std::optional<Page> scan(const Node& root, const std::function<bool()>& valid) {
  // Filled by position, so the fields of `Scan` must keep their order.
  Scan s{valid, visits, nullptr, QRectF(), false, {}, {}};
  // The root is not the walk's to keep: an owner that never frees it stands in.
  const std::shared_ptr<const Node> top(&root, [](const Node*) {});
  s.locate(root, top, 0);
  if (s.stopped || !s.webArea) return std::nullopt;
  const std::optional<QString> address = s.webArea->url();
  // The gate stands before the first look at the web area's children, so no post text is read on a
  // page it refuses.
  if (!address || !allowed(*address) || !valid()) return std::nullopt;
  int n = 0;
  for (const auto& child : s.webArea->children()) {
    if (s.stopped || s.full() || n++ == childrenPerNode) break;
    s.inspect(*child, 0, false);
  }
  if (s.stopped) return std::nullopt;
  // The address is read again between two checks: if the page changed during the walk, its
  // mentions may come from two pages and are dropped.
  const bool before = valid();
  const std::optional<QString> again = s.webArea->url();
  const bool after = valid();
  if (!before || !after || again != address) return std::nullopt;
  // The list may be empty: a page without contracts is a result, unlike no page.
  return Page{s.viewport, s.items};
}

AXReadLimits limits(const Reading& reading) {
  AXReadLimits out;
  out.childrenPerNode = childrenPerNode;
  // Visits and time bound the walk; the reader is left no lower cap to cut it short with.
  out.nodesPerJob = (visits + 2) * childrenPerNode;
  // Captures copies, so the test does not need `reading` to live on, but the clock must. The
  // deadline is shared with `read`; until that stores a real one it is 1e300, which no uptime
  // reaches.
  out.ended = [clock = reading.clock, cancelled = reading.cancelled, deadline = reading.deadline] {
    return (cancelled && cancelled->load()) || (clock && clock->uptime().count() >= deadline->load());
  };
  return out;
}

std::optional<Page> read(const Accessibility& ax, qint64 pid, const Reading& reading) {
  if (!ax.isProcessTrusted() || secure(reading) || !reading.clock) return std::nullopt;
  AXElement app = Accessibility::application(pid);
  app.messagingTimeout = messagingTimeout;
  std::optional<AXElement> window = focused(ax, app);
  if (!window) return std::nullopt;
  window->messagingTimeout = messagingTimeout;
  const Clock& clock = *reading.clock;
  const double deadline = (clock.uptime() + budget).count();
  reading.deadline->store(deadline);
  double lastCheck = 0;
  // Cancellation and the deadline are tested on each call, secure input and the front process at
  // most every 16 milliseconds: after a full check at 10.000, a call at 10.010 skips them and one
  // at 10.020 repeats them. A failed check leaves `lastCheck` alone, so the next call does not
  // skip them on its account.
  const std::function<bool()> valid = [&] {
    const double now = clock.uptime().count();
    if ((reading.cancelled && reading.cancelled->load()) || now >= deadline) return false;
    if (now - lastCheck < fullCheckEvery.count()) return true;
    if (secure(reading)) return false;
    if (!reading.front || reading.front->load() != pid) return false;
    lastCheck = now;
    return true;
  };
  const BrowserAX root(ax, *window);
  std::optional<Page> page = scan(root, valid);
  if (!page || !valid()) return std::nullopt;
  // The front check knows only the process; this catches a move to another window of the same
  // browser.
  if (focused(ax, app) != window) return std::nullopt;
  return page;
}

}  // namespace XContracts
