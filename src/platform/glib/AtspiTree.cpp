// The desktop module's AT-SPI side: every libatspi call of the reader, on the reader's thread.
#include "platform/glib/AtspiTree.h"

#include "platform/FrontTab.h"

#include <QHash>

// glib's headers define `signals` and friends only without Qt's keywords around.
#undef signals
#include <atspi/atspi.h>

#include <cmath>

namespace {

constexpr int defaultTimeoutMs = 90;
constexpr int maxDepth = 40;

struct Node {
  AtspiAccessible* object = nullptr;
  mutable bool textRead = false;
  mutable std::optional<QString> text;  // read once, for the offset conversions
};

struct Role {
  const char* role;
  const char* subrole = "";
};

// The landmark subroles by the page's own role ("xml-roles").
const char* landmarkOf(const QString& xmlRoles) {
  static const std::pair<const char*, const char*> table[] = {
      {"navigation", "AXLandmarkNavigation"}, {"complementary", "AXLandmarkComplementary"},
      {"banner", "AXLandmarkBanner"},         {"contentinfo", "AXLandmarkContentInfo"},
      {"search", "AXLandmarkSearch"},         {"main", "AXLandmarkMain"},
      {"region", "AXLandmarkRegion"},         {"form", "AXLandmarkForm"}};
  for (const QString& word : xmlRoles.split(u' ', Qt::SkipEmptyParts))
    for (const auto& [name, subrole] : table)
      if (word == QLatin1String(name)) return subrole;
  return "";
}

// The accessibility roles the screen rules reason about; every other AT-SPI role is "AXOther".
// `xmlRoles` is asked only for the roles whose subrole the page's own role decides.
Role roleOf(AtspiRole role, bool editable, const std::function<QString()>& xmlRoles) {
  switch (role) {
    case ATSPI_ROLE_PASSWORD_TEXT:
      return {"AXTextField", "AXSecureTextField"};
    case ATSPI_ROLE_ENTRY:
      return {"AXTextField", xmlRoles().contains(u"searchbox") ? "AXSearchField" : ""};
    case ATSPI_ROLE_SPIN_BUTTON:
    case ATSPI_ROLE_EDITBAR:
      return {"AXTextField"};
    case ATSPI_ROLE_TERMINAL:
      return {"AXTextArea"};
    case ATSPI_ROLE_TEXT:
    case ATSPI_ROLE_PARAGRAPH:
      return {editable ? "AXTextArea" : "AXStaticText"};
    case ATSPI_ROLE_COMBO_BOX:
      return {"AXComboBox"};
    case ATSPI_ROLE_LABEL:
    case ATSPI_ROLE_STATIC:
    case ATSPI_ROLE_CAPTION:
    case ATSPI_ROLE_ACCELERATOR_LABEL:
    case ATSPI_ROLE_STATUS_BAR:
    case ATSPI_ROLE_FOOTNOTE:
    case ATSPI_ROLE_MARK:
      return {"AXStaticText"};
    case ATSPI_ROLE_LINK:
      return {"AXLink"};
    case ATSPI_ROLE_HEADING:
      return {"AXHeading"};
    case ATSPI_ROLE_TABLE_CELL:
      return {"AXCell"};
    case ATSPI_ROLE_ARTICLE:
      return {"AXArticle"};
    case ATSPI_ROLE_LANDMARK:
      return {"AXGroup", landmarkOf(xmlRoles())};
    case ATSPI_ROLE_LOG:
      return {"AXGroup", "AXApplicationLog"};
    case ATSPI_ROLE_NOTIFICATION:
      return {"AXGroup", "AXApplicationAlert"};
    case ATSPI_ROLE_PANEL:
    case ATSPI_ROLE_FILLER:
    case ATSPI_ROLE_SECTION:
    case ATSPI_ROLE_FORM:
    case ATSPI_ROLE_LIST:
    case ATSPI_ROLE_LIST_ITEM:
    case ATSPI_ROLE_BLOCK_QUOTE:
    case ATSPI_ROLE_GROUPING:
    case ATSPI_ROLE_TABLE:
    case ATSPI_ROLE_TABLE_ROW:
    case ATSPI_ROLE_FOOTER:
    case ATSPI_ROLE_HEADER:
    case ATSPI_ROLE_DESCRIPTION_LIST:
    case ATSPI_ROLE_DESCRIPTION_TERM:
    case ATSPI_ROLE_DESCRIPTION_VALUE:
      return {"AXGroup"};
    case ATSPI_ROLE_DOCUMENT_WEB:
    case ATSPI_ROLE_DOCUMENT_FRAME:
    case ATSPI_ROLE_INTERNAL_FRAME:
      return {"AXWebArea"};
    case ATSPI_ROLE_DOCUMENT_TEXT:
      return {editable ? "AXTextArea" : "AXDocument"};
    case ATSPI_ROLE_IMAGE:
      return {"AXImage"};
    case ATSPI_ROLE_SCROLL_PANE:
    case ATSPI_ROLE_VIEWPORT:
      return {"AXScrollArea"};
    case ATSPI_ROLE_FRAME:
    case ATSPI_ROLE_WINDOW:
      return {"AXWindow"};
    case ATSPI_ROLE_DIALOG:
    case ATSPI_ROLE_FILE_CHOOSER:
    case ATSPI_ROLE_COLOR_CHOOSER:
      return {"AXDialog", "AXDialog"};
    case ATSPI_ROLE_ALERT:
      return {"AXDialog", "AXApplicationAlertDialog"};
    case ATSPI_ROLE_MENU:
    case ATSPI_ROLE_POPUP_MENU:
      return {"AXMenu"};
    case ATSPI_ROLE_MENU_BAR:
      return {"AXMenuBar"};
    case ATSPI_ROLE_MENU_ITEM:
    case ATSPI_ROLE_CHECK_MENU_ITEM:
    case ATSPI_ROLE_RADIO_MENU_ITEM:
    case ATSPI_ROLE_TEAROFF_MENU_ITEM:
      return {"AXMenuItem"};
    case ATSPI_ROLE_TOOL_BAR:
      return {"AXToolbar"};
    case ATSPI_ROLE_PAGE_TAB_LIST:
      return {"AXTabGroup"};
    case ATSPI_ROLE_LIST_BOX:
      return {"AXListBox"};
    case ATSPI_ROLE_RADIO_BUTTON:
      return {"AXRadioButton"};
    case ATSPI_ROLE_CHECK_BOX:
      return {"AXCheckBox"};
    case ATSPI_ROLE_PUSH_BUTTON:
    case ATSPI_ROLE_TOGGLE_BUTTON:
      return {"AXButton"};
    case ATSPI_ROLE_UNKNOWN:
      return {"AXUnknown"};
    default:
      return {"AXOther"};
  }
}

const Node* nodeOf(const AXElement& e) {
  return static_cast<const Node*>(e.node.get());
}

void clear(GError*& error) {
  if (error) g_error_free(error);
  error = nullptr;
}

bool hasState(AtspiAccessible* o, AtspiStateType state) {
  AtspiStateSet* set = atspi_accessible_get_state_set(o);
  if (!set) return false;
  const bool on = atspi_state_set_contains(set, state);
  g_object_unref(set);
  return on;
}

std::optional<QString> owned(gchar* text) {
  if (!text) return std::nullopt;
  QString out = QString::fromUtf8(text);
  g_free(text);
  return out;
}

// The whole text of a text element; none when it has no text interface.
const std::optional<QString>& textOf(const Node& n) {
  if (!n.textRead) {
    n.textRead = true;
    if (AtspiText* t = atspi_accessible_get_text_iface(n.object)) {
      GError* error = nullptr;
      const auto s = owned(atspi_text_get_text(t, 0, -1, &error));
      n.text = s && !error ? *s : QString();
      clear(error);
      g_object_unref(t);
    }
  }
  return n.text;
}

// UTF-16 position to code-point offset within `text`, and back.
int codePoints(const QString& text, qsizetype units) {
  units = std::clamp<qsizetype>(units, 0, text.size());
  int count = 0;
  for (qsizetype i = 0; i < units; ++i)
    if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())) ++count;
  return count;
}
qsizetype units(const QString& text, int points) {
  qsizetype i = 0;
  for (int p = 0; p < points && i < text.size(); ++p) i += text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
  return i;
}

