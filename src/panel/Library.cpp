/*
 * Lists the destinations of the Library page and draws a button for each. library::rows holds the
 * table, the constructor turns each entry into a LinkRow through link, and a click runs the
 * entry's action on the model. The table is shared and built once, so actions receive the model as
 * an argument rather than keep one.
 */
#include "panel/Library.h"

#include "model/Model.h"
#include "panel/Deck.h"
#include "platform/Translation.h"
#include "ui/PanelButton.h"
#include "ui/ScrollPage.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

namespace library {

const QList<Row>& rows() {
  auto openPage = [](Page page) { return [page](Model& m) { m.app.openPage(page); }; };
  // section is kept as a bare pointer, so it must be a string literal or other text that outlives
  // the table.
  auto openSwitch = [](const char* section) {
    return [section](Model& m) {
      m.app.openPage(Page::jump);
      // After the show, so that this filter wins over whatever the show left.
      m.section = QString::fromLatin1(section);
    };
  };
  static const QList<Row> table{
      {QStringLiteral("chart.xyaxis.line"), QStringLiteral("DEX"), openPage(Page::dex)},
      {QStringLiteral("at"), QStringLiteral("X Scanner"), openPage(Page::scanner)},
      {QStringLiteral("square.stack"), QStringLiteral("Workspaces"), openPage(Page::sets)},
      {QStringLiteral("clock"), QStringLiteral("Recents"), openSwitch("Recents")},
      {QStringLiteral("pin"), QStringLiteral("Pinned"), openSwitch("Pinned")},
      {QStringLiteral("square.grid.2x2"), QStringLiteral("Overview"), openPage(Page::pulse)},
      {QStringLiteral("timer"), QStringLiteral("Focus & activity"), [](Model& m) { m.page = Page::tools; }},
      {QStringLiteral("cube"), QStringLiteral("Robinhood Chain"),
       [](Model& m) {
         m.page = Page::tools;
         m.refreshBlock();
       }},
  };
  return table;
}

}  // namespace library

namespace {

class LinkRow final : public PanelButton {
public:
  LinkRow(const QString& symbol, const QString& title, QWidget* parent) : PanelButton(parent), symbol(symbol) {
    // "Focus & activity": as button text the "&" would make a shortcut, so the row draws its own.
    shown = ::tr(title);
    // The title is not set as the button's own text, so a screen reader needs the name given here.
    setAccessibleName(shown);
    setFixedHeight(40);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paintTile(p);
    const double mid = height() / 2.0;
    Symbols::draw(p, symbol, visual(QRectF(12, mid - 10, 20, 20)), 16, paper());
    const double chevron = 10;
    const double chevronX = width() - 12 - chevron;
    Symbols::draw(p, QStringLiteral("chevron.right"), visual(QRectF(chevronX, mid - chevron / 2, chevron, chevron)),
                  chevron, fade());
    p.setPen(paper());
    p.setFont(font());
    // Margin 12, icon 20 and gap 10 put the text at 42. In a row 300 wide the chevron stands at
    // 278 and the text gets 278 - 10 - 42 = 226; at a width of 74 or less it gets 0 instead of a
    // negative width.
    const double textX = 12 + 20 + 10;
    const double textWidth = std::max(0.0, chevronX - 10 - textX);
    p.drawText(visual(QRectF(textX, 0, textWidth, height())),
               int(Qt::AlignVCenter | Qt::AlignLeading) | Qt::TextSingleLine,
               fontMetrics().elidedText(shown, Qt::ElideRight, int(textWidth)));
  }

private:
  QString symbol, shown;
};

}  // namespace

QAbstractButton* Library::link(const QString& symbol, const QString& title, std::function<void()> action,
                               QWidget* parent) {
  auto* row = new LinkRow(symbol, title, parent);
  // The row is sender and context at once, so the connection and the action it holds end with the
  // row.
  QObject::connect(row, &QAbstractButton::clicked, row, std::move(action));
  return row;
}

Library::Library(Deck& deck, QWidget* parent) : PageView(parent) {
  QVBoxLayout* stack = scrollPage(this, 9);
  QLabel* heading = Deck::title(QStringLiteral("Library"));
  heading->setContentsMargins(0, 0, 0, 6);
  stack->addWidget(heading);
  for (const library::Row& row : library::rows()) {
    Model& m = deck.m;
    // The action is copied into the handler, while m refers to the deck's model itself, which must
    // outlive the button.
    auto action = row.action;
    QAbstractButton* button = link(
        row.symbol, row.title, [&m, action] { action(m); }, this);
    stack->addWidget(button);
    links << button;
  }
  // The stretch takes the spare height, so the rows stay together at the top.
  stack->addStretch(1);
}
