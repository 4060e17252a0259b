/*
 * Builds the welcome block of the panel and connects its controls to the model and the deck. The
 * header row and the two demonstration tiles paint themselves, while layouts place them together
 * with the introduction, the button and the links. A click on a tile runs a free function that
 * prepares its example and then switches the page; link and help clicks hand a URL to the deck.
 * After construction the introduction alone is kept current, through a subscription to the model's
 * hot key state.
 */
#include "panel/QuickStart.h"

#include "model/Model.h"
#include "panel/Deck.h"
#include "platform/Translation.h"
#include "ui/Controls.h"
#include "ui/FitLabel.h"
#include "ui/PanelButton.h"
#include "ui/ScrollPage.h"
#include "ui/SoftButton.h"
#include "ui/Symbols.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>

namespace quickstart {

// The flag is cleared before the lookup starts, so a true value left by earlier use does not carry
// into it.
void showToken(Model& m) {
  m.fromScanner = false;
  m.app.lookupDemoToken();
  m.app.openPage(Page::dex);
}

// Both variants are complete texts that are translated as a whole, so a change to the sentence
// they share has to be made in both.
QString introduction(bool hotKeyHeld) {
  return hotKeyHeld ? ::tr(QStringLiteral(
                          "Pause at the left edge for Switch or the right edge for Pulse. Use Alt+Space anywhere."))
                    : ::tr(QStringLiteral("Pause at the left edge for Switch or the right edge for Pulse."));
}

void showScanner(Model& m) {
  m.app.loadScannerExample();
  m.app.openPage(Page::scanner);
}

}  // namespace quickstart

namespace {

// The header row: the app's own icon at the leading end, drawn by the row itself so that a
// screen reader meets no unnamed picture, and the help button at the other.
class HeaderRow final : public QWidget {
public:
  // The leading 48 pixels stay empty for the icon that paintEvent() draws there. The stretch
  // pushes a widget added to `row` later to the trailing end.
  explicit HeaderRow(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(48);
    row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addSpacing(48);
    row->addStretch(1);
  }
  QHBoxLayout* row;

protected:
  // The app ships no icon: without one the panel draws its two edge bars on a dark tile.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Moves the origin to the corner of the icon's square, so the drawing below works in 0 to 48
    // on both axes. In a right-to-left layout a 300 wide row starts the square at 252.
    p.translate(isRightToLeft() ? width() - 48 : 0, (height() - 48) / 2);
    const QIcon own = QGuiApplication::windowIcon();
    if (!own.isNull()) {
      own.paint(&p, QRect(0, 0, 48, 48));
      return;
    }
    QLinearGradient fill(0, 0, 0, 48);
    fill.setColorAt(0, ownIconTop());
    fill.setColorAt(1, tile());
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0, 0, 48, 48), 11, 11);
    p.setBrush(paper());
    // The bars sit symmetrically in the tile: 10 margin, 11 bar, 6 gap, 11 bar and 10 margin make
    // 48.
    p.drawRoundedRect(QRectF(10, 10, 11, 28), 3.5, 3.5);
    p.setBrush(ember());
    p.drawRoundedRect(QRectF(27, 10, 11, 28), 3.5, 3.5);
  }
};

class ShortcutTile final : public PanelButton {
public:
  // The title becomes the button's text and the detail its accessible description, so a screen
  // reader gets both although the tile paints them itself.
  ShortcutTile(const QString& symbol, const QString& title, const QString& detail, const QColor& tint, QWidget* parent)
      : PanelButton(parent), symbol(symbol), detail(detail), tint(tint) {
    setText(title);
    setAccessibleDescription(detail);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // These terms mirror the vertical steps of paintEvent(), so a change there needs the same
    // change here. The fixed parts make 49; with font heights of 18.4 and 14.3 the sum is 81.7,
    // and the added 0.5 makes the cut to int round to 82.
    setFixedHeight(int(11 + 17 + 5 + QFontMetricsF(uiFont(14, QFont::DemiBold)).height() + 5 +
                       QFontMetricsF(uiFont(11)).height() + 11 + 0.5));
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paintTile(p);
    const double inner = width() - 22;
    double y = 11;
    Symbols::draw(p, symbol, visual(QRectF(11, y, 17, 17)), 17, tint);
    // The offset of 3.5 centres the 10 high chevron on the 17 high symbol.
    Symbols::draw(p, QStringLiteral("chevron.right"), visual(QRectF(width() - 11 - 10, y + 3.5, 10, 10)), 10, fade());
    y += 17 + 5;
    const QFont titleFont = uiFont(14, QFont::DemiBold);
    const double titleHeight = QFontMetricsF(titleFont).height();
    p.setFont(titleFont);
    p.setPen(paper());
    p.drawText(visual(QRectF(11, y, inner, titleHeight)), int(Qt::AlignLeading | Qt::AlignVCenter) | Qt::TextSingleLine,
               QFontMetricsF(titleFont).elidedText(text(), Qt::ElideRight, inner));
    y += titleHeight + 5;
    // The detail keeps to one line: it shrinks down to 80 % before it is cut.
    p.setPen(fade());
    drawFitted(p, visual(QRectF(11, y, inner, QFontMetricsF(uiFont(11)).height())), detail, uiFont(11), 0.8,
               int(Qt::AlignLeading | Qt::AlignVCenter) | Qt::TextSingleLine);
  }

private:
  QString symbol, detail;
  QColor tint;
};

}  // namespace