// The application element of process `pid` on the bus, with a reference the caller drops.
AtspiAccessible* applicationOf(qint64 pid, AtspiReader::Budget& budget) {
  AtspiAccessible* desktop = atspi_get_desktop(0);
  if (!desktop) return nullptr;
  GError* error = nullptr;
  AtspiAccessible* app = nullptr;
  // The desktop's list of applications is not the page's: a job's own child cap leaves it be.
  const int apps = std::min(
      budget.left, std::clamp(atspi_accessible_get_child_count(desktop, &error), 0, AXReadLimits{}.childrenPerNode));
  budget.left -= apps;
  clear(error);
  for (int i = 0; i < apps && !app; ++i) {
    AtspiAccessible* candidate = atspi_accessible_get_child_at_index(desktop, i, &error);
    clear(error);
    if (!candidate) continue;
    if (qint64(atspi_accessible_get_process_id(candidate, &error)) == pid && !error)
      app = candidate;
    else
      g_object_unref(candidate);
    clear(error);
  }
  g_object_unref(desktop);
  return app;
}

using Held = std::shared_ptr<AtspiAccessible>;
Held hold(AtspiAccessible* o) {
  return Held(o, [](AtspiAccessible* p) {
    if (p) g_object_unref(p);
  });
}

std::vector<Held> childrenOf(AtspiAccessible* o, AtspiReader::Budget& budget) {
  GError* error = nullptr;
  const int count = atspi_accessible_get_child_count(o, &error);
  clear(error);
  return budget.children(count, [o](int i) -> Held {
    GError* error = nullptr;
    AtspiAccessible* child = atspi_accessible_get_child_at_index(o, i, &error);
    clear(error);
    return child ? hold(child) : Held();
  });
}

