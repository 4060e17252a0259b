/*
 * Checks the bridge between a browser extension and the running app, from the manifest files that
 * announce it to the built executable answering over its standard streams. Small builders make
 * JSON messages and length-prefixed frames; the fixture then feeds them to the relay through a
 * pipe and records what the listener hands on. Control runs in a circle: the relay works on a
 * worker thread or in a child process while the listener answers from the test thread's event
 * loop, so waits that need an answer must keep serving events. Listener and relay meet only if
 * both see the same runtime folder and derive the same port name from the executable's path.
 */
#include "dex/VedezeRUR.h"
#include "support/QtPrinters.h"
#include "support/ScopedEnv.h"
#include "support/TinyDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <future>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// The header is four bytes in the machine's own byte order, followed by the payload. `announced`
// replaces the true length, so a case can claim more or fewer bytes than follow: frame("rest", 0)
// is four zero bytes and then "rest".
QByteArray frame(const QByteArray& payload, std::optional<quint32> announced = std::nullopt) {
  const quint32 length = announced.value_or(quint32(payload.size()));
  return QByteArray(reinterpret_cast<const char*>(&length), 4) + payload;
}

// The value goes in unescaped, so a case that needs a backslash or a second key is written out as
// a literal instead.
QByteArray assetMessage(const QString& value) {
  return "{\"asset\":\"" + value.toUtf8() + "\"}";
}
// `start` is text and not a number, which lets cases carry forms such as "090" or "+90" that an
// integer could not keep.
QByteArray clipMessage(const char* id, const char* start) {
  return QByteArray("{\"youtube\":\"") + id + "\",\"start\":\"" + start + "\"}";
}
// Pads a message with white space inside the object up to `size` bytes.
QByteArray padded(QByteArray message, qsizetype size) {
  // Index 1 is just after the opening brace, where JSON allows white space, so the meaning stays
  // and only the size grows. The message `{"asset":"$WETH"}` has 17 bytes, so padding to 96
  // inserts 79 spaces. `size` must not be below the message's own size.
  return message.insert(1, QByteArray(size - message.size(), ' '));
}

// Mixed case on purpose: a relay or parser that changed the case of the 40 digits would fail the
// comparisons below.
const QString address = QStringLiteral("0xAbCdEf0123456789aBcDeF0123456789ABCDEFab");

// Takes its argument by value because QString::replace edits in place; the caller's string stays
// as it was.
QString escapedSlashes(QString s) {
  return s.replace(u'/', QStringLiteral("\\/"));
}

// The literal port name pins the derivation for one path, so any change to it shows here. The host
// process and the app each compute the name on their own and would stop meeting if they differed.
TEST(VedezeRUR, NamesThePortAfterTheUserAndTheExecutablesPath) {
  EXPECT_EQ(VedezeRUR::name, QStringLiteral("app.veltrax.dex"));
  EXPECT_TRUE(
      QRegularExpression(QStringLiteral("\\Achrome-extension://[a-p]{32}/\\z")).match(VedezeRUR::origin).hasMatch())
      << VedezeRUR::origin;
  // The user id is part of the name, so it is read at run time rather than written into the
  // expected string.
  const QString uid = QString::number(::getuid());
  EXPECT_EQ(VedezeRUR::portName(QStringLiteral("/opt/veltrax/bin/veltrax")),
            QStringLiteral("app.veltrax.dex.") + uid + QStringLiteral(".c72a84d33fed1b89"));
  // One more character in the path must give another port, which keeps two installed copies apart.
  EXPECT_NE(VedezeRUR::portName(QStringLiteral("/opt/veltrax/bin/veltrax2")),
            VedezeRUR::portName(QStringLiteral("/opt/veltrax/bin/veltrax")));

  const QString path = VedezeRUR::path();
  EXPECT_TRUE(QFileInfo(path).isAbsolute());
  // A canonical path has no symbolic links or dot segments left, so starting the program through a
  // link does not lead to a second port name.
  EXPECT_EQ(QFileInfo(path).canonicalFilePath(), path);
  EXPECT_TRUE(QFileInfo(path).isExecutable());
  EXPECT_EQ(VedezeRUR::portName(), VedezeRUR::portName(path));
}

