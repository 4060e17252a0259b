// The Preferences page: the switches, their captions and what turning one on or off does.
#include "model/Model.h"
#include "panel/Deck.h"
#include "panel/OverviewFeeds.h"
#include "panel/PageParts.h"
#include "panel/Pages.h"
#include "panel/QuickStart.h"
#include "platform/Process.h"
#include "platform/Translation.h"
#include "ui/Controls.h"
#include "ui/ScrollPage.h"
#include "ui/SoftButton.h"

#include <QHBoxLayout>
#include <QLabel>

using pages::divider;

namespace settings {

// The card belongs to the video and film switches and gives way to DEX on hover unless a window is
// chosen. With video and DEX both on and no window chosen the result is false; choosing a window
// makes it true.
bool showsAccessHelp(const Model& m) {
  return (m.hoverVideo.get() || m.hoverFilms.get()) && (!m.hoverDEX.get() || m.app.windowChosen());
}

// Video or films on hover are enough by themselves. With DEX alone, it takes both accessibility
// access and no chosen window.
bool showsScanImages(const Model& m) {
  if (m.hoverVideo.get() || m.hoverFilms.get()) return true;
  return m.hoverDEX.get() && !m.app.windowChosen() && m.app.accessibilityTrusted();
}

bool showsAccessButton(const Model& m) {
  return m.useAX.get() && !m.windowsTrusted();
}

QString tabsNote() {
  return ::tr(
      QStringLiteral("Chromium and Chrome list their tabs with remote debugging on. Tab titles and domains stay in "
                     "memory on this computer."));
}

QString tabsHelp(const Model& m) {
  return m.tabError.get()
             ? ::tr(QStringLiteral("Start Chromium or Chrome with --remote-debugging-port to list its tabs."))
             : tabsNote();
}

QString versionLine() {
  return ::tr(QStringLiteral("Linux · 0.9"));
}

// The flag is set first and taken back if permission is refused. Permission is requested only if
// it is not already there, and not at all in test runs or when switching off.
void setScanImages(Model& m, bool on) {
  m.hoverImages = on;
  // The flag is read again after the assignment: if something reacting to the change has already
  // cleared it, no permission is requested.
  if (!on || !m.hoverImages.get() || process::testing) return;
  if (m.app.screenCapturePermitted()) return;
  if (m.app.requestScreenCapture()) return;
  m.hoverImages = false;
  m.info(::tr(QStringLiteral("Allow Screen Recording for Veltrax")));
}

// Switching on asks the player for the current track at once. Switching off also empties the
// stored track, so an old title and cover do not reappear when the switch is turned on again.
void setMusic(Model& m, bool on) {
  m.music = on;
  if (on) {
    player(m, QStringLiteral("read"));
  } else {
    // Forgetting the track's key fetches its cover again when the card comes back on.
    m.coverKey.clear();
    m.cover = std::nullopt;
    m.track = QString();
    m.artist = QString();
  }
}

// The flag has to be set before load(), so that the reload already works with the new value.
// setTabs() keeps the same order.
void setWindowTitles(Model& m, bool on) {
  m.useAX = on;
  m.load();
}

void setTabs(Model& m, bool on) {
  m.useTabs = on;
  m.load();
}

}  // namespace settings