// The object's own attribute `name` ("xml-roles", "class"); empty when it has none.
QString objectAttribute(AtspiAccessible* o, const char* name) {
  GError* error = nullptr;
  QString out;
  if (GHashTable* table = atspi_accessible_get_attributes(o, &error)) {
    if (const auto* value = static_cast<const char*>(g_hash_table_lookup(table, name))) out = QString::fromUtf8(value);
    g_hash_table_unref(table);
  }
  clear(error);
  return out;
}

// A web document's address as the document states it: Chromium's "URI", Firefox's "DocURL".
std::optional<QString> documentAddress(AtspiAccessible* o) {
  AtspiDocument* document = atspi_accessible_get_document_iface(o);
  if (!document) return std::nullopt;
  std::optional<QString> out;
  for (const char* key : {"URI", "DocURL"}) {
    GError* error = nullptr;
    auto value = owned(atspi_document_get_document_attribute_value(document, const_cast<gchar*>(key), &error));
    clear(error);
    if (value && !value->isEmpty()) {
      out = value;
      break;
    }
  }
  g_object_unref(document);
  return out;
}

QHash<QString, QString> documentAttributes(AtspiAccessible* o) {
  QHash<QString, QString> out;
  AtspiDocument* document = atspi_accessible_get_document_iface(o);
  if (!document) return out;
  GError* error = nullptr;
  if (GHashTable* table = atspi_document_get_document_attributes(document, &error)) {
    GHashTableIter it;
    gpointer key = nullptr, value = nullptr;
    g_hash_table_iter_init(&it, table);
    while (g_hash_table_iter_next(&it, &key, &value))
      out.insert(QString::fromUtf8(static_cast<const char*>(key)), QString::fromUtf8(static_cast<const char*>(value)));
    g_hash_table_unref(table);
  }
  clear(error);
  g_object_unref(document);
  return out;
}