// Compares exact bytes, key order and `\/` escapes included, because `connected` accepts a file
// only when it matches the manifest byte for byte. A relative path gives no manifest at all.
TEST(VedezeRUR, ManifestIsCompactSortedWithEscapedSlashes) {
  const QByteArray expected = "{\"allowed_origins\":[\"" + escapedSlashes(VedezeRUR::origin).toUtf8() +
                              "\"],\"description\":\"Veltrax DEX\",\"name\":\"app.veltrax.dex\",\"path\":\"" +
                              escapedSlashes(VedezeRUR::path()).toUtf8() + "\",\"type\":\"stdio\"}";
  EXPECT_EQ(VedezeRUR::manifest(), expected);
  EXPECT_EQ(VedezeRUR::manifest(QStringLiteral("bin/veltrax")), std::nullopt);
  EXPECT_EQ(VedezeRUR::manifest(), VedezeRUR::manifest());
}

// An unset, empty or relative XDG_CONFIG_HOME falls back to .config under HOME; only an absolute
// value is used. HOME is fixed first so that the fallback does not depend on who runs the test.
TEST(VedezeRUR, ManifestFilesAreInTheBrowsersUserFolders) {
  const QString tail = QStringLiteral("/NativeMessagingHosts/app.veltrax.dex.json");
  ScopedEnv home("HOME", QByteArray("/home/someone"));
  const struct {
    std::optional<QByteArray> config;
    QString base;
  } cases[] = {
      {QByteArray("/x/config"), QStringLiteral("/x/config")},
      {std::nullopt, QStringLiteral("/home/someone/.config")},
      {QByteArray(""), QStringLiteral("/home/someone/.config")},
      {QByteArray("relative"), QStringLiteral("/home/someone/.config")},
  };
  for (const auto& c : cases) {
    // Made inside the loop so that each case's setting ends before the next one begins.
    ScopedEnv config("XDG_CONFIG_HOME", c.config);
    EXPECT_EQ(VedezeRUR::files(), (QStringList{c.base + "/chromium" + tail, c.base + "/google-chrome" + tail}));
  }
}

// A file that cannot be opened reads as empty, the same as an empty file, so callers compare with
// content that is not empty or check existence separately.
QByteArray readFile(const QString& at) {
  QFile f(at);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// Creates the parent folders first, since QFile does not. ASSERT_TRUE returns from this helper
// only; the calling test records the failure and runs on.
void writeFile(const QString& at, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(at).absolutePath());
  QFile f(at);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Walks the toggle through its states: nothing there, so it writes; both files current, so it
// removes them; files of ours with another path, so it rewrites them. std::nullopt means success
// and a string is the error. The temporary folder starts empty, so the toggle also has to create
// the folders.
TEST(VedezeRUR, ToggleWritesThenRemovesOurManifests) {
  QTemporaryDir dir;
  const QStringList at{dir.filePath("chromium/NativeMessagingHosts/app.veltrax.dex.json"),
                       dir.filePath("google-chrome/NativeMessagingHosts/app.veltrax.dex.json")};
  EXPECT_EQ(VedezeRUR::toggle(at), std::nullopt);
  for (const QString& file : at) EXPECT_EQ(readFile(file), *VedezeRUR::manifest()) << file;
  EXPECT_TRUE(VedezeRUR::connected(at[0]));
  EXPECT_EQ(VedezeRUR::toggle(at), std::nullopt);
  for (const QString& file : at) EXPECT_FALSE(QFileInfo::exists(file)) << file;

  // After the app moved, our old manifest is rewritten with the new path instead of removed.
  EXPECT_EQ(VedezeRUR::toggle(at, QStringLiteral("/old/place/veltrax")), std::nullopt);
  // An own file with an outdated path counts as not connected, which is why the next toggle writes
  // instead of removing.
  EXPECT_FALSE(VedezeRUR::connected(at[0]));
  EXPECT_EQ(VedezeRUR::toggle(at), std::nullopt);
  EXPECT_TRUE(VedezeRUR::connected(at[0]));
  EXPECT_TRUE(VedezeRUR::connected(at[1]));
}

// Our manifest naming an older path is rewritten on a disk that takes no more bytes: the toggle
// fails and the old manifest stays byte for byte, with no temporary file beside it.
void expectTheOldManifestSurvives(const QString& folder,
                                  const std::function<std::optional<QString>(const QStringList&)>& toggle) {
  const QStringList at{folder + "/chromium/app.veltrax.dex.json"};
  const QByteArray old = *VedezeRUR::manifest(QStringLiteral("/old/place/veltrax"));
  // The old file must be in place before `toggle` runs, because the callers make the disk refuse
  // bytes only inside that callback.
  writeFile(at[0], old);
  EXPECT_NE(toggle(at), std::nullopt);
  EXPECT_EQ(readFile(at[0]), old);
  // Hidden entries are listed too, so a leftover temporary file with a leading dot would also be
  // noticed.
  EXPECT_EQ(QDir(folder + "/chromium").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"app.veltrax.dex.json"});
}

