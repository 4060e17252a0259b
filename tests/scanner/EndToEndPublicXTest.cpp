// End to end: the scanner as the app runs it (its real transport, the system clock, a settings
// file on disk) against Debian's nginx on 127.0.0.1 answering in FxTwitter's and the readers'
// shapes: a handle looked up, its history saved, a post checked that answers with a deleted
// tombstone, and a reader feed reused within 120 s without a second request; then the page,
// filled from nginx, in a real window under Xvfb.
#include "model/fake/FakeAppActions.h"
#include "platform/JsonSettingsStore.h"
#include "scanner/ScannerModel.h"
#include "scanner/ScannerView.h"
#include "support/EndToEnd.h"
#include "support/FeatureParts.h"
#include "support/Nginx.h"
#include "support/RunOnDisplay.h"
#include "support/WindowShot.h"
#include "support/XvfbServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

constexpr const char* childOrigin = "VELTRAX_PUBLIC_X_ORIGIN";
constexpr const char* childOut = "VELTRAX_PUBLIC_X_OUT";

const char* kProfile = R"({"code":200,"message":"OK","user":{"type":"user","id":"4200000001","screen_name":"Alice",
 "name":"Alice A","followers":12345,"following":10,"protected":false,
 "about_account":{"based_in":null,"username_changes":{"count":2,"last_changed_at":"2024-05-01T12:00:00.000Z"}}}})";
const char* kAbout =
    R"({"code":200,"message":"OK","about_account":{"based_in":"Earth","username_changes":{"count":2}}})";
const char* kStatuses = R"({"code":200,"results":[
 {"type":"status","id":"1790000000000000101","text":"gm","created_timestamp":1714564800,"lang":"en",
  "author":{"type":"user","id":"4200000001","screen_name":"Alice","followers":12345,"protected":false},
  "reposted_by":null,"provider":"twitter"}],"cursor":{"top":null,"bottom":"DAABCgABF"}})";
const char* kTombstone =
    R"({"code":404,"message":"NOT_FOUND","status":{"type":"tombstone","provider":"twitter","reason":"deleted"}})";
const char* kTwitterTweets =
    R"({"status":"success","msg":"success","tweets":[{"type":"tweet","id":"1790000000000000301",
 "text":"gm","createdAt":"2024-05-01T12:00:00Z","retweeted_tweet":null,
 "author":{"type":"user","userName":"Alice","id":"4200000001","followers":12345}}],"has_next_page":false,"next_cursor":""})";
const char* kGetTweets =
    R"({"status":"success","data":{"tweets":[{"type":"tweet","id":"1790000000000000201","text":"gm",
 "createdAt":"Wed May 01 12:00:00 +0000 2024","author":{"type":"user","userName":"alice","id":"4200000001"}}],
 "has_next_page":false}})";

QStringList targets(const QString& log) {
  QStringList out;
  for (const QStringList& line : Nginx::logLines(log)) out << line.value(1).section(u' ', 1, 1);
  return out;
}

std::shared_ptr<ScannerModel> scanner(SettingsStore& store, const QString& origin) {
  for (const char* key : {"fxTwitterHost", "dorEREdHost", "getXAPIHost", "twitterAPIHost"}) store.set(key, origin);
  auto s = std::make_shared<ScannerModel>(store, false);
  s->freeX = true;
  return s;
}

// @alice looked up, saved, her one post checked and found deleted, then the reader buttons:
// TwitterAPI.io, then GetXAPI, then TwitterAPI.io again from the cache.
void lookUpSaveCheckAndRead(ScannerModel& s) {
  s.scan("@alice");
  ASSERT_TRUE(spinUntil([&] { return !s.publicPending.get(); }, 20s));
  ASSERT_TRUE(s.publicProfile.get());
  EXPECT_EQ(s.publicProfile.get()->id, "4200000001");
  EXPECT_EQ(s.posts().size(), 1);
  EXPECT_EQ(s.publicIssue.get(), std::nullopt);

  s.watch(true);
  ASSERT_EQ(s.tracked()->postIDs, QStringList{"1790000000000000101"});
  s.checkTracked();
  ASSERT_TRUE(spinUntil([&] { return !s.checkingPosts.get(); }, 20s));
  EXPECT_EQ(s.tracked()->deleted, QStringList{"1790000000000000101"});
  EXPECT_EQ(ScannerPanels::publicDeletedContent(s).deleted, QStringList{"#1790000000000000101"});
  EXPECT_TRUE(s.posts().isEmpty());  // every post on show was deleted

  s.twitterSecret = QStringLiteral("k-e2e-1");
  s.getSecret = QStringLiteral("k-e2e-2");
  for (XReader reader : {XReader::twitter, XReader::get, XReader::twitter}) {
    s.read(reader);
    ASSERT_TRUE(spinUntil([&] { return !s.reading.get(); }, 20s));
    EXPECT_EQ(s.feedSource.get(), reader);
    EXPECT_EQ(s.readerIssue.get(), std::nullopt);
  }
  ASSERT_FALSE(s.posts().isEmpty());
  EXPECT_EQ(s.posts().front().id, "1790000000000000301");
}