// What the reads of one element share: its state set and its extents, each asked once.
struct Shared {
  std::optional<AtspiStateSet*> states;
  std::optional<std::optional<QRectF>> extents;
  std::optional<AtspiRole> role;
  ~Shared() {
    if (states && *states) g_object_unref(*states);
  }
};

class LibAtspiTree final : public AtspiReader::Tree {
public:
  explicit LibAtspiTree(Context context)
      : budget(context.budget), pointsPerPixel(context.pointsPerPixel), release(std::move(context.cleanUp)) {}

  void connect() override {
    atspi_init();
    atspi_set_timeout(defaultTimeoutMs, defaultTimeoutMs);
    timeoutMs = defaultTimeoutMs;
  }
  std::optional<AXElement> elementAtPosition(qint64 pid, QPointF point) override;
  QList<std::optional<AXValue>> attributes(const AXElement& element, const QStringList& names) override;
  std::optional<AXValue> parameterized(const AXElement& element, const QString& name,
                                       const AXValue& parameter) override;
  std::optional<QString> frontDocumentURL(qint64 pid, const FrontFrame& front, const DocumentURL& url) override;
  bool hasTree(qint64 pid) override;

private:
  // Gives libatspi the element's time-out for the calls that follow.
  void timeoutFor(const AXElement& element);
  std::optional<AXValue> read(const AXElement& element, const QString& name, Shared& shared);
  // libatspi keeps one object per remote node while any reference is held, so the object is the
  // node's identity.
  AXElement wrap(AtspiAccessible* object, qint64 pid, Seconds timeout = Seconds(0)) const {
    // Elements may be dropped on any thread; the reference goes back on the reader's.
    auto node = std::shared_ptr<const Node>(new Node{object, false, std::nullopt}, [release = release](const Node* n) {
      AtspiAccessible* o = n->object;
      delete n;
      if (o) release([o] { g_object_unref(o); });
    });
    return AXElement{pid, 0, timeout, node, object};
  }

  AtspiReader::Budget& budget;
  const double& pointsPerPixel;
  const std::function<void(std::function<void()>)> release;
  int timeoutMs = 0;  // the time-out libatspi was last given
};

void LibAtspiTree::timeoutFor(const AXElement& element) {
  const double asked = element.messagingTimeout.count();
  const int ms = asked > 0 ? std::max(1, int(std::lround(asked * 1000))) : defaultTimeoutMs;
  if (ms == timeoutMs) return;
  atspi_set_timeout(ms, ms);
  timeoutMs = ms;
}

std::optional<AXElement> LibAtspiTree::elementAtPosition(qint64 pid, QPointF point) {
  timeoutFor(AXElement{});
  const int x = int(std::lround(point.x() / pointsPerPixel));
  const int y = int(std::lround(point.y() / pointsPerPixel));
  AtspiAccessible* app = applicationOf(pid, budget);
  if (!app) return std::nullopt;
  GError* error = nullptr;

  // The active frame first, then the others, each only where it holds the point.
  AtspiAccessible* frame = nullptr;
  const int frames = budget.take(atspi_accessible_get_child_count(app, &error));
  clear(error);
  for (int pass = 0; pass < 2 && !frame; ++pass)
    for (int i = 0; i < frames && !frame; ++i) {
      AtspiAccessible* f = atspi_accessible_get_child_at_index(app, i, &error);
      clear(error);
      if (!f) continue;
      AtspiComponent* c = atspi_accessible_get_component_iface(f);
      const bool holds = c && atspi_component_contains(c, x, y, ATSPI_COORD_TYPE_SCREEN, &error) && !error &&
                         (pass == 1 || hasState(f, ATSPI_STATE_ACTIVE));
      clear(error);
      if (c) g_object_unref(c);
      if (holds)
        frame = f;
      else
        g_object_unref(f);
    }
  g_object_unref(app);
  if (!frame) return std::nullopt;

  AtspiAccessible* deepest = frame;
  for (int depth = 0; depth < maxDepth; ++depth) {
    AtspiComponent* c = atspi_accessible_get_component_iface(deepest);
    if (!c) break;
    AtspiAccessible* child = atspi_component_get_accessible_at_point(c, x, y, ATSPI_COORD_TYPE_SCREEN, &error);
    clear(error);
    g_object_unref(c);
    if (!child || child == deepest) {
      if (child) g_object_unref(child);
      break;
    }
    g_object_unref(deepest);
    deepest = child;
  }
  return wrap(deepest, pid);
}