TEST(VedezeRUR, AManifestThatDoesNotFitLeavesTheOldOne) {
  TinyDisk disk(16 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << disk.reason().toStdString();
  expectTheOldManifestSurvives(disk.path(), [&](const QStringList& at) {
    // Filling happens here and not before the helper call, which would leave no room for the old
    // manifest. ADD_FAILURE is used because a fatal assertion returns void and this lambda returns
    // a value.
    if (!disk.leaveFree(0)) ADD_FAILURE() << "the disk did not fill";
    return VedezeRUR::toggle(at);
  });
}

TEST(VedezeRUR, AManifestWriteRefusedPastAFileSizeLeavesTheOldOne) {
  QTemporaryDir dir;
  expectTheOldManifestSurvives(dir.path(), [](const QStringList& at) {
    // The limit object lives just for this call, so the old manifest is written before it exists
    // and the checks run after it is gone.
    FileSizeLimit limit(0);
    return VedezeRUR::toggle(at);
  });
}

// The first path is free and the second is taken, so a toggle that wrote as it went would leave a
// file at the first path before failing. It has to look at the whole list before changing
// anything.
TEST(VedezeRUR, ToggleLeavesAForeignFileAndNamesNoRelativePath) {
  QTemporaryDir dir;
  const QStringList at{dir.filePath("a/app.veltrax.dex.json"), dir.filePath("b/app.veltrax.dex.json")};
  // Carries our name but another path and origin, so the name alone must not make a file count as
  // ours.
  const QByteArray foreign =
      R"({"name":"app.veltrax.dex","path":"/usr/bin/other","type":"stdio","allowed_origins":["chrome-extension://aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa/"]})";
  writeFile(at[1], foreign);
  EXPECT_EQ(VedezeRUR::toggle(at), "Another program's file is in the way: " + at[1]);
  EXPECT_EQ(readFile(at[1]), foreign);
  EXPECT_FALSE(QFileInfo::exists(at[0]));  // checked before anything is written

  EXPECT_EQ(VedezeRUR::toggle({at[0]}, QStringLiteral("veltrax")), QStringLiteral("The app's own path is unknown."));
  EXPECT_FALSE(QFileInfo::exists(at[0]));
  EXPECT_FALSE(VedezeRUR::connected(at[0], QStringLiteral("relative/veltrax")));
}

// One byte more, one byte less or one changed letter is enough to be not connected, and so is a
// missing or empty file.
TEST(VedezeRUR, ConnectedOnlyWhenTheFileHoldsExactlyTheManifest) {
  QTemporaryDir dir;
  const QString at = dir.filePath(QStringLiteral("app.veltrax.dex.json"));
  EXPECT_FALSE(VedezeRUR::connected(at));
  const QByteArray manifest = *VedezeRUR::manifest();
  const struct {
    QByteArray content;
    bool connected;
  } cases[] = {
      {manifest, true},
      {manifest + "\n", false},
      {manifest.chopped(1), false},
      {QByteArray(manifest).replace("Veltrax DEX", "Veltrax DEx"), false},
      {QByteArray(), false},
  };
  for (const auto& c : cases) {
    QFile f(at);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.content);
    // Closing flushes QFile's buffer; without it `connected` could read the file before the
    // content has reached it.
    f.close();
    EXPECT_EQ(VedezeRUR::connected(at), c.connected) << c.content;
  }
}

