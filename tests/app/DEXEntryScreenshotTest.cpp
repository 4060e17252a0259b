// The DEX entry card in the real panel window under Xvfb, grabbed from the screen and checked at
// pixels found from the widgets' places: the title row's chain badge, the field's ground, the main
// button and the X Scanner shortcut. The test process draws offscreen, so it runs itself again on
// the X server, where the checks are made; the picture stays beside the test binary.
#include "app/Panel.h"
#include "dex/ChartFormats.h"
#include "dex/DEXArtworkCache.h"
#include "dex/DEXEntry.h"
#include "dex/DEXLookup.h"
#include "dex/DEXView.h"
#include "model/ModelFixture.h"
#include "panel/Deck.h"
#include "support/RunOnDisplay.h"
#include "support/XvfbServer.h"
#include "ui/Theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

constexpr const char* childVariable = "VELTRAX_DEX_ENTRY_SHOT";

QPushButton* buttonTitled(QWidget& root, const QString& title) {
  for (QPushButton* b : root.findChildren<QPushButton*>())
    if (b->text() == title) return b;
  return nullptr;
}

// How many pixels of `rect` in `shot` are exactly `colour`.
int count(const QImage& shot, const QRect& rect, const QColor& colour) {
  int n = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) n += QColor(shot.pixel(x, y)) == colour;
  return n;
}

void drawGrabAndCheck(const QString& out) {
  ModelFixture f;
  Model& m = f.make(true);
  m.page = Page::dex;
  OfflineHttpClient offline;
  DEXArtworkCache cache(offline, f.clock);
  Panel panel;
  auto* deck = new Deck(m, &panel);
  deck->setPageView(Page::dex, new DEXView(
                                   m, [deck](const QUrl& url) { deck->openLink(url); }, cache));
  panel.setContent(deck);
  panel.setGeometry(0, 0, 420, 632);
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel, 5000));
  QTest::qWait(300);
  const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  ASSERT_FALSE(shot.isNull());
  ASSERT_TRUE(shot.save(out));
  auto* card = panel.findChild<DEXEntry*>();
  ASSERT_TRUE(card && card->isVisible());
  // Places on the screen: the panel window sits at the origin.
  auto place = [&](const QWidget* w) { return QRect(w->mapTo(&panel, QPoint(0, 0)), w->size()); };
  auto at = [&](QPoint p) { return QColor(shot.pixel(p)); };

  // The badge's dot, 6 points wide, mint at its middle, left of "Robinhood Chain".
  QLabel* chain = nullptr;
  for (QLabel* l : card->findChildren<QLabel*>())
    if (l->text() == QStringLiteral("Robinhood Chain")) chain = l;
  ASSERT_TRUE(chain);
  const QRect chainBox = place(chain);
  const QRect dotBox(chainBox.left() - 5 - 6, chainBox.center().y() - 3, 6, 6);
  EXPECT_GE(count(shot, dotBox.adjusted(1, 1, -1, -1), mint()), 4);
  EXPECT_EQ(count(shot, chainBox, mint()), 0);

  // The field lies on `tile` inside its outline, right of the text and left of the magnifier.
  auto* field = card->findChild<QLineEdit*>();
  ASSERT_TRUE(field);
  const QRect fieldBox = place(field);
  const QRect row = place(field->parentWidget());
  EXPECT_EQ(row.height(), 46);
  EXPECT_EQ(at({fieldBox.right() - 4, row.center().y()}), tile());
  EXPECT_EQ(at({row.left() + 6, row.center().y()}), tile());
  // The panel's black just outside the row, and the row's rounded corner leaves it too.
  EXPECT_EQ(at({row.center().x(), row.top() - 3}), ink());
  EXPECT_EQ(at(row.topLeft()), ink());
  // The magnifier between the row's padding and the text, drawn in `fade`'s shades.
  int marks = 0;
  for (int x = row.left() + 13; x < fieldBox.left(); ++x)
    for (int y = row.top() + 12; y < row.bottom() - 12; ++y) marks += at({x, y}) != tile();
  EXPECT_GT(marks, 10);

  // The main button: mint with its symbol and title in black.
  QPushButton* main = buttonTitled(*card, QStringLiteral("Paste and open"));
  ASSERT_TRUE(main);
  const QRect mainBox = place(main);
  EXPECT_EQ(at({mainBox.left() + 30, mainBox.center().y()}), mint());
  EXPECT_GT(count(shot, mainBox.adjusted(30, 8, -30, -8), ink()), 20);

  // "X Scanner" in the accent, with no white in it.
  QPushButton* scanner = buttonTitled(*card, QStringLiteral("X Scanner"));
  ASSERT_TRUE(scanner);
  const QRect scannerBox = place(scanner);
  EXPECT_GT(count(shot, scannerBox, ember()), 5);
  EXPECT_EQ(count(shot, scannerBox, paper()), 0);

  // The example chips on `tile`, their tickers in mint.
  QPushButton* chip = buttonTitled(*card, QStringLiteral("$PONS"));
  ASSERT_TRUE(chip);
  const QRect chipBox = place(chip);
  EXPECT_EQ(at({chipBox.left() + 4, chipBox.center().y()}), tile());
  EXPECT_GT(count(shot, chipBox, mint()), 5);

  // Editing a profile: the outline turns to the accent, the clear button shows its symbol.
  m.dex->query = QStringLiteral("@alice");
  panel.activateWindow();
  field->setFocus();
  QTest::qWait(300);
  const QImage editing = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  ASSERT_TRUE(editing.save(QFileInfo(out).dir().filePath(QStringLiteral("dex-entry-editing.png"))));
  ASSERT_TRUE(field->hasFocus());
  const QColor edge(editing.pixel(row.center().x(), row.top()));
  EXPECT_NEAR(edge.red(), 80, 3);
  EXPECT_NEAR(edge.green(), 148, 3);
  EXPECT_NEAR(edge.blue(), 210, 3);
  QPushButton* clear = nullptr;
  for (QPushButton* b : card->findChildren<QPushButton*>())
    if (b->accessibleName() == QStringLiteral("Clear")) clear = b;
  ASSERT_TRUE(clear && clear->isVisible());
  const QRect clearBox = place(clear);
  int symbol = 0;
  for (int y = clearBox.top(); y <= clearBox.bottom(); ++y)
    for (int x = clearBox.left(); x <= clearBox.right(); ++x) symbol += QColor(editing.pixel(x, y)) == fade();
  EXPECT_GT(symbol, 10);
}

TEST(EndToEndDEXEntryScreenshot, TheEntryCardOnTheScreen) {
  if (qEnvironmentVariableIsSet(childVariable)) return drawGrabAndCheck(qEnvironmentVariable(childVariable));
  if (!XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
  const QImage shot =
      shotOnDisplay(QStringLiteral("EndToEndDEXEntryScreenshot.TheEntryCardOnTheScreen"),
                    QStringLiteral("dex-entry.png"), QString::fromLatin1(childVariable), {}, {640, 700}, 30s);
  EXPECT_FALSE(shot.isNull()) << "the drawing run failed or saved nothing";
}

}  // namespace
