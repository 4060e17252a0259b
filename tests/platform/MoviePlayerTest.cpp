// The movie player's module: nothing of it, nor of Qt Multimedia, is in the process until the
// first player is made; a module that is missing or cannot be used makes no player.
#include "platform/MoviePlayer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

bool loaded(const QByteArray& library) {
  void* handle = dlopen(library.constData(), RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle;
}

bool write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

TEST(MoviePlayerModule, TheFirstPlayerLoadsTheModule) {
  const QByteArray module = VELTRAX_MEDIA_MODULE;
  EXPECT_FALSE(loaded(module)) << "the module is in the process before any player";
  EXPECT_FALSE(loaded("libQt6Multimedia.so.6")) << "the test binary links Qt Multimedia";
  const MoviePlayer::Factory make = MoviePlayer::fromModule(QFile::decodeName(module));
  EXPECT_FALSE(loaded(module));

  std::unique_ptr<MoviePlayer> player = make();
  ASSERT_TRUE(player);
  EXPECT_TRUE(loaded(module));
  EXPECT_TRUE(loaded("libQt6Multimedia.so.6"));
  // A text named as a movie fails, and the player may go inside the report.
  QTemporaryDir dir;
  ASSERT_TRUE(write(dir.filePath("text.mp4"), "This is not a movie.\n"));
  bool failed = false;
  player->failed = [&] {
    failed = true;
    player.reset();
  };
  player->loaded = [] { ADD_FAILURE() << "a text loaded as a movie"; };
  player->setSource(QUrl::fromLocalFile(dir.filePath("text.mp4")));
  EXPECT_TRUE(QTest::qWaitFor([&] { return failed; }, 20000));
  EXPECT_FALSE(player);
}

TEST(MoviePlayerModule, AModuleThatCannotBeUsedMakesNoPlayer) {
  QTemporaryDir dir;
  ASSERT_TRUE(write(dir.filePath("veltrax-media.so"), "not a library\n"));
  Dl_info qt{};
  ASSERT_TRUE(dladdr(reinterpret_cast<void*>(&qVersion), &qt));
  const struct {
    QString path;
    const char* what;
  } modules[] = {{dir.filePath("absent/veltrax-media.so"), "missing"},
                 {dir.filePath("veltrax-media.so"), "no library"},
                 {QFile::decodeName(qt.dli_fname), "no entry point"},
                 {QStringLiteral(VELTRAX_REFUSING_MEDIA_MODULE), "another version"}};
  for (const auto& m : modules) {
    const MoviePlayer::Factory make = MoviePlayer::fromModule(m.path);
    EXPECT_FALSE(make()) << m.what;
    EXPECT_FALSE(make()) << m.what << ", made again";
  }
}

}  // namespace
