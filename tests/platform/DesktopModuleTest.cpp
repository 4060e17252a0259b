// The desktop module: neither it nor libatspi is in the process until the first ask, it answers
// the desktop's default applications, and a module that is missing or cannot be used gives none.
#include "platform/Browsers.h"
#include "platform/DesktopModule.h"
#include "support/ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// RTLD_NOLOAD gives a handle only if the library is already in the process, so asking does not
// load it. A handle adds a reference, which dlclose gives back.
bool loaded(const QByteArray& library) {
  void* handle = dlopen(library.constData(), RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle;
}

bool write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  // A short write counts as a failure too, so callers can assert on the result.
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray entry(const char* name, const char* types) {
  return QByteArray("[Desktop Entry]\nType=Application\nName=") + name + "\nExec=/bin/true %u\nMimeType=" + types +
         "\n";
}

TEST(DesktopModule, TheFirstAskLoadsTheModuleThatNamesTheDefaultApplications) {
  const QByteArray module = VELTRAX_DESKTOP_MODULE;
  // This and the next check hold only while nothing earlier in the process has asked for the
  // module, so they have to come before shared().
  EXPECT_FALSE(loaded(module)) << "the module is in the process before any ask";
  EXPECT_FALSE(loaded("libatspi.so.0")) << "the test binary links libatspi";

  // A desktop of its own: Chromium handles https, a player MP3 files.
  QTemporaryDir home;
  const QString apps = home.filePath("data/applications/");
  ASSERT_TRUE(write(apps + "chromium.desktop", entry("Chromium", "x-scheme-handler/https;")));
  ASSERT_TRUE(write(apps + "player.desktop", entry("Player", "audio/mpeg;")));
  ASSERT_TRUE(write(home.filePath("config/mimeapps.list"),
                    "[Default Applications]\nx-scheme-handler/https=chromium.desktop\naudio/mpeg=player.desktop\n"));
  // Set before the first ask, so that the lookups see only this test's files. XDG_DATA_DIRS names
  // a folder that is not created, which keeps the machine's own applications out of the answers.
  ScopedEnv config("XDG_CONFIG_HOME", home.filePath("config").toUtf8()),
      data("XDG_DATA_HOME", home.filePath("data").toUtf8()), dirs("XDG_DATA_DIRS", home.filePath("none").toUtf8()),
      desktop("XDG_CURRENT_DESKTOP", std::nullopt);

  DesktopModule* desktopModule = DesktopModule::shared();
  ASSERT_TRUE(desktopModule);
  EXPECT_TRUE(loaded(module));
  EXPECT_TRUE(loaded("libatspi.so.0"));
  EXPECT_EQ(desktopModule->defaultForScheme("https"), "chromium.desktop");
  // Chromium is reported under Chrome's identifier, so the two count as one browser here.
  EXPECT_EQ(Browsers::defaultBundleIdentifier(), "com.google.Chrome");
  EXPECT_EQ(desktopModule->defaultForScheme("gemini"), "");
  // A named entry, else the one for MP3 files, else none.
  EXPECT_EQ(desktopModule->entryFile("chromium.desktop", "audio/mpeg"), apps + "chromium.desktop");
  // The named entry does not exist, so the default for audio/mpeg is used, which mimeapps.list
  // sets to player.desktop.
  EXPECT_EQ(desktopModule->entryFile("gone.desktop", "audio/mpeg"), apps + "player.desktop");
  EXPECT_EQ(desktopModule->entryFile("", "audio/x-nothing"), "");
}

TEST(DesktopModule, AModuleThatCannotBeUsedGivesNone) {
  QTemporaryDir dir;
  ASSERT_TRUE(write(dir.filePath("veltrax-desktop.so"), "not a library\n"));
  Dl_info qt{};
  // Looking up the address of a Qt function gives the path of a library that certainly loads, so
  // that case can fail only for want of the entry point.
  ASSERT_TRUE(dladdr(reinterpret_cast<void*>(&qVersion), &qt));
  const struct {
    QString path;
    const char* what;
  } modules[] = {{dir.filePath("absent/veltrax-desktop.so"), "missing"},
                 {dir.filePath("veltrax-desktop.so"), "no library"},
                 {QFile::decodeName(qt.dli_fname), "no entry point"},
                 {QStringLiteral(VELTRAX_REFUSING_DESKTOP_MODULE), "another version"}};
  // Each failure comes at a different stage: finding the file, loading it, finding the entry
  // point, and accepting its version.
  for (const auto& m : modules) EXPECT_FALSE(DesktopModule::fromModule(m.path)) << m.what;
}

}  // namespace
