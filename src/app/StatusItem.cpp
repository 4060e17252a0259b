// The tray icon and its menu.
#include "app/StatusItem.h"

#include "app/BetaGuide.h"
#include "app/Controller.h"
#include "dex/VedezeRUR.h"
#include "platform/Browsers.h"
#include "platform/DesktopModule.h"
#include "platform/Translation.h"

#include <QCursor>
#include <QDesktopServices>
#include <QIconEngine>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

// The glyph: one closed path in a 1024-unit square, drawn twice, the second time turned half a
// turn about the centre; the central 596 units fill the image.
QPainterPath glyphPath() {
  // The outline starts and ends at (281, 581), in the glyph's own units; `paint` does all the
  // scaling.
  QPainterPath path(QPointF(281, 581));
  path.cubicTo(QPointF(264, 557), QPointF(250, 521), QPointF(250, 477));
  path.cubicTo(QPointF(250, 335), QPointF(355, 238), QPointF(504, 238));
  path.lineTo(QPointF(765, 238));
  path.cubicTo(QPointF(784, 238), QPointF(792, 252), QPointF(785, 269));
  path.cubicTo(QPointF(747, 368), QPointF(671, 425), QPointF(543, 460));
  path.lineTo(QPointF(441, 488));
  path.cubicTo(QPointF(357, 511), QPointF(309, 540), QPointF(281, 581));
  path.closeSubpath();
  path.setFillRule(Qt::WindingFill);
  return path;
}

// Drawn at whatever size the tray asks for, in the tray's text colour, as a template image is.
class GlyphEngine final : public QIconEngine {
public:
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The origin moves to the middle of the target and 596 units are scaled to its width, so a
    // 22-pixel icon draws at about 0.037 pixels a unit and whatever lies outside the central
    // square falls beyond the rectangle.
    painter->translate(QRectF(rect).center());
    painter->scale(rect.width() / 596.0, rect.height() / 596.0);
    painter->setPen(Qt::NoPen);
    // Read at each paint, so a changed colour scheme shows the next time the icon is drawn.
    const QPalette palette;
    painter->setBrush(mode == QIcon::Disabled ? palette.color(QPalette::Disabled, QPalette::WindowText)
                                              : palette.color(QPalette::WindowText));
    const QPainterPath path = glyphPath();
    for (int turn = 0; turn < 2; ++turn) {
      painter->save();
      // Puts the glyph's centre (512, 512) on the origin, which the turn below pivots about. The
      // inner save and restore undo this shift alone, while the rotation stays for the second
      // pass: there (281, 581) lands on (743, 443).
      painter->translate(-512, -512);
      painter->drawPath(path);
      painter->restore();
      painter->rotate(180);
    }
    painter->restore();
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap image(size);
    // A new pixmap's content is undefined, and `paint` covers only the glyph, so the rest must be
    // cleared first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return image;
  }
  // The engine holds no state, so a fresh one is a full copy.
  QIconEngine* clone() const override { return new GlyphEngine; }
};

}  // namespace

QList<StatusMenuItem> statusMenuItems(StatusMenuState state) {
  QString find = ::tr(QStringLiteral("Find token on screen"));
  // The shortcut is shown only while its registration is held, so the menu never offers a key that
  // would not answer.
  if (state.lensKeyHeld) find += QStringLiteral("   Alt+Shift+D");
  return {
      {::tr(QStringLiteral("Video")), StatusAction::showMovie},
      {QStringLiteral("DEX"), StatusAction::dex},
      {QStringLiteral("X Scanner"), StatusAction::scanner},
      {find, StatusAction::aimAtToken},
      {state.chrome + QStringLiteral(" · DEX + YouTube"), StatusAction::toggleChrome, state.bridgeOn},
      {::tr(QStringLiteral("Switch")), StatusAction::toggle},
      {::tr(QStringLiteral("Preferences")), StatusAction::settings},
      {::tr(QStringLiteral("Help")), StatusAction::openGuide},
      {::tr(QStringLiteral("Quit Veltrax")), StatusAction::quit},
  };
}

// The icon takes over the glyph engine, and the tray icon is a child of this object, so neither
// needs deleting by hand.
StatusItem::StatusItem(std::function<void(StatusClick)> clicked)
    : icon(new QSystemTrayIcon(QIcon(new GlyphEngine), this)) {
  icon->setToolTip(QStringLiteral("Veltrax · Alt+Space"));
  // Other activations, such as a double or middle click, are ignored.
  QObject::connect(icon, &QSystemTrayIcon::activated, this, [clicked](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Trigger) clicked(StatusClick::left);
    if (reason == QSystemTrayIcon::Context) clicked(StatusClick::right);
  });
  icon->show();
}

