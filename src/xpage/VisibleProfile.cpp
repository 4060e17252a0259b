/*
 * Reads posts from the focused window's accessibility tree in three nested walks: find() looks for
 * the web area of the wanted profile, inspect() for articles in it, and collect() for the links
 * and texts of one article. article() then decides whether these make a post. The walks share one
 * Walk, whose permitted() ends them all when visits, time or room for posts run out. read() drives
 * this and publishes its deadline, which the check made by limits() also follows.
 */
#include "xpage/VisibleProfile.h"

#include "model/ProfileEdge.h"
#include "model/UrlParts.h"
#include "model/WebHosts.h"
#include "platform/Regex.h"
#include "platform/Text.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Each walk counts its depth from 0 again, while the visits are shared by all three.
constexpr int findDepth = 18;
constexpr int inspectDepth = 30;
constexpr int collectDepth = 22;
constexpr qsizetype longestText = 10000;
constexpr Seconds messagingTimeout{0.12};

const QStringList findStops{"AXToolbar", "AXTextField", "AXTextArea", "AXSheet", "AXMenu", "AXButton", "AXTabGroup"};
// AXWebArea is among these, so a page embedded in the profile's page is not read.
const QStringList inspectStops{"AXTextField", "AXTextArea", "AXSheet",   "AXDialog",
                               "AXWebArea",   "AXMenu",     "AXToolbar", "AXButton"};
const QStringList inspectSubroles{"AXLandmarkNavigation", "AXLandmarkComplementary", "AXDialog", "AXApplicationDialog"};
const QStringList leaves{"AXStaticText", "AXLink", "AXImage"};
const QStringList collectStops{"AXTextArea", "AXTextField", "AXWebArea",  "AXMenu",       "AXDialog",
                               "AXButton",   "AXSheet",     "AXComboBox", "AXSearchField"};

// The post-link rule, on the X site's hosts in force; rebuilt when they change.
bool postLink(const QString& link) {
  struct Compiled {
    QStringList hosts;
    std::unique_ptr<Regex> pattern;
  };
  // One per thread, so the pattern is used and rebuilt without a lock.
  static thread_local Compiled compiled;
  const QStringList hosts = WebHosts::current().xWebHosts();
  if (!compiled.pattern || compiled.hosts != hosts) {
    QStringList escaped;
    // Escaped because a dot in a host name would otherwise match any character.
    for (const QString& h : hosts) escaped << QRegularExpression::escape(h);
    compiled.hosts = hosts;
    // The id must be followed by the end, "/", "?" or "#": a link that goes on with "/photo/1"
    // passes, one with a letter right after the digits does not.
    compiled.pattern = std::make_unique<Regex>(QStringLiteral("(?i)^https://(?:") + escaped.join(u'|') +
                                               QStringLiteral(")/[A-Za-z0-9_]{1,15}/status/[0-9]{15,20}(?:$|[/?#].*)"));
  }
  return allows(compiled.pattern->contains(link));
}

// The path's components with "/" as the first, as the post rules count them.
std::optional<QStringList> components(const QString& link) {
  const std::optional<UrlParts> url = UrlParts::split(link);
  if (!url) return std::nullopt;
  // The leading "/" fixes the indexes article() relies on: "/name/status/123" becomes "/", "name",
  // "status", "123", with the name at 1 and the id at 3.
  QStringList out{QStringLiteral("/")};
  for (const QString& part : url->path.split(u'/', Qt::SkipEmptyParts)) out << part;
  return out;
}

// An attribute that is absent and one of another type both give none.
std::optional<QString> string(const Accessibility& ax, const AXElement& e, const char* name) {
  const auto v = ax.attribute(e, QString::fromLatin1(name));
  if (const auto* s = v ? std::get_if<QString>(&*v) : nullptr) return *s;
  return std::nullopt;
}