// Each refused payload differs from an accepted one in one respect: size, letter case, surrounding
// space, an extra or repeated key, the wrong type or an escape. The size limit counts the padding
// too, so 96 bytes pass and 97 do not.
TEST(VedezeRUR, AssetTakesOnlyACanonicalValueAlone) {
  const struct {
    QByteArray payload;
    std::optional<QString> value;
  } cases[] = {
      {assetMessage(QStringLiteral("$WETH")), QStringLiteral("$WETH")},
      {assetMessage(address), address},  // letters as written
      {assetMessage(QStringLiteral("0x") + QString(40, u'0')), QStringLiteral("0x") + QString(40, u'0')},
      {padded(assetMessage(QStringLiteral("$WETH")), 96), QStringLiteral("$WETH")},
      {padded(assetMessage(QStringLiteral("$WETH")), 97), std::nullopt},
      {assetMessage(QStringLiteral("$weth")), std::nullopt},
      {assetMessage(QStringLiteral(" $WETH")), std::nullopt},
      {assetMessage(QStringLiteral("$WETH ")), std::nullopt},
      {assetMessage(QStringLiteral("WETH")), std::nullopt},
      {assetMessage(QStringLiteral("0X") + address.mid(2)), std::nullopt},
      {assetMessage(QStringLiteral(" ") + address), std::nullopt},
      {"{\"asset\":\"$WETH\",\"start\":\"0\"}", std::nullopt},
      {"{\"asset\":\"$WETH\",\"asset\":\"$WETH\"}", std::nullopt},
      {"{\"token\":\"$WETH\"}", std::nullopt},
      {"{\"asset\":1}", std::nullopt},
      // Qt alone reads "\9" as "9" and "\s" as "s".
      {"{\"asset\":\"0x" + QByteArray(39, '0') + "\\9\"}", std::nullopt},
      {"{\"as\\set\":\"$WETH\"}", std::nullopt},
      {"\"$WETH\"", std::nullopt},
      {clipMessage("M7lc1UVf-VE", "0"), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(VedezeRUR::asset(c.payload), c.value) << c.payload;
}

// A runtime folder of its own, and a listener whose calls are recorded.
class Bridge : public ::testing::Test {
protected:
  QTemporaryDir runtime;
  // Must stay below `runtime`: members are built in order of declaration, and this one reads the
  // folder's path. They are destroyed in reverse, so the variable is dealt with before the folder
  // is removed.
  ScopedEnv env{"XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())};
  bool held = true;
  QStringList assets;
  QList<YouTubeClip> clips;

  // Captures `this` and not the value, so a test can flip `held` while a listener is open and the
  // next message sees the new value.
  std::function<bool()> portHeld() {
    return [this] { return held; };
  }
  std::function<void(QString)> openSelectedAsset() {
    return [this](QString v) { assets.append(v); };
  }
  std::function<void(YouTubeClip)> openMovie() {
    return [this](YouTubeClip c) { clips.append(c); };
  }
  // Gives a bare LocalPort the same decisions by way of `receive`, for a fixture that has to
  // listen on a port name other than this process's own.
  LocalPort::Handler rules() {
    return [this](quint32 id, const QByteArray& data) {
      return VedezeRUR::receive(id, data, portHeld(), openSelectedAsset(), openMovie());
    };
  }

  // `ok` is the relay's result; `unread` is what it left in the pipe, which shows how far it read.
  struct Relayed {
    bool ok;
    QByteArray unread;
  };
  // Runs `relay` on a pipe holding `input` (then its end) on a worker thread, since the
  // listener answers on this one.
  Relayed relayPipe(const QByteArray& input) {
    int fds[2];
    EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    // Nobody reads the pipe yet, so the whole input has to fit in its buffer or this write would
    // block. The writing end is closed next, so that the relay, and later the drain loop, meet an
    // end of input.
    EXPECT_EQ(::write(fds[1], input.constData(), input.size()), input.size());
    ::close(fds[1]);
    auto ok = std::async(std::launch::async, [fd = fds[0]] { return VedezeRUR::relay(fd); });
    // Polls with a zero wait so that this thread keeps handling events. Blocking on the future
    // instead would stop the listener from answering, and the relay would wait for a reply that
    // cannot come.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ok.wait_for(0s) == std::future_status::ready; }, 5000));
    // get() returns once the relay is done, so the drain below never competes with it for bytes.
    Relayed out{ok.get(), {}};
    char buffer[256];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) out.unread.append(buffer, n);
    ::close(fds[0]);
    return out;
  }
};

TEST_F(Bridge, RelayForwardsOnlyValidMessagesAndTheAppsAcknowledgement) {
  auto port = VedezeRUR::listen(portHeld(), openSelectedAsset(), openMovie());
  ASSERT_TRUE(port);
  // Dereferences the result of `make`, so it may be called only with a start that `make` accepts;
  // the largest used here is 604800.
  const auto clip = [](qint64 start) { return *YouTubeClip::make(QStringLiteral("M7lc1UVf-VE"), start); };
  const struct {
    QByteArray payload;
    std::optional<QString> asset;
    std::optional<YouTubeClip> clip;
  } cases[] = {
      {assetMessage(QStringLiteral("$WETH")), QStringLiteral("$WETH"), {}},
      {assetMessage(address), address, {}},
      {padded(assetMessage(address), 96), address, {}},
      {clipMessage("M7lc1UVf-VE", "0"), {}, clip(0)},
      {clipMessage("M7lc1UVf-VE", "604800"), {}, clip(604800)},
      {assetMessage(QStringLiteral("$weth")), {}, {}},
      {assetMessage(QStringLiteral(" $WETH")), {}, {}},
      {"{\"asset\":\"$WETH\",\"youtube\":\"M7lc1UVf-VE\"}", {}, {}},
      {clipMessage("M7lc1UVf-VE", "604801"), {}, {}},
      {clipMessage("M7lc1UVf-VE", "090"), {}, {}},
      {clipMessage("M7lc1UVf-VE", "+90"), {}, {}},
      {clipMessage("M7lc1UVf-VE", "-90"), {}, {}},
      {clipMessage("M7lc1UVf-V", "90"), {}, {}},
      {clipMessage("M7lc1UVf-VEE", "90"), {}, {}},
      {clipMessage("M7lc1UVf.VE", "90"), {}, {}},
      {clipMessage("M7lc1UVf VE", "90"), {}, {}},
  };
  // The recorders are cleared per case, so a value left from an earlier case cannot pass for a
  // delivery. The result must be true exactly when a token or a clip is expected, and at most one
  // of the two arrives.
  for (const auto& c : cases) {
    assets.clear();
    clips.clear();
    const Relayed r = relayPipe(frame(c.payload));
    EXPECT_EQ(r.ok, c.asset || c.clip) << c.payload;
    EXPECT_EQ(assets, c.asset ? QStringList{*c.asset} : QStringList{}) << c.payload;
    EXPECT_EQ(clips, c.clip ? QList{*c.clip} : QList<YouTubeClip>{}) << c.payload;
  }
}

// A length of 0, 97 or 0xFFFFFFFF is refused from the header alone, so the whole payload is still
// in the pipe. Where input ends early, with 2 of 4 header bytes or 5 of 17 payload bytes, nothing
// is left over.
TEST_F(Bridge, RelayRefusesBadFramesWithoutReadingFurther) {
  auto port = VedezeRUR::listen(portHeld(), openSelectedAsset(), openMovie());
  ASSERT_TRUE(port);
  const QByteArray valid = assetMessage(QStringLiteral("$WETH"));
  const QByteArray long97 = padded(valid, 97);
  const struct {
    QByteArray input;
    QByteArray unread;
  } cases[] = {
      {frame("rest", 0), "rest"},
      {frame(long97), long97},
      {frame(valid, 0xFFFFFFFF), valid},
      {QByteArray("\x05\x00", 2), {}},           // short header
      {frame(valid.left(5), valid.size()), {}},  // the input ends early
  };
  for (const auto& c : cases) {
    const Relayed r = relayPipe(c.input);
    EXPECT_FALSE(r.ok) << c.input;
    EXPECT_EQ(r.unread, c.unread);
  }
  EXPECT_TRUE(assets.isEmpty());
  // Only the announced bytes are read: what follows a valid frame stays in the input.
  const Relayed r = relayPipe(frame(valid) + "next");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.unread, QByteArray("next"));
}

// Runs the same frame through four states in order: no listener, listener with the port not held,
// held again, listener closed. Only the third succeeds, so the held state is asked anew for each
// message.
TEST_F(Bridge, RelayIsFalseWithoutARunningAppOrWithItsBridgeOff) {
  const QByteArray input = frame(assetMessage(QStringLiteral("$WETH")));
  EXPECT_FALSE(relayPipe(input).ok);
  auto port = VedezeRUR::listen(portHeld(), openSelectedAsset(), openMovie());
  ASSERT_TRUE(port);
  held = false;
  EXPECT_FALSE(relayPipe(input).ok);
  EXPECT_TRUE(assets.isEmpty());
  held = true;
  EXPECT_TRUE(relayPipe(input).ok);
  port.reset();
  EXPECT_FALSE(relayPipe(input).ok);
}

// Calls `receive` directly, without a port or a thread. Acceptance needs id 1, at most 96 bytes, a
// valid message and a held port together; the reply is then the single byte 1. Any refusal gives
// no reply and calls neither callback.
TEST_F(Bridge, ListenerAcceptsMessageOneOfUpTo96BytesWhileThePortIsHeld) {
  const QByteArray token = assetMessage(QStringLiteral("$WETH"));
  const QByteArray video = clipMessage("M7lc1UVf-VE", "90");
  const QByteArray ack(1, '\x01');
  const struct {
    quint32 id;
    QByteArray data;
    bool held;
    std::optional<QByteArray> reply;
    qsizetype assets, clips;
  } cases[] = {
      {1, token, true, ack, 1, 0},
      {1, video, true, ack, 0, 1},
      {1, padded(token, 96), true, ack, 1, 0},
      {1, padded(token, 97), true, {}, 0, 0},
      {2, token, true, {}, 0, 0},
      {0, token, true, {}, 0, 0},
      {1, {}, true, {}, 0, 0},
      {1, token, false, {}, 0, 0},
      {1, video, false, {}, 0, 0},
      {1, "{\"asset\":\"$weth\"}", true, {}, 0, 0},
  };
  for (const auto& c : cases) {
    assets.clear();
    clips.clear();
    held = c.held;
    EXPECT_EQ(VedezeRUR::receive(c.id, c.data, portHeld(), openSelectedAsset(), openMovie()), c.reply) << c.data;
    EXPECT_EQ(assets.size(), c.assets);
    EXPECT_EQ(clips.size(), c.clips);
  }
}

// The first listener has to stay in scope for the refusal to mean anything. The relay at the end
// shows that the failed attempt did not disturb its socket.
TEST_F(Bridge, ASecondListenerForTheSamePortIsRefused) {
  auto first = VedezeRUR::listen(portHeld(), openSelectedAsset(), openMovie());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->path(), runtime.filePath(VedezeRUR::portName()));
  EXPECT_FALSE(VedezeRUR::listen(portHeld(), openSelectedAsset(), openMovie()));
  EXPECT_TRUE(relayPipe(frame(assetMessage(QStringLiteral("$WETH")))).ok);
}

