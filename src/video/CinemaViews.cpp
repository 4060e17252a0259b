/*
 * Builds the widgets around a session's page once and then keeps them in step with it. The session
 * and its transport announce changes, follow() gathers them into one refresh() on the next turn of
 * the loop, and refresh() applies what CinemaLook decides. CinemaTools and CinemaContent share
 * ownership of the session, while the buttons and the viewport hold plain references into it and
 * live as their children. The page's view is only borrowed: adopt() takes it in, and release()
 * must hand it back before the widgets are destroyed.
 */
#include "video/CinemaViews.h"

#include "platform/Translation.h"
#include "platform/WebView.h"
#include "ui/Controls.h"
#include "ui/SoftButton.h"
#include "ui/Spinner.h"
#include "ui/Theme.h"
#include "video/CinemaLook.h"
#include "video/CinemaSession.h"
#include "video/MovieWeb.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

PlainButton* glyphButton(const QString& symbol, QSize frame, QWidget* parent) {
  auto* b = new PlainButton(parent);
  b->symbol(symbol, 14).tint(paper());
  b->setFixedSize(frame);
  return b;
}

// The buttons show a glyph and no text, so the same words serve screen readers and the tooltip.
void label(QWidget* w, const QString& text) {
  w->setAccessibleName(text);
  setPlainToolTip(w, text);
}

// Runs `apply` once on the next turn of the loop after `object` announced a change: the state
// objects announce before they store.
void follow(ObservableObject* object, QWidget* view, bool& pending, std::function<void()> apply) {
  // `pending` is held by reference, so it must live as long as `view`. Both the connection and the
  // timer have `view` as their context and end with it.
  QObject::connect(object, &ObservableObject::objectWillChange, view, [view, &pending, apply] {
    if (pending) return;
    pending = true;
    QTimer::singleShot(0, view, [&pending, apply] {
      // Cleared before the call, so that a change announced while `apply` runs schedules another
      // round instead of being lost.
      pending = false;
      apply();
    });
  });
}

}  // namespace

// Does not follow the transport by itself: the owner has to call refresh() after a change, as
// CinemaTools does.
CinemaButtons::CinemaButtons(CinemaTransport& t, QWidget* parent) : QWidget(parent), transport(t) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(1);
  back = glyphButton(QStringLiteral("gobackward.10"), QSize(27, 30), this);
  play = glyphButton(QStringLiteral("play.fill"), QSize(27, 30), this);
  ahead = glyphButton(QStringLiteral("goforward.10"), QSize(27, 30), this);
  label(back, QStringLiteral("\u221210 s"));
  label(ahead, QStringLiteral("+10 s"));
  for (auto* b : {back, play, ahead}) row->addWidget(b);
  connect(back, &QAbstractButton::clicked, this, [this] { transport.command(CinemaTransport::Action::rewind); });
  connect(play, &QAbstractButton::clicked, this, [this] { transport.command(CinemaTransport::Action::toggle); });
  connect(ahead, &QAbstractButton::clicked, this, [this] { transport.command(CinemaTransport::Action::forward); });
  refresh();
}

void CinemaButtons::refresh() {
  // Title, host, pop-up and busy are left blank because only the transport part of the answer is
  // used here.
  const CinemaLook::Tools t = CinemaLook::tools({}, {}, false, false, transport.state.get(), transport.focused.get());
  setVisible(t.transport);
  play->symbol(t.playSymbol, 14);
  label(play, t.playLabel);
  play->update();
}

CinemaTools::CinemaTools(std::shared_ptr<CinemaSession> s, std::function<void()> back, QWidget* parent)
    : QWidget(parent), held(std::move(s)), fallback(std::move(back)) {
  // Keeps Back on the left and the transport buttons in time order even where the interface runs
  // from right to left.
  setLayoutDirection(Qt::LeftToRight);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  backButton = glyphButton(QStringLiteral("chevron.left"), QSize(26, 30), this);
  titles = new QWidget(this);
  auto* column = new QVBoxLayout(titles);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(1);
  title = plainLabel(held->service.title(), uiFont(15, QFont::DemiBold), paper(), titles);
  host = plainLabel(QString(), uiFont(10), fade(), titles);
  column->addWidget(title);
  column->addWidget(host);
  spinner = new Spinner(16, this);
  reload = glyphButton(QStringLiteral("arrow.clockwise"), QSize(26, 30), this);
  label(reload, ::tr(QStringLiteral("Refresh")));
  buttons = new CinemaButtons(held->transport, this);
  toggle = glyphButton(QStringLiteral("rectangle.on.rectangle"), QSize(25, 30), this);
  row->addWidget(backButton);
  row->addWidget(titles, 1);
  row->addWidget(spinner);
  row->addWidget(reload);
  row->addWidget(buttons);
  row->addWidget(toggle);
  row->addStretch(0);
  connect(backButton, &QAbstractButton::clicked, this, [this] { held->back(fallback); });
  connect(reload, &QAbstractButton::clicked, this, [this] { held->refresh(); });
  // Only the flag flips here, which moves the widgets; the page's own staging follows with the
  // next script call, which carries the flag.
  connect(toggle, &QAbstractButton::clicked, this,
          [this] { held->transport.focused = !held->transport.focused.get(); });
  follow(held.get(), this, pending, [this] { refresh(); });
  // Shares `pending` with the line above, so a turn in which both objects change still costs one
  // refresh.
  follow(&held->transport, this, pending, [this] { refresh(); });
  // follow() reacts to changes only, so the first contents have to be filled in by hand.
  refresh();
}

