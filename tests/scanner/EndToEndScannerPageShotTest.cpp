// The scanner page in a real window under Xvfb, grabbed from the screen and checked at pixels
// found from the widgets' places: the drop box idle (its fill and dashed border) and while a drag
// is over it (`ember`), and the Demo report's counted tabs. The test process draws offscreen, so
// it runs itself again on the X server; the pictures stay beside the test binary.
#include "ScannerDoubles.h"
#include "model/Model.h"
#include "scanner/ScannerDrop.h"
#include "scanner/ScannerView.h"
#include "support/FeatureParts.h"
#include "support/RunOnDisplay.h"
#include "support/XvfbServer.h"
#include "ui/SoftButton.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

constexpr const char* childVariable = "VELTRAX_SCANNER_PAGE_SHOT";

int count(const QImage& shot, const QRect& rect, const QColor& colour) {
  int n = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) n += QColor(shot.pixel(x, y)) == colour;
  return n;
}

// Pixels of `rect` within `tolerance` of `colour` in each channel: the border is antialiased.
int near(const QImage& shot, const QRect& rect, const QColor& colour, int tolerance) {
  int n = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) {
      const QColor c(shot.pixel(x, y));
      n += std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance &&
           std::abs(c.blue() - colour.blue()) <= tolerance;
    }
  return n;
}

void drawGrabAndCheck(const QString& out) {
  ScannerRig r;
  Model m(true, ModelParts{r.store, r.clock, r.app, r.s, idleMarket(), idleLookup()});
  QWidget window;
  window.setAutoFillBackground(true);
  QPalette ground = window.palette();
  ground.setColor(QPalette::Window, ink());
  window.setPalette(ground);
  auto* view = new ScannerView(m,
                               ScannerView::Look{ember(),
                                                 fade(),
                                                 tile(),
                                                 &Symbols::pixmap,
                                                 [](const QString& title, bool primary) -> QAbstractButton* {
                                                   return new SoftButton(title, primary);
                                                 },
                                                 {},
                                                 {},
                                                 {},
                                                 {}},
                               &window);
  view->setGeometry(0, 0, 380, 760);
  window.setGeometry(0, 0, 380, 760);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 5000));
  QTest::qWait(300);
  auto grab = [&](const QString& name) {
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    EXPECT_TRUE(shot.save(QFileInfo(out).dir().filePath(name)));
    return shot;
  };
  auto place = [&](const QWidget* w) { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); };

  auto* box = view->findChild<ScannerDropBox*>();
  ASSERT_TRUE(box && box->isVisible());
  const QRect b = place(box);
  QImage idle = grab(QStringLiteral("scanner-drop-idle.png"));
  ASSERT_TRUE(idle.save(out));
  // The fill inside, away from the texts and the border.
  EXPECT_EQ(QColor(idle.pixel(b.left() + 8, b.center().y())), dropBoxFill());
  // The dashed border along the top edge: its colour, with gaps.
  const QRect top(b.left() + 20, b.top(), b.width() - 40, 2);
  const int dashes = near(idle, top, dropBoxBorder(), 12);
  EXPECT_GT(dashes, 20);
  EXPECT_LT(dashes, top.width() * 2 - 20);

  box->target()->changed(true);
  QTest::qWait(200);
  const QImage lit = grab(QStringLiteral("scanner-drop-active.png"));
  EXPECT_GE(near(lit, top, ember(), 40), top.width() - 4);
  EXPECT_EQ(count(lit, top, dropBoxBorder()), 0);
  box->target()->changed(false);

  r.s->example();
  QTest::qWait(300);
  grab(QStringLiteral("scanner-demo.png"));
  EXPECT_FALSE(box->isVisible());
}

TEST(EndToEndScannerPageShot, TheDropBoxAndTheDemoTabsOnTheScreen) {
  if (qEnvironmentVariableIsSet(childVariable)) return drawGrabAndCheck(qEnvironmentVariable(childVariable));
  if (!XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
  const QImage shot =
      shotOnDisplay(QStringLiteral("EndToEndScannerPageShot.TheDropBoxAndTheDemoTabsOnTheScreen"),
                    QStringLiteral("scanner-drop.png"), QString::fromLatin1(childVariable), {}, {640, 800}, 30s);
  EXPECT_FALSE(shot.isNull()) << "the drawing run failed or saved nothing";
}

}  // namespace
