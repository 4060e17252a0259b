/*
 * Checks how names and icons are found for application files, using real entries in temporary
 * folders. An icon is asked for twice, before and after the loaded signal.
 */
#include "platform/AppFiles.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(AppFiles, NamesComeFromTheEntryOrTheFileName) {
  QTemporaryDir dir;
  const QString entry = dir.filePath("org.example.Viewer.desktop");
  QFile file(entry);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[Desktop Entry]\nType=Application\nName=Image Viewer\nExec=viewer\n");
  file.close();
  EXPECT_EQ(AppFiles::displayName(entry), "Image Viewer");
  EXPECT_EQ(AppFiles::displayName("/Applications/Safari.app"), "Safari");
  // This file does not exist; without the remembered name, the file name would give "elsewhere".
  AppFiles::rememberNames({{"/known/elsewhere.desktop", "Known"}});
  EXPECT_EQ(AppFiles::displayName("/known/elsewhere.desktop"), "Known");
}

TEST(AppFiles, IconsLoadAfterTheRequestNotDuringIt) {
  QTemporaryDir dir;
  const QString png = dir.filePath("icon.png");
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(png));
  const QString entry = dir.filePath("painter.desktop");
  QFile file(entry);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // An absolute icon path keeps the test independent of installed icon themes.
  file.write("[Desktop Entry]\nType=Application\nName=Painter\nExec=painter\nIcon=" + png.toUtf8() + "\n");
  file.close();

  int loaded = 0;
  Subscription s = AppFiles::iconsLoaded().sink([&] { ++loaded; });
  EXPECT_TRUE(AppFiles::icon(entry).isNull());  // queued, not read here
  // Waiting this way keeps the event loop running.
  ASSERT_TRUE(QTest::qWaitFor([&] { return loaded > 0; }, 5000));
  EXPECT_FALSE(AppFiles::icon(entry).isNull());
  // An icon can be non-null with an unreadable file behind it, so a pixmap is drawn too.
  EXPECT_FALSE(AppFiles::icon(entry).pixmap(16, 16).isNull());
}

}  // namespace