void CinemaTools::refresh() {
  const CinemaSession& s = *held;
  const CinemaLook::Tools t = CinemaLook::tools(s.service.title(), s.host.get(), s.child.get() != nullptr, s.busy.get(),
                                                s.transport.state.get(), s.transport.focused.get());
  backButton->symbol(t.backSymbol, 14);
  label(backButton, t.backLabel);
  backButton->update();
  titles->setVisible(!t.transport);
  host->setText(t.host);
  // A long host shrinks before it is cut.
  QFont font = uiFont(10);
  const int room = std::max(40, titles->width());
  // Pixel sizes are whole, so the steps come out as 10, 9 and 8. If even 8 is too wide, the font
  // stays at that size.
  for (double size = 10; size >= 8.2; size -= 0.3) {
    font.setPixelSize(int(size));
    if (QFontMetrics(font).horizontalAdvance(t.host) <= room) break;
  }
  host->setFont(font);
  // Outside the transport view the spinner and Refresh take turns in one place; with the transport
  // buttons showing, both are hidden.
  spinner->setVisible(!t.transport && t.spinner);
  reload->setVisible(!t.transport && !t.spinner);
  buttons->refresh();
  toggle->setVisible(t.transport);
  toggle->symbol(t.toggleSymbol, 14);
  setPlainToolTip(toggle, t.toggleHelp);
  toggle->update();
}

CinemaViewport::CinemaViewport(CinemaSession& s, QWidget* parent) : QWidget(parent), session(s) {
  setLayoutDirection(Qt::LeftToRight);
  frame = new QWidget(this);
  adopt();
}

// Called at each refresh, so it must cost nothing once the page is in. As `adopted` is never
// reset, a refresh that comes after release() does not pull the view back.
void CinemaViewport::adopt() {
  WebView* page = session.page();
  if (!page || page == adopted) return;
  adopted = page;
  if (QWidget* view = page->widget()) {
    // Qt hides a widget when its parent changes, hence the show() after it.
    view->setParent(frame);
    view->show();
  }
}

void CinemaViewport::place() {
  const CinemaLook::Viewport v =
      CinemaLook::viewport(QSizeF(size()), session.transport.state.get(), session.transport.focused.get());
  frame->setGeometry(v.frame.toRect());
  WebView* page = session.page();
  QWidget* view = page ? page->widget() : nullptr;
  // A view with another parent was released or taken in elsewhere, and zooming or moving it from
  // here would disturb its new place.
  if (!view || view->parent() != frame) return;
  // The two zooms multiply: a page zoom of 0.8 and a viewport zoom of 1.5 set 1.2.
  page->setZoom(session.pageZoom() * v.zoom);
  // The position is relative to `frame`, and Qt clips a child to its parent, so what lies outside
  // the video's box is cut off.
  view->setGeometry(QRect(QPoint(qRound(v.shift.x()), qRound(v.shift.y())), v.page.toSize()));
}

CinemaContent::CinemaContent(std::shared_ptr<CinemaSession> s, QWidget* parent) : QWidget(parent), held(std::move(s)) {
  setLayoutDirection(Qt::LeftToRight);
  setAutoFillBackground(true);
  QPalette black = palette();
  black.setColor(QPalette::Window, playerGround());
  setPalette(black);
  viewport = new CinemaViewport(*held, this);
  popupLayer = new QWidget(this);
  // A plain child widget paints no background by default, and the page below would show through.
  popupLayer->setAutoFillBackground(true);
  popupLayer->setPalette(black);
  popup = new MovieWeb(popupLayer);
  auto* popupBox = new QVBoxLayout(popupLayer);
  popupBox->setContentsMargins(0, 0, 0, 0);
  popupBox->addWidget(popup);
  failure = new QWidget(this);
  failure->setAutoFillBackground(true);
  failure->setPalette(black);
  auto* failureBox = new QVBoxLayout(failure);
  failureBox->setSpacing(15);
  failureBox->addStretch(1);
  failureBox->addWidget(plainLabel(::tr(QStringLiteral("Unavailable")), uiFont(13), fade(), failure), 0,
                        Qt::AlignHCenter);
  auto* retry = new SoftButton(::tr(QStringLiteral("Retry")), true, failure);
  failureBox->addWidget(retry, 0, Qt::AlignHCenter);
  failureBox->addStretch(1);
  connect(retry, &QAbstractButton::clicked, this, [this] { held->refresh(); });
  follow(held.get(), this, pending, [this] { refresh(); });
  follow(&held->transport, this, pending, [this] { refresh(); });
  refresh();
}

CinemaContent::~CinemaContent() {
  // Has to happen in this body: the base destructor deletes all child widgets, and the page's
  // view, which the session owns, would go with them.
  release();
}

void CinemaContent::release() {
  popup->setView(nullptr);
  // The parent is checked because another content widget of the same session may already have
  // taken the view, and must keep it.
  if (WebView* page = held->page())
    if (QWidget* view = page->widget(); view && view->parent() == viewport->clip()) {
      // Without a parent a widget counts as a window of its own, so it leaves hidden.
      view->hide();
      view->setParent(nullptr);
    }
}

// The three layers overlap and each fills the area, so no layout manages them. A new size also
// reaches the viewport's resizeEvent(), which places the page again.
void CinemaContent::resizeEvent(QResizeEvent*) {
  for (QWidget* layer : {static_cast<QWidget*>(viewport), popupLayer, failure}) layer->setGeometry(rect());
}

void CinemaContent::refresh() {
  WebView* child = held->child.get();
  popup->setView(child ? child->widget() : nullptr);
  popupLayer->setVisible(child != nullptr);
  failure->setVisible(held->failed.get());
  // Raised so that the failure panel, when visible, covers the pop-up layer as well as the page.
  failure->raise();
  // Adopting comes first, since place() leaves alone a view that is not yet inside the frame. This
  // is also how a page made on Retry gets in.
  viewport->adopt();
  viewport->place();
}