QList<std::optional<AXValue>> LibAtspiTree::attributes(const AXElement& element, const QStringList& names) {
  Shared shared;
  QList<std::optional<AXValue>> out;
  out.reserve(names.size());
  for (const QString& name : names) out.append(read(element, name, shared));
  return out;
}

std::optional<AXValue> LibAtspiTree::read(const AXElement& element, const QString& name, Shared& shared) {
  timeoutFor(element);
  const Node* n = nodeOf(element);
  GError* error = nullptr;
  if (!n) {
    // The application element: its frames, and the one in the active state.
    const bool focusedWindow = name == u"AXFocusedWindow";
    if (element.window != 0 || (!focusedWindow && name != u"AXChildren") || element.pid <= 0) return std::nullopt;
    AtspiAccessible* app = applicationOf(element.pid, budget);
    if (!app) return std::nullopt;
    std::optional<AXValue> out;
    QList<AXElement> frames;
    for (const Held& frame : childrenOf(app, budget)) {
      if (focusedWindow && !hasState(frame.get(), ATSPI_STATE_ACTIVE)) continue;
      frames << wrap(static_cast<AtspiAccessible*>(g_object_ref(frame.get())), element.pid, element.messagingTimeout);
      if (focusedWindow) break;
    }
    g_object_unref(app);
    if (!focusedWindow) return frames;
    if (!frames.isEmpty()) out = frames.first();
    return out;
  }
  if (!n->object) return std::nullopt;
  AtspiAccessible* o = n->object;
  const auto states = [&]() -> AtspiStateSet* {
    if (!shared.states) shared.states = atspi_accessible_get_state_set(o);
    return *shared.states;
  };
  const auto has = [&](AtspiStateType state) { return states() && atspi_state_set_contains(states(), state); };
  const auto role = [&]() -> std::optional<AtspiRole> {
    if (!shared.role) {
      GError* e = nullptr;
      const AtspiRole r = atspi_accessible_get_role(o, &e);
      if (e) {
        clear(e);
        return std::nullopt;
      }
      shared.role = r;
    }
    return shared.role;
  };
  const auto extents = [&]() -> std::optional<QRectF> {
    if (!shared.extents) {
      shared.extents = std::optional<QRectF>();
      // Asked of the object itself: one call, where asking for its interfaces first would be two
      // for each new node. An object without the interface answers with an error.
      GError* e = nullptr;
      if (AtspiRect* r = atspi_component_get_extents(ATSPI_COMPONENT(o), ATSPI_COORD_TYPE_SCREEN, &e)) {
        if (!e) *shared.extents = QRectF(r->x, r->y, r->width, r->height);
        g_free(r);
      }
      clear(e);
    }
    return *shared.extents;
  };
  std::optional<AXValue> out;
  if (name == u"AXRole" || name == u"AXSubrole") {
    if (const auto r = role()) {
      const Role mapped = roleOf(*r, has(ATSPI_STATE_EDITABLE), [o] { return objectAttribute(o, "xml-roles"); });
      out = QString::fromLatin1(name == u"AXRole" ? mapped.role : mapped.subrole);
    }
  } else if (name == u"AXEditable") {
    out = has(ATSPI_STATE_EDITABLE);
  } else if (name == u"AXHidden") {
    if (states()) out = !has(ATSPI_STATE_VISIBLE);
  } else if (name == u"AXProtectedContent") {
    out = false;
  } else if (name == u"AXChildren") {
    QList<AXElement> list;
    for (const Held& child : childrenOf(o, budget))
      list << wrap(static_cast<AtspiAccessible*>(g_object_ref(child.get())), element.pid, element.messagingTimeout);
    out = list;
  } else if (name == u"AXDOMClassList") {
    const QString classes = objectAttribute(o, "class");
    if (!classes.isEmpty()) out = classes.split(u' ', Qt::SkipEmptyParts);
  } else if (name == u"AXParent") {
    if (AtspiAccessible* parent = atspi_accessible_get_parent(o, &error)) {
      if (!error && atspi_accessible_get_role(parent, nullptr) != ATSPI_ROLE_APPLICATION)
        out = wrap(parent, element.pid, element.messagingTimeout);
      else
        g_object_unref(parent);
    }
  } else if (name == u"AXTitle") {
    if (auto s = owned(atspi_accessible_get_name(o, &error)); s && !error && !s->isEmpty()) out = *s;
  } else if (name == u"AXDescription") {
    if (auto s = owned(atspi_accessible_get_description(o, &error)); s && !error && !s->isEmpty()) out = *s;
  } else if (name == u"AXURL") {
    if (AtspiHyperlink* link = atspi_accessible_get_hyperlink(o)) {
      if (auto s = owned(atspi_hyperlink_get_uri(link, 0, &error)); s && !error && !s->isEmpty()) out = *s;
      g_object_unref(link);
    }
    if (!out)
      if (auto address = documentAddress(o)) out = *address;
  } else if (name == u"AXDocument") {
    if (auto address = documentAddress(o)) out = *address;
  } else if (name == u"AXValue") {
    if (const auto& t = textOf(*n); t && !t->isEmpty()) out = *t;
  } else if (name == u"AXNumberOfCharacters") {
    if (AtspiText* t = atspi_accessible_get_text_iface(o)) {
      g_object_unref(t);
      if (const auto& text = textOf(*n)) out = qint64(text->size());
    }
  } else if (name == u"AXPosition" || name == u"AXSize") {
    if (const auto r = extents())
      out = name == u"AXPosition" ? AXValue(r->topLeft() * pointsPerPixel) : AXValue(r->size() * pointsPerPixel);
  }
  clear(error);
  return out;
}

