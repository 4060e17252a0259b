// The Switch page on demo data in the real panel window under Xvfb, grabbed from the screen and
// checked at pixels computed from the layout. The test process draws offscreen, so it runs
// itself again on the X server to draw and grab, and checks the picture that run saved.
#include "app/Panel.h"
#include "model/ModelFixture.h"
#include "panel/Deck.h"
#include "support/XvfbServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr const char* childVariable = "VELTRAX_SCREENSHOT_OUT";

// Where the layout puts things, in the panel window's coordinates.
constexpr int column = 8;         // the column reaches 8 points past the 16-point content inset
constexpr int rowsTop = 62 + 99;  // top padding, then the tabs: 42 + 16 + 30 + 11
constexpr int rowPitch = 36 + 4;  // an app row and the spacing below it

// In the run on the X server: the demo model in the panel window, the keyboard on the second row.
void drawAndGrab(const QString& out) {
  ModelFixture f;
  Model& m = f.make(true);
  m.load();
  m.usingKeys = true;
  m.cursor = 1;
  Panel panel;
  auto* deck = new Deck(m, &panel);
  panel.setContent(deck);
  panel.setGeometry(0, 0, 317, 614);
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel, 5000));
  // Icons load one per turn of the loop; a little longer covers them and the first paints.
  QTest::qWait(300);
  const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  ASSERT_FALSE(screen.isNull());
  ASSERT_TRUE(screen.save(out));
}

TEST(EndToEndSwitchScreenshot, DemoSwitchPageOnTheScreen) {
  if (qEnvironmentVariableIsSet(childVariable)) return drawAndGrab(qEnvironmentVariable(childVariable));
  if (!XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer server;
  ASSERT_TRUE(server.start());
  // Beside the test binary, for a person to look at.
  const QString out = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("switch-page.png"));
  QFile::remove(out);
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(server.name));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QString::fromLatin1(childVariable), out);
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::ForwardedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=EndToEndSwitchScreenshot.DemoSwitchPageOnTheScreen")});
  ASSERT_TRUE(child.waitForFinished(30000)) << "the drawing run did not finish";
  ASSERT_EQ(child.exitCode(), 0);
  const QImage shot(out);
  ASSERT_FALSE(shot.isNull()) << out.toStdString();

  auto rgb = [&](int x, int y) { return QColor(shot.pixel(x, y)); };
  // The outline: black along the straight left side, top to bottom of the body.
  for (int y : {60, 300, 470}) EXPECT_EQ(rgb(3, y), QColor(0, 0, 0)) << y;
  // The keyboard's row (the second) lies on `chip`; the first row does not.
  const int second = rowsTop + rowPitch;
  EXPECT_EQ(rgb(column + 150, second + 2), QColor(0x32, 0x32, 0x32));
  EXPECT_EQ(rgb(column + 150, second + 34), QColor(0x32, 0x32, 0x32));
  EXPECT_EQ(rgb(column + 150, rowsTop + 2), QColor(0, 0, 0));
  // The first row's icon: 24 points at the row's 8-point inset, not one flat colour.
  QSet<QRgb> colours;
  for (int y = rowsTop + 6; y < rowsTop + 30; ++y)
    for (int x = column + 8; x < column + 32; ++x) colours.insert(shot.pixel(x, y));
  EXPECT_GT(colours.size(), 8);
  EXPECT_FALSE(colours.contains(qRgb(0x32, 0x32, 0x32)) && colours.size() == 1);
}

}  // namespace