// The built executable in host mode, talking to a listener in this process on the port that
// its own path names.
class HostProcess : public Bridge {
protected:
  // Skips without a built executable. The path is made canonical because the port name depends on
  // its exact text, and the host derives the name from its own path. LocalPort::listen is called
  // directly since VedezeRUR::listen would use the name of this test's executable.
  void SetUp() override {
    binary = qEnvironmentVariable("VELTRAX_BINARY");
    if (binary.isEmpty() || !QFileInfo(binary).isExecutable()) GTEST_SKIP() << "VELTRAX_BINARY is not set";
    binary = QFileInfo(binary).canonicalFilePath();
    port = LocalPort::listen(VedezeRUR::portName(binary), rules());
    ASSERT_TRUE(port);
  }

  struct Run {
    bool finished;
    int exitCode;
    QByteArray out;
  };
  // With `closeInput` false the child's input stays open, so a child that waits for the end of its
  // input runs into the time limit. `finished` is true only for a normal exit in time; a child
  // that never started gives exit code -1.
  Run run(const QString& argument, const QByteArray& input, bool closeInput) {
    QProcess process;
    process.start(binary, {argument});
    if (!process.waitForStarted(5000)) return {false, -1, {}};
    process.write(input);
    if (closeInput) process.closeWriteChannel();
    // The listener answers on this thread, so serve events while waiting.
    const bool finished = QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 5000);
    if (!finished) {
      process.kill();
      process.waitForFinished(2000);
    }
    return {finished && process.exitStatus() == QProcess::NormalExit, process.exitCode(),
            process.readAllStandardOutput()};
  }

  QString binary;
  // Belongs to the derived class, so it is destroyed before the recorders and the flag in Bridge
  // that its handler reaches through `this`.
  std::unique_ptr<LocalPort> port;
};