std::optional<AXValue> LibAtspiTree::parameterized(const AXElement& element, const QString& name,
                                                   const AXValue& parameter) {
  const Node* n = nodeOf(element);
  if (!n || !n->object) return std::nullopt;
  timeoutFor(element);
  AtspiText* t = atspi_accessible_get_text_iface(n->object);
  if (!t) return std::nullopt;
  const std::optional<QString>& text = textOf(*n);
  GError* error = nullptr;
  std::optional<AXValue> out;
  const auto* range = std::get_if<AXRange>(&parameter);
  if (name == u"AXRangeForPosition") {
    if (const auto* p = std::get_if<QPointF>(&parameter); p && text) {
      const int at =
          atspi_text_get_offset_at_point(t, int(std::lround(p->x() / pointsPerPixel)),
                                         int(std::lround(p->y() / pointsPerPixel)), ATSPI_COORD_TYPE_SCREEN, &error);
      if (!error && at >= 0) {
        const qsizetype from = units(*text, at);
        out = AXRange{from, units(*text, at + 1) - from};
      }
    }
  } else if (name == u"AXStringForRange") {
    if (range && text && range->location >= 0 && range->location + range->length <= text->size())
      out = text->mid(range->location, range->length);
  } else if (name == u"AXBoundsForRange") {
    if (range && text) {
      const int from = codePoints(*text, range->location);
      const int to = codePoints(*text, range->location + range->length);
      // An empty range stands for the line at its position: its character's box.
      AtspiRect* r = to > from ? atspi_text_get_range_extents(t, from, to, ATSPI_COORD_TYPE_SCREEN, &error)
                               : atspi_text_get_character_extents(t, from, ATSPI_COORD_TYPE_SCREEN, &error);
      if (r) {
        if (!error)
          out = QRectF(r->x * pointsPerPixel, r->y * pointsPerPixel, r->width * pointsPerPixel,
                       r->height * pointsPerPixel);
        g_free(r);
      }
    }
  } else if (name == u"AXAttributedStringForRange") {
    if (range && text && range->location >= 0 && range->location < text->size()) {
      AXAttributedString attributed{text->mid(range->location, std::max<qsizetype>(range->length, 1)), {}, {}};
      if (AtspiHypertext* h = atspi_accessible_get_hypertext_iface(n->object)) {
        const int index = atspi_hypertext_get_link_index(h, codePoints(*text, range->location), &error);
        clear(error);
        if (index >= 0)
          if (AtspiHyperlink* link = atspi_hypertext_get_link(h, index, &error)) {
            clear(error);
            if (auto uri = owned(atspi_hyperlink_get_uri(link, 0, &error)); uri && !error && !uri->isEmpty())
              attributed.link = *uri;
            clear(error);
            if (!attributed.link)
              if (AtspiAccessible* target = atspi_hyperlink_get_object(link, 0, &error)) {
                if (!error)
                  attributed.linkElement = wrap(target, element.pid, element.messagingTimeout);
                else
                  g_object_unref(target);
              }
            g_object_unref(link);
          }
        g_object_unref(h);
      }
      out = attributed;
    }
  }
  clear(error);
  g_object_unref(t);
  return out;
}

