/*
 * Replaces a settings file through SafeFile and checks both the resulting bytes and the order of
 * the syncs. The fixture swaps SafeFile's sync call for watchSync, which syncs nothing but records
 * the inode behind each descriptor and whether it is a folder, and can fail for files on demand.
 * The tests then match the recorded inodes against paths. The full-disk test works without the
 * fixture and runs into real size limits.
 */
#include "platform/SafeFile.h"
#include "support/QtPrinters.h"
#include "support/TinyDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include <sys/stat.h>

namespace {

struct Synced {
  bool folder;
  ino_t inode;
};
// Kept at file level because watchSync is handed nothing but a descriptor. SetUp resets this and
// failFiles, so no fixture test sees the syncs of another.
std::vector<Synced> synced;
bool failFiles = false;

int watchSync(int fd) {
  struct stat s {};
  ::fstat(fd, &s);
  synced.push_back({S_ISDIR(s.st_mode), s.st_ino});
  // Folder syncs still succeed. errno is set because the message SafeFile returns is expected to
  // name EIO.
  if (failFiles && !S_ISDIR(s.st_mode)) {
    errno = EIO;
    return -1;
  }
  return 0;
}

class SafeFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    synced.clear();
    failFiles = false;
    real = SafeFile::setSyncCall(&watchSync);
  }
  // Puts back the call that setSyncCall returned in SetUp; otherwise later tests in this binary
  // would go on using watchSync.
  void TearDown() override { SafeFile::setSyncCall(real); }

  // Follows links, and gives 0 for a path that stat cannot reach.
  static ino_t inode(const QString& at) {
    struct stat s {};
    return ::stat(QFile::encodeName(at).constData(), &s) == 0 ? s.st_ino : 0;
  }
  QByteArray bytes() const {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir dir;
  const QString path = dir.filePath("settings.json");
  SafeFile::SyncCall real = nullptr;
};

TEST_F(SafeFileTest, TheNewBytesAreSyncedBeforeTheRenameAndTheFolderAfterIt) {
  ASSERT_EQ(SafeFile::replace(path, "old"), std::nullopt);
  // Forgets the syncs of the first write, so that front and back below belong to the second.
  synced.clear();
  ASSERT_EQ(SafeFile::replace(path, "new"), std::nullopt);
  EXPECT_EQ(bytes(), "new");
  // The renamed file keeps the inode its bytes were synced under.
  ASSERT_GE(synced.size(), 2u);
  EXPECT_FALSE(synced.front().folder);
  EXPECT_EQ(synced.front().inode, inode(path));
  EXPECT_TRUE(synced.back().folder);
  EXPECT_EQ(synced.back().inode, inode(dir.path()));
}

TEST_F(SafeFileTest, AFailedSyncKeepsTheOldFileAndSaysWhy) {
  ASSERT_EQ(SafeFile::replace(path, "old"), std::nullopt);
  failFiles = true;
  EXPECT_EQ(SafeFile::replace(path, "new"), QString::fromLocal8Bit(std::strerror(EIO)));
  EXPECT_EQ(bytes(), "old");
  // Hidden entries are listed too, so a temporary file left behind would show up beside
  // settings.json.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"settings.json"});
}

TEST_F(SafeFileTest, AFileReachedThroughALinkIsReplacedInItsOwnFolder) {
  // Dotfile managers link the settings file from elsewhere; the link stays a link.
  const QString real = dir.filePath("store/settings.json");
  ASSERT_TRUE(QDir().mkpath(dir.filePath("store")));
  ASSERT_EQ(SafeFile::replace(real, "old"), std::nullopt);
  ASSERT_TRUE(QFile::link(real, path));
  synced.clear();
  ASSERT_EQ(SafeFile::replace(path, "new"), std::nullopt);
  EXPECT_TRUE(QFileInfo(path).isSymLink());
  EXPECT_EQ(bytes(), "new");
  ASSERT_FALSE(synced.empty());
  EXPECT_TRUE(synced.back().folder);
  // The last folder synced must be store, where the file itself lives, not the one that holds the
  // link.
  EXPECT_EQ(synced.back().inode, inode(dir.filePath("store")));
}

// A save the disk cuts short names the disk's own reason, not Qt's "Unknown error".
void expectRefused(const QString& folder, int error) {
  // 12 KiB exceeds both bounds used below: the 4096-byte file size limit and the 4096 bytes left
  // free on the disk.
  EXPECT_EQ(SafeFile::replace(folder + "/settings.json", QByteArray(12 * 1024, 'x')),
            QString::fromLocal8Bit(std::strerror(error)));
  EXPECT_FALSE(QFileInfo::exists(folder + "/settings.json"));
  EXPECT_TRUE(QDir(folder).entryList({"settings.json*"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST(SafeFileFullDisk, ASaveThatDoesNotFitSaysWhy) {
  {
    SCOPED_TRACE("a file size limit");
    QTemporaryDir dir;
    FileSizeLimit limit(4096);
    expectRefused(dir.path(), EFBIG);
  }
  SCOPED_TRACE("a full disk");
  TinyDisk disk(16 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << disk.reason().toStdString();
  ASSERT_TRUE(disk.leaveFree(4096));
  expectRefused(disk.path(), ENOSPC);
}

}  // namespace