// The state of a single read. It holds references to the caller's arguments, so it must not
// outlive read().
struct Walk {
  const Accessibility& ax;
  const QString& handle;
  const Clock& clock;
  double deadline;
  Date now;
  int left = VisibleProfile::visits;
  QList<VisibleProfile::Item> items;
  QSet<QString> seen;

  // Each call costs a visit, which is why callers test the depth first. With 850 visits the 850th
  // call still passes and the 851st fails. Once false it stays false, so the recursion unwinds
  // without reading more.
  bool permitted() {
    --left;
    return left >= 0 && clock.uptime().count() < deadline && items.size() < VisibleProfile::mostPosts;
  }

  QList<AXElement> children(const AXElement& e) const {
    // The visible children are preferred to save visits. An empty visible list falls back to
    // AXChildren, whose list is taken even when empty.
    for (const char* name : {"AXVisibleChildren", "AXChildren"}) {
      const auto v = ax.attribute(e, QString::fromLatin1(name));
      const auto* list = v ? std::get_if<QList<AXElement>>(&*v) : nullptr;
      if (list && (!list->isEmpty() || QLatin1String(name) == QLatin1String("AXChildren"))) return *list;
    }
    return {};
  }
  std::optional<QString> url(const AXElement& e) const { return string(ax, e, "AXURL"); }
  QString role(const AXElement& e) const { return string(ax, e, "AXRole").value_or(QString()); }
  std::optional<QRectF> bounds(const AXElement& e) const {
    const auto position = ax.attribute(e, QStringLiteral("AXPosition"));
    const auto size = ax.attribute(e, QStringLiteral("AXSize"));
    const auto* p = position ? std::get_if<QPointF>(&*position) : nullptr;
    const auto* s = size ? std::get_if<QSizeF>(&*size) : nullptr;
    if (!p || !s) return std::nullopt;
    return QRectF(*p, *s);
  }

  // A web area ends its branch whether or not it shows the wanted profile. Without an address or
  // bounds it is skipped, since neither the profile nor what is on screen could be judged.
  void find(const AXElement& e, int depth) {
    if (depth >= findDepth || !permitted()) return;
    const QString r = role(e);
    if (r == u"AXWebArea") {
      const std::optional<QString> address = url(e);
      if (!address) return;
      const std::optional<QString> shown = ProfileEdge::handle(*address);
      if (!shown || shown->toLower() != handle.toLower()) return;
      const std::optional<QRectF> viewport = bounds(e);
      if (!viewport) return;
      for (const AXElement& child : children(e)) inspect(child, 0, *viewport);
      return;
    }
    if (findStops.contains(r)) return;
    for (const AXElement& child : children(e)) find(child, depth + 1);
  }

  void inspect(const AXElement& e, int depth, const QRectF& viewport) {
    if (depth >= inspectDepth || !permitted()) return;
    const QString r = role(e);
    if (inspectStops.contains(r)) return;
    const QString subrole = string(ax, e, "AXSubrole").value_or(QString());
    if (inspectSubroles.contains(subrole)) return;
    // An article is known by its role, by its subrole or, for a plain group, by the class "tweet".
    bool isArticle = r == u"AXArticle" || subrole == u"AXDocumentArticle" || subrole == u"AXArticle";
    if (!isArticle && r == u"AXGroup") {
      const auto classes = ax.attribute(e, QStringLiteral("AXDOMClassList"));
      const auto* list = classes ? std::get_if<QStringList>(&*classes) : nullptr;
      isArticle = list && list->contains(QStringLiteral("tweet"));
    }
    if (isArticle) {
      const std::optional<QRectF> frame = bounds(e);
      // Partly on screen is enough; an article without a frame is left out.
      if (!frame || !frame->intersects(viewport)) return;
      QStringList links, texts;
      collect(e, 0, links, texts);
      const std::optional<VisibleProfile::Item> item = VisibleProfile::article(links, texts.join(u'\n'), handle, now);
      // A post met twice is kept once, as first found.
      if (item && !seen.contains(item->id)) {
        seen.insert(item->id);
        items.append(*item);
      }
      // Articles are not searched for further articles. The links of a nested one were collected
      // with the outer, and article() turns the whole down if they name another post.
      return;
    }
    if (leaves.contains(r)) return;
    for (const AXElement& child : children(e)) inspect(child, depth + 1, viewport);
  }