bool LibAtspiTree::hasTree(qint64 pid) {
  timeoutFor(AXElement{});
  AtspiAccessible* app = applicationOf(pid, budget);
  if (!app) return false;
  GError* error = nullptr;
  const bool any = atspi_accessible_get_child_count(app, &error) > 0 && !error;
  clear(error);
  g_object_unref(app);
  return any;
}

std::optional<QString> LibAtspiTree::frontDocumentURL(qint64 pid, const FrontFrame& frontFrame,
                                                      const DocumentURL& documentURL) {
  timeoutFor(AXElement{});
  AtspiAccessible* app = applicationOf(pid, budget);
  if (!app) return std::nullopt;
  const std::vector<Held> frames = childrenOf(app, budget);
  g_object_unref(app);
  if (frames.empty()) return std::nullopt;
  std::vector<FrontTab::Frame> states;
  for (const Held& f : frames) {
    GError* error = nullptr;
    const std::optional<QString> title = owned(atspi_accessible_get_name(f.get(), &error));
    clear(error);
    states.push_back(
        {hasState(f.get(), ATSPI_STATE_ACTIVE), hasState(f.get(), ATSPI_STATE_ICONIFIED), title.value_or(QString())});
  }
  const std::optional<size_t> front = frontFrame(std::move(states));
  if (!front) return QString();
  const auto kind = [](const Held& node) {
    GError* error = nullptr;
    const AtspiRole role = atspi_accessible_get_role(node.get(), &error);
    clear(error);
    if (role != ATSPI_ROLE_DOCUMENT_WEB && role != ATSPI_ROLE_DOCUMENT_FRAME) return FrontTab::NodeKind::container;
    return hasState(node.get(), ATSPI_STATE_SHOWING) ? FrontTab::NodeKind::showingDocument
                                                     : FrontTab::NodeKind::document;
  };
  const auto children = [this](const Held& node) { return childrenOf(node.get(), budget); };
  const std::optional<Held> document = FrontTab::showingDocument(frames[*front], children, kind);
  if (!document) return QString();
  return documentURL(documentAttributes(document->get())).value_or(QString());
}

}  // namespace

std::unique_ptr<AtspiReader::Tree> makeAtspiTree(AtspiReader::Tree::Context context) {
  return std::make_unique<LibAtspiTree>(std::move(context));
}