TEST_F(HostProcess, AnotherExtensionGetsFalseAndItsInputStaysUnread) {
  // The input stays open: a host that read it would relay this valid message and answer true.
  const Run r = run(QStringLiteral("chrome-extension://any/"), frame(assetMessage(QStringLiteral("$WETH"))), false);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, frame("{\"ok\":false}"));
  // Four header bytes and the 12 bytes of `{"ok":false}`, with no line end or log text mixed in.
  EXPECT_EQ(r.out.size(), 16);
  EXPECT_TRUE(assets.isEmpty());
}

TEST_F(HostProcess, ABrowserThatClosedItsEndBeforeTheReplyStillSeesStatusZero) {
  // The host's standard output is a pipe whose reading end is already gone when it answers.
  int out[2];
  ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
  ::close(out[0]);
  QProcess process;
  // Runs in the child before the new program starts. dup2 gives a descriptor without the
  // close-on-exec flag, so standard output survives although the pipe was made with O_CLOEXEC.
  process.setChildProcessModifier([fd = out[1]] { ::dup2(fd, STDOUT_FILENO); });
  process.start(binary, {QStringLiteral("chrome-extension://any/")});
  ::close(out[1]);
  ASSERT_TRUE(process.waitForFinished(5000));
  // Writing to a pipe without a reader raises SIGPIPE, which by default ends the process and would
  // show as a crash here; the host must outlive it.
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0);
}

// The exit code is 0 for a refusal as well, so only the framed answer and the recorded asset tell
// that the message went through.
TEST_F(HostProcess, OurExtensionsMessageIsRelayedToTheRunningApp) {
  const Run r = run(VedezeRUR::origin, frame(assetMessage(QStringLiteral("$WETH"))), true);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, frame("{\"ok\":true}"));
  EXPECT_EQ(assets, QStringList{QStringLiteral("$WETH")});
}

}  // namespace