// Returns the base type because the tile's class is local to this file; other code can create a
// tile without knowing it. The parent owns the result.
QAbstractButton* QuickStart::shortcut(const QString& symbol, const QString& title, const QString& detail,
                                      const QColor& tint, QWidget* parent) {
  return new ShortcutTile(symbol, title, detail, tint, parent);
}

QuickStart::QuickStart(Deck& deck, QWidget* parent) : PageView(parent) {
  QVBoxLayout* column = scrollPage(this, 12);
  column->setContentsMargins(8, 5, 8, 5);
  // The handlers below capture this reference, which binds them to the model itself and not to a
  // local variable, so the model has to outlive the page's connections.
  Model& m = deck.m;

  auto* headerRow = new HeaderRow(this);
  auto* question = new PlainButton(headerRow);
  question->symbol(QStringLiteral("questionmark.circle"), 22).tint(ember());
  question->setAccessibleName(::tr(QStringLiteral("Help")));
  help = question;
  headerRow->row->addWidget(question);
  column->addWidget(headerRow);

  intro = new QLabel(this);
  // Left to itself, a QLabel guesses whether its text is rich text; this keeps the introduction
  // literal.
  intro->setTextFormat(Qt::PlainText);
  intro->setWordWrap(true);
  intro->setFont(uiFont(13));
  column->addWidget(intro);

  auto* tiles = new QHBoxLayout();
  tiles->setSpacing(8);
  tokenTile = shortcut(QStringLiteral("chart.xyaxis.line"), QStringLiteral("DEX · $AI"),
                       ::tr(QStringLiteral("Robinhood Chain")), mint(), this);
  scannerTile = shortcut(QStringLiteral("person.text.rectangle"), QStringLiteral("X Scanner"),
                         ::tr(QStringLiteral("Demo")) + QStringLiteral(" · KOL"), scannerShortcut(), this);
  tiles->addWidget(tokenTile);
  tiles->addWidget(scannerTile);
  column->addLayout(tiles);

  open = new SoftButton(::tr(QStringLiteral("Open Veltrax")), true, this);
  open->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  column->addWidget(open);

  auto* linkRow = new QHBoxLayout();
  linkRow->setSpacing(14);
  linkRow->addStretch(1);
  // Each label is paired with a pointer to a member of the guide, not with a URL. The URL is read
  // from `deck.guide` at the click, so a guide filled in later is still followed.
  const std::pair<const char*, QUrl Deck::Guide::*> pages[] = {
      {"Help", &Deck::Guide::help}, {"Privacy", &Deck::Guide::privacy}, {"Terms", &Deck::Guide::terms}};
  for (const auto& [name, page] : pages) {
    auto* link = new PlainButton(this);
    link->label(::tr(QString::fromLatin1(name)), uiFont(12, QFont::Medium)).tint(ember());
    connect(link, &QAbstractButton::clicked, this, [&deck, page] { deck.openLink(deck.guide.*page); });
    linkRow->addWidget(link);
    links << link;
  }
  linkRow->addStretch(1);
  column->addLayout(linkRow);
  column->addStretch(1);

  connect(question, &QAbstractButton::clicked, this, [&deck] { deck.openLink(deck.guide.help); });
  connect(tokenTile, &QAbstractButton::clicked, this, [&m] { quickstart::showToken(m); });
  connect(scannerTile, &QAbstractButton::clicked, this, [&m] { quickstart::showScanner(m); });
  connect(open, &QAbstractButton::clicked, this, [&m] { m.app.openPage(Page::jump); });
  // This callback is the one place in the class that gives `intro` its text. The subscription is
  // kept in a member because the callback uses `this`.
  keyWatch = m.hotKeyHeld.sink([this](const bool& held) { intro->setText(quickstart::introduction(held)); });
}