  void collect(const AXElement& e, int depth, QStringList& links, QStringList& texts) {
    if (depth >= collectDepth || !permitted()) return;
    const QString r = role(e);
    // No return here: the text inside a link still belongs to the post, so its children are read
    // too.
    if (r == u"AXLink")
      if (const std::optional<QString> address = url(e)) links << *address;
    if (r == u"AXStaticText") {
      std::optional<QString> text = string(ax, e, "AXValue");
      if (!text) text = string(ax, e, "AXDescription");
      if (text) texts << *text;
      return;
    }
    if (collectStops.contains(r)) return;
    for (const AXElement& child : children(e)) collect(child, depth + 1, links, texts);
  }
};

}  // namespace

namespace VisibleProfile {

std::optional<Item> article(const QStringList& links, const QString& text, const QString& handle, Date now) {
  if (text.isEmpty() || text.startsWith(QStringLiteral("RT @"))) return std::nullopt;
  QList<QStringList> posts;
  for (const QString& link : links)
    if (postLink(link))
      if (std::optional<QStringList> parts = components(link)) posts << *parts;
  if (posts.isEmpty()) return std::nullopt;
  const QStringList& post = posts.first();
  const QString wanted = handle.toLower();
  // The size is tested first, and the first round tests `post` itself, so index 3 exists when it
  // is read. A single link to another author or another id rejects the article.
  for (const QStringList& p : posts)
    if (p.size() < 4 || p[1].toLower() != wanted || p[3] != post[3]) return std::nullopt;
  bool ok = false;
  // Twenty digits can exceed 64 bits; such an id is refused.
  const quint64 id = post[3].toULongLong(&ok);
  if (!ok) return std::nullopt;
  // The bits above the lowest 22 count milliseconds from the constant. For 419430400000000 they
  // are 100000000, which gives 1288934974.657 seconds since 1970.
  const double seconds = double((id >> 22) + 1288834974657ULL) / 1000.0;
  // A time up to 60 s ahead of `now` is let through, so slightly differing clocks lose no post.
  if (!(seconds < secondsSince1970(now) + 60)) return std::nullopt;
  return Item{post[3], truncateGraphemes(text, longestText), seconds};
}

AXReadLimits limits(const Reading& reading) {
  AXReadLimits out;
  out.nodesPerJob = (visits + 2) * out.childrenPerNode;
  // The deadline stands at 1e300 until read() stores the real one, so time spent waiting for the
  // job does not count. The shared pointer is captured by copy and outlives the Reading.
  out.ended = [clock = reading.clock, deadline = reading.deadline] {
    return clock && clock->uptime().count() >= deadline->load();
  };
  return out;
}

QList<Item> read(const Accessibility& ax, qint64 pid, const QString& handle, const Reading& reading) {
  const auto front = [&] { return reading.front ? reading.front->load() : 0; };
  if (!ax.isProcessTrusted() || !reading.clock || front() != pid) return {};
  AXElement app = Accessibility::application(pid);
  // Keeps one slow answer from using up the budget: 1.8 s has room for 15 that take the full 0.12
  // s.
  app.messagingTimeout = messagingTimeout;
  const auto v = ax.attribute(app, QStringLiteral("AXFocusedWindow"));
  const auto* window = v ? std::get_if<AXElement>(&*v) : nullptr;
  if (!window) return {};
  const double deadline = (reading.clock->uptime() + budget).count();
  reading.deadline->store(deadline);
  Walk walk{ax, handle, *reading.clock, deadline, reading.clock->now(), visits, {}, {}};
  walk.find(*window, 0);
  // If another application came to the front during the walk, everything found is dropped.
  if (front() != pid) return {};
  return walk.items;
}

}  // namespace VisibleProfile