// In the run on the X server: the same steps against nginx, then the page in a window.
void drawAndGrab(const QString& origin, const QString& out) {
  MemorySettingsStore store;
  auto s = scanner(store, origin);
  ASSERT_NO_FATAL_FAILURE(lookUpSaveCheckAndRead(*s));
  FakeAppActions app;
  Model m(true, ModelParts{store, Clock::system(), app, s, idleMarket(), idleLookup()});
  ASSERT_TRUE(shootInWindow(
      [&](QWidget* window) {
        // The page scrolls, so it asks for little height of its own; the panel gives it 640.
        auto* holder = new QWidget(window);
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new ScannerView(
            m, ScannerView::Look{QColor(0x5EB2FF), QColor(0xABABAF), QColor(0x1A1A1C), {}, {}, {}, {}, {}, {}}, holder);
        view->setMinimumHeight(640);
        layout->addWidget(view);
        return holder;
      },
      out));
}

TEST(EndToEndPublicX, LookupSaveDeletionCheckAndReaderReuseOverRealNginx) {
  if (qEnvironmentVariableIsSet(childOrigin))
    return drawAndGrab(qEnvironmentVariable(childOrigin), qEnvironmentVariable(childOut));
  REQUIRE_TOOL(Nginx::binary(), "nginx");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString root = dir.path(), www = root + QStringLiteral("/www");
  const quint16 port = freePort();
  const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(port);
  for (const auto& [name, body] : {std::pair{"profile.json", kProfile},
                                   {"about.json", kAbout},
                                   {"statuses.json", kStatuses},
                                   {"twitter_tweets.json", kTwitterTweets},
                                   {"get_tweets.json", kGetTweets}})
    ASSERT_TRUE(writeFile(www + u'/' + QString::fromLatin1(name), QByteArray(body)));
  QString locations;
  auto file = [&](const char* path, const char* name) {
    locations += QStringLiteral("    location = %1 { try_files /%2 =404; }\n").arg(path, name);
  };
  file("/2/profile/alice", "profile.json");
  file("/2/profile/alice/about", "about.json");
  file("/2/profile/alice/statuses", "statuses.json");
  locations += QStringLiteral("    location = /2/status/1790000000000000101 { return 404 '%1'; }\n").arg(kTombstone);
  file("/twitter/user/last_tweets", "twitter_tweets.json");
  file("/twitter/user/tweets", "get_tweets.json");
  Nginx nginx;
  ASSERT_TRUE(nginx.start(root, port, locations, QStringLiteral(R"($msec $status "$request")")))
      << "nginx did not start; see " << root.toStdString() << "/error.log";

  const QString settings = root + QStringLiteral("/settings.json");
  {
    JsonSettingsStore store(settings);
    auto s = scanner(store, origin);
    ASSERT_NO_FATAL_FAILURE(lookUpSaveCheckAndRead(*s));
  }
  EXPECT_EQ(targets(root + QStringLiteral("/access.log")),
            (QStringList{"/2/profile/alice/about", "/2/profile/alice?about_account=1",
                         "/2/profile/alice/statuses?count=20", "/2/status/1790000000000000101",
                         "/twitter/user/last_tweets?userName=alice", "/twitter/user/tweets?userName=alice"}));

  // The saved account is there for the next run.
  JsonSettingsStore store(settings);
  auto next = std::make_shared<ScannerModel>(store, false);
  ASSERT_TRUE(next->observations->contains("4200000001"));
  EXPECT_EQ(next->observations->value("4200000001").deleted, QStringList{"1790000000000000101"});

  // The page as the user sees it, in a window on the X server, kept next to the test binary.
  if (!XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
  const QImage shot =
      shotOnDisplay(QStringLiteral("EndToEndPublicX.LookupSaveDeletionCheckAndReaderReuseOverRealNginx"),
                    QStringLiteral("scanner-public-x.png"), QString::fromLatin1(childOut),
                    {{QString::fromLatin1(childOrigin), origin}}, {640, 720}, 40s);
  ASSERT_FALSE(shot.isNull()) << "the drawing run failed";
  EXPECT_GT(pixelsOfColour(shot, QColor(0x1A, 0x1A, 0x1C)), 5000);
}

}  // namespace