SettingsPage::SettingsPage(Deck& d, QWidget* parent) : PageView(parent), deck(d) {
  Model& m = deck.m;
  QVBoxLayout* column = scrollPage(this, 14);
  column->setContentsMargins(14, 6, 14, 6);
  QWidget* inside = column->parentWidget();
  column->addWidget(Deck::title(QStringLiteral("Preferences"), inside));

  // The English text does double duty: it is translated for display and stored untranslated as the
  // key for toggle(). render() repeats these texts, so a changed wording has to be changed there
  // too, or the switch no longer follows the model. `owner` is separate from `into` so that a
  // group such as `scanImages` can be hidden as one.
  auto addSwitch = [&](QVBoxLayout* into, QWidget* owner, const QString& text, std::function<void(bool)> set) {
    auto* line = new QHBoxLayout();
    line->addWidget(plainLabel(::tr(text), uiFont(14), paper(), owner), 1);
    auto* toggle = new Toggle(ember(), chip(), owner);
    toggle->setAccessibleName(::tr(text));
    toggle->set = std::move(set);
    line->addWidget(toggle);
    into->addLayout(line);
    switches << Switch{toggle, text};
    return toggle;
  };
  // Unlike addSwitch, this expects text that is already translated. The label is returned for
  // callers that update it later.
  auto help = [&](QVBoxLayout* into, QWidget* owner, const QString& text, bool caption) {
    QLabel* label = plainLabel(text, uiFont(caption ? 11 : 14), fade(), owner);
    label->setWordWrap(true);
    into->addWidget(label);
    return label;
  };

  addSwitch(column, inside, QStringLiteral("X profile at right edge"), [&m](bool on) { m.followX = on; });
  help(column, inside, settings::tabsNote(), true);
  // Stays empty until render() finds the hover feature's block in the deck; creating the slot here
  // fixes its position among the switches.
  hoverSlot = new QVBoxLayout();
  hoverSlot->setContentsMargins(0, 0, 0, 0);
  column->addLayout(hoverSlot);
  addSwitch(column, inside, QStringLiteral("YouTube on hover"), [&m](bool on) { m.hoverVideo = on; });
  addSwitch(column, inside, QStringLiteral("Movie links on hover"), [&m](bool on) { m.hoverFilms = on; });
  accessSlot = new QWidget(inside);
  accessLayout = new QVBoxLayout(accessSlot);
  accessLayout->setContentsMargins(0, 0, 0, 0);
  column->addWidget(accessSlot);
  scanImages = new QWidget(inside);
  auto* scanColumn = new QVBoxLayout(scanImages);
  scanColumn->setContentsMargins(0, 0, 0, 0);
  scanColumn->setSpacing(14);
  addSwitch(scanColumn, scanImages, QStringLiteral("Scan images on hover"),
            [&m](bool on) { settings::setScanImages(m, on); });
  help(scanColumn, scanImages, ::tr(QStringLiteral("Local screen crop after a pause.")), true);
  column->addWidget(scanImages);
  addSwitch(column, inside, QStringLiteral("DEX on the left"), [&m](bool on) { m.dexLeft = on; });
  auto* shortcut = new QHBoxLayout();
  shortcut->addWidget(plainLabel(::tr(QStringLiteral("Find token on screen")), uiFont(14), paper(), inside));
  shortcut->addStretch(1);
  QFont mono = uiFont(14);
  // The style hint steers the font choice if no family with the name below is found.
  mono.setStyleHint(QFont::Monospace);
  mono.setFamily(QStringLiteral("monospace"));
  shortcut->addWidget(plainLabel(::tr(QStringLiteral("Alt+Shift+D")), mono, mint(), inside));
  column->addLayout(shortcut);
  help(column, inside, ::tr(QStringLiteral("Point to a token")), true);
  addSwitch(column, inside, QStringLiteral("Music"), [&m](bool on) { settings::setMusic(m, on); });
  addSwitch(column, inside, QStringLiteral("Open at screen edges"), [&m](bool on) { m.edges = on; });
  intro = help(column, inside, quickstart::introduction(m.hotKeyHeld.get()), false);
  column->addWidget(divider(inside));
  addSwitch(column, inside, QStringLiteral("Include window titles"),
            [&m](bool on) { settings::setWindowTitles(m, on); });
  auto* accessibility = new PlainButton(inside);
  accessibility->label(::tr(QStringLiteral("Turn on Accessibility")), uiFont(14)).tint(ember());
  accessibility->alignLeading = true;
  accessButton = accessibility;
  column->addWidget(accessButton, 0, Qt::AlignLeading);
  addSwitch(column, inside, QStringLiteral("Chromium & Chrome tabs"), [&m](bool on) { settings::setTabs(m, on); });
  tabsHelp = help(column, inside, settings::tabsHelp(m), false);
  column->addWidget(divider(inside));
  auto* bottom = new QHBoxLayout();
  version = plainLabel(settings::versionLine(), uiFont(14), fade(), inside);
  bottom->addWidget(version);
  bottom->addStretch(1);
  quit = new SoftButton(::tr(QStringLiteral("Quit Veltrax")), false, inside);
  bottom->addWidget(quit);
  column->addLayout(bottom);
  column->addSpacing(12);
  // QuickStart's render() is empty and its introduction has its own subscription, so this page
  // does not have to pass its own render() on.
  column->addWidget(new QuickStart(deck, inside));
  column->addStretch(1);

  connect(accessButton, &QAbstractButton::clicked, this, [&m] { m.app.requestAccessibility(); });
  connect(quit, &QAbstractButton::clicked, this, [&m] { m.app.quit(); });
}

// Looks up by the untranslated text, so the result does not depend on the language. An unknown key
// gives null, which render() checks for.
Toggle* SettingsPage::toggle(const QString& text) const {
  for (const Switch& s : switches)
    if (s.key == text) return s.toggle;
  return nullptr;
}

void SettingsPage::render() {
  const Model& m = deck.m;
  // The hover feature's block and card arrive from the app; place them once.
  if (deck.hoverPreferences && placedHover != deck.hoverPreferences) {
    // Remembering the placed pointer makes later calls skip this block, while a different widget
    // from the deck would be placed again.
    placedHover = deck.hoverPreferences;
    hoverSlot->addWidget(placedHover);
    // Qt keeps a child added to an already visible parent hidden until it is shown explicitly.
    placedHover->show();
  }
  if (deck.accessHelp && placedAccess != deck.accessHelp) {
    placedAccess = deck.accessHelp;
    accessLayout->addWidget(placedAccess);
    placedAccess->show();
  }
  const std::pair<const char*, bool> flags[] = {
      {"X profile at right edge", m.followX.get()}, {"YouTube on hover", m.hoverVideo.get()},
      {"Movie links on hover", m.hoverFilms.get()}, {"Scan images on hover", m.hoverImages.get()},
      {"DEX on the left", m.dexLeft.get()},         {"Music", m.music.get()},
      {"Open at screen edges", m.edges.get()},      {"Include window titles", m.useAX.get()},
      {"Chromium & Chrome tabs", m.useTabs.get()},
  };
  for (const auto& [key, on] : flags)
    if (Toggle* t = toggle(QString::fromUtf8(key))) t->display(on);
  // The rule alone is not enough: until the card has been placed, the slot stays hidden so that it
  // leaves no empty gap in the column.
  accessSlot->setVisible(settings::showsAccessHelp(m) && placedAccess);
  scanImages->setVisible(settings::showsScanImages(m));
  accessButton->setVisible(settings::showsAccessButton(m));
  tabsHelp->setText(settings::tabsHelp(m));
  // This page has its own introduction label beside the one in QuickStart; it is refreshed here on
  // each render, not by a subscription.
  intro->setText(quickstart::introduction(m.hotKeyHeld.get()));
}