StatusItem::~StatusItem() {
  // The menu has no parent to delete it. If it has already closed, the guarded pointer is null and
  // this does nothing.
  delete menu;
}

void StatusItem::popUp(const QList<StatusMenuItem>& items, std::function<void(StatusAction)> chosen) {
  // At most one menu exists: a second request replaces one that is still open.
  delete menu;
  menu = new QMenu;
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const StatusMenuItem& item : items) {
    QAction* action = menu->addAction(item.title);
    action->setEnabled(item.enabled);
    // Checkable must come before checked, as Qt ignores a check on an action that is not
    // checkable. An item that is off gets no check box at all.
    action->setCheckable(item.checked);
    action->setChecked(item.checked);
    // `chosen` and the action are copied into each connection, because the choice comes after
    // `popUp` has returned and `items` may be gone. With the menu as context, the connections end
    // with it.
    QObject::connect(action, &QAction::triggered, menu, [chosen, which = item.action] { chosen(which); });
  }
  menu->popup(QCursor::pos());
}

void StatusItem::setToolTip(const QString& text) {
  icon->setToolTip(text);
}
bool StatusItem::shown() const {
  // Asks for the tray itself, not whether this icon is visible in it.
  return QSystemTrayIcon::isSystemTrayAvailable();
}
QString StatusItem::toolTip() const {
  return icon->toolTip();
}

void StatusItem::showMessage(const QString& title, const QString& text) {
  // Kept even where the tray can show no messages.
  message = text;
  if (QSystemTrayIcon::supportsMessages() && icon->isVisible()) icon->showMessage(title, text);
}

void Controller::createStatusItem() {
  QPointer<Controller> weak(this);
  status = std::make_unique<StatusItem>([weak](StatusClick click) {
    if (weak) weak->clicked(click);
  });
}

void Controller::clicked(StatusClick click) {
  // Any click but the right one toggles the panel; no menu is built for it.
  if (click != StatusClick::right) return toggle();
  QPointer<Controller> weak(this);
  // The key, bridge and browser name are read at the click, so an open menu keeps the state it was
  // built with.
  const QList<StatusMenuItem> items = statusMenuItems(
      {.lensKeyHeld = globalKeys.lensKeyHeld(), .bridgeOn = VedezeRUR::connected(), .chrome = Browsers::chromeLabel()});
  // The controller may be gone by the time an item is chosen, hence the weak pointer.
  status->popUp(items, [weak](StatusAction action) {
    if (!weak) return;
    switch (action) {
      case StatusAction::showMovie:
        weak->showMovie();
        break;
      case StatusAction::dex:
        weak->dex();
        break;
      case StatusAction::scanner:
        weak->scanner();
        break;
      case StatusAction::aimAtToken:
        weak->aimAtToken();
        break;
      case StatusAction::toggleChrome:
        weak->toggleChrome();
        break;
      case StatusAction::toggle:
        weak->toggle();
        break;
      case StatusAction::settings:
        weak->settings();
        break;
      case StatusAction::openGuide:
        weak->openGuide();
        break;
      case StatusAction::quit:
        weak->quit();
        break;
    }
  });
}

void Controller::scanner() {
  show(Page::scanner);
}
void Controller::dex() {
  show(Page::dex);
}
void Controller::settings() {
  show(Page::settings);
}
void Controller::openGuide() {
  const QUrl page = BetaGuide::guide();
  bool opened = false;
  // An opener supplied in `services` replaces the desktop's, and its result alone decides whether
  // the message below appears.
  if (services.openURL) {
    opened = services.openURL(page);
  } else {
    // The opener starts whatever the desktop then finds: with no handler of the scheme, nothing.
    DesktopModule* desktop = DesktopModule::shared();
    // With a desktop module, the page is opened only if its scheme has a handler; without one that
    // check is skipped and Qt's answer counts.
    opened = (!desktop || !desktop->defaultForScheme(page.scheme()).isEmpty()) && QDesktopServices::openUrl(page);
  }
  // `status` is null until `createStatusItem` has run.
  if (!opened && status)
    status->showMessage(QStringLiteral("Veltrax"), ::tr(QStringLiteral("No browser to open the help page.")));
}
// Nothing to flush first: settings are stored as they change.
void Controller::quit() {
  services.terminate();
}

void Controller::aimAtToken() {
  // An open panel is hidden first, as the lens is to aim at what is on the screen.
  if (panelVisible()) hide();
  prepareRecognizer();
  QPointer<Controller> weak(this);
  // The aim waits for the next turn of the event loop, so the menu or key handler that called this
  // has returned before it begins.
  QTimer::singleShot(0, this, [weak] {
    if (weak) weak->lens.aim();
  });
}
