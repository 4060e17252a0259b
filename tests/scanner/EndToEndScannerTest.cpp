// End to end: a real scanner on its default transport against Debian's nginx on 127.0.0.1,
// serving the archive and the protocols list in their documented shapes.
#include "platform/JsonSettingsStore.h"
#include "scanner/ProjectDirectory.h"
#include "scanner/ScannerModel.h"
#include "support/EndToEnd.h"
#include "support/Nginx.h"
#include "support/ProtocolsFixture.h"
#include "support/QtPrinters.h"
#include "support/ScopedEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The model is given this key with trailing blanks. The test later looks for these exact bytes in
// the access log's header field and in each file under the scanner's home, so the value has to be
// one that no fixture or setting contains by chance.
const QByteArray kKey = "e2e-key-7f3a91c0";
// All lower case, because the same text is expected back as the hit's address and inside the token
// lookup's path.
const QString kAddress = QStringLiteral("0x2e8c31162b855a2ffa90f6f8634643ad6f111e18");

// One request as nginx logged it. Times are in seconds with millisecond resolution, and `end` is
// when the line was written, so a request's start is `end - duration`.
struct LogLine {
  double end = 0, duration = 0;
  int status = 0;
  QString path, key, accept, cookie, gzip;
};

// The indices follow the log format given to nginx in the test: text outside the quotes lands at
// even positions, quoted fields at odd ones. Adding, dropping or reordering a field there shifts
// the indices here.
QList<LogLine> readLog(const QString& path) {
  QList<LogLine> out;
  for (const QStringList& quoted : Nginx::logLines(path)) {  // 0 fields, 1 request, 3 key, 5 accept, 7 cookie, 8 ratio
    const QStringList head = quoted[0].split(u' ', Qt::SkipEmptyParts);
    LogLine l;
    l.end = head[0].toDouble();
    l.duration = head[1].toDouble();
    l.status = head[2].toInt();
    // The middle word of the request line, query included: "GET /protocols HTTP/1.1" gives
    // "/protocols".
    l.path = quoted[1].section(u' ', 1, 1);
    l.key = quoted[3];
    l.accept = quoted[5];
    l.cookie = quoted[7];
    l.gzip = quoted[8].trimmed();
    out.append(l);
  }
  return out;
}

// `rest` is the raw inside of a JSON object, without braces, and nothing is escaped: "alice" with
// "posts":[] gives {"username":"alice","posts":[]}.
QByteArray report(const char* user, const char* rest) {
  return QByteArray("{\"username\":\"") + user + "\"," + rest + "}";
}

TEST(EndToEndScanner, ArchiveAndProtocolsListOverRealNginx) {
  if (Nginx::binary().isEmpty()) GTEST_SKIP() << "nginx is not installed (tools/setup installs it)";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString root = dir.path();
  const quint16 port = freePort();
  const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(port);

  const QByteArray list = protocolsFixture();
  ASSERT_GT(list.size(), 10 * 1024 * 1024);  // past the size where Qt starts checking the inflate ratio
  const QString www = root + QStringLiteral("/www");
  ASSERT_TRUE(writeFile(www + "/protocols.json", list));
  // The second entry is the handle itself in another case. It must not count as a former name, so
  // one name is expected from these two.
  ASSERT_TRUE(writeFile(
      www + "/names.json",
      report("alice", R"("usernames":[{"username":"alice_old","lastSeenAt":1600000000},{"username":"Alice"}])")));
  // The answer spells the user "Alice" while the request says "alice"; the report must still be
  // accepted.
  ASSERT_TRUE(writeFile(
      www + "/deleted.json",
      report(
          "Alice",
          R"("posts":[{"id":"201","postedAt":1650000000,"text":"gone 0x1111111111111111111111111111111111111111","isRepost":false}])")));
  // A next page is announced, yet the expected request list holds a single posts request: a batch
  // does not follow it.
  ASSERT_TRUE(writeFile(
      www + "/posts.json",
      report(
          "alice",
          (R"("posts":[{"id":"101","postedAt":1700000000,"text":"CA: )" + kAddress.toUtf8() +
           R"( $moon","isRepost":false},{"id":"102","postedAt":1700000100,"text":"gm $sun","isRepost":false}],"nextPage":2)")
              .constData())));
  // Here `tokenAddress` is null, so the address can come only from the lowercased field. The call
  // covers $moon from post 101, which leaves $sun as the one tag without a price.
  ASSERT_TRUE(writeFile(
      www + "/tokens.json",
      report("alice", (R"("mentions":[{"symbol":"moon","chain":"base","tokenAddress":null,"tokenAddressLowercased":")" +
                       kAddress.toUtf8() + R"(","postId":"101","postedAt":1700000000}])")
                          .constData())));
  // The market-quotes entry belongs to no report and must not disturb the rates.
  ASSERT_TRUE(writeFile(www + "/prices.json", R"({"family":"social","endpoints":[
      {"slug":"social-username-history","prices":[{"credits":11,"unit":"request"}]},
      {"slug":"social-deleted-posts","prices":[{"credits":22}]},{"slug":"social-posts","prices":[{"credits":33}]},
      {"slug":"social-account","prices":[{"credits":44}]},{"slug":"social-mentioned-tokens","prices":[{"credits":55}]},
      {"slug":"market-quotes","prices":[{"credits":1},{"credits":2}]}]})"));

  const QString social = QStringLiteral("/api/external/social/social-");
  QString locations;
  // An exact location ignores the query string, so the prices path also answers "?family=social".
  // All three values go into one arg() call, so a percent sign inside one of them is not
  // substituted again.
  auto serve = [&](const QString& path, const QString& file, const QString& credits) {
    locations +=
        QStringLiteral("    location = %1 { try_files /%2 =404; add_header x-zirarad-credits-used %3 always; }\n")
            .arg(path, file, credits);
  };
  serve(social + "username-history/alice", "names.json", "250");
  serve(social + "deleted-posts/alice", "deleted.json", "+100");
  serve(social + "posts/alice", "posts.json", "50");
  serve(social + "mentioned-tokens/alice", "tokens.json", "12.5");
  serve("/api/external/service/prices", "prices.json", "0");
  serve("/protocols", "protocols.json", "0");
  // Without `always` nginx would leave the credits header off a 401, and the refusal's 7 credits
  // could not be counted.
  locations +=
      QStringLiteral(
          "    location ^~ %1 { add_header x-zirarad-credits-used 7 always; return 401 '{\"error\":\"key\"}'; }\n")
          .arg(social + "username-history/locked");
  // The target would answer with a valid, empty report. Following the redirect would therefore
  // look like success, which is why the test expects an HTTP 302 issue and no request for the
  // target.
  locations +=
      QStringLiteral("    location = %1 { return 302 %2/redirect-target; }\n").arg(social + "posts/moved", origin);
  locations +=
      QStringLiteral("    location = /redirect-target { return 200 '{\"username\":\"moved\",\"posts\":[]}'; }\n");

  Nginx nginx;
  const QString format = QStringLiteral(
      R"($msec $request_time $status "$request" "$http_x_dex_data_key" "$http_accept" "$http_cookie" $gzip_ratio)");
  ASSERT_TRUE(nginx.start(root, port, locations, format))
      << "nginx did not start; see " << root.toStdString() << "/error.log";

  // The scanner's own folders, so that whatever it writes can be searched afterwards.
  const QString home = root + QStringLiteral("/home");
  for (const char* sub : {"config", "data", "cache", "state", "runtime"})
    QDir().mkpath(home + u'/' + QString::fromLatin1(sub));
  // The XDG specification wants the runtime directory open to its owner alone, and Qt checks this.
  QFile::setPermissions(home + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // These are set before the store is created and declared outside the block below, so they
  // outlive both the store and the model.
  ScopedEnv config("XDG_CONFIG_HOME", (home + "/config").toUtf8()), data("XDG_DATA_HOME", (home + "/data").toUtf8()),
      cache("XDG_CACHE_HOME", (home + "/cache").toUtf8()), state("XDG_STATE_HOME", (home + "/state").toUtf8()),
      runtime("XDG_RUNTIME_DIR", (home + "/runtime").toUtf8());

  {
    // All four hosts point at the one nginx, so the price lookup also shows up in its log. The
    // block ends before the log and the files are read.
    JsonSettingsStore store;
    store.set("zirAradHost", origin);
    store.set("defiLlamaHost", origin);
    store.set("dexScreenerAPIHost", origin);
    store.set("geckoTerminalAPIHost", origin);
    auto s = std::make_shared<ScannerModel>(store, false);  // the default transport
    s->key = QString::fromUtf8(kKey) + QStringLiteral(" \n");

    s->reloadRates();
    ASSERT_TRUE(spinUntil([&] { return !s->fetchingRates.get(); }, 15s));
    EXPECT_FALSE(s->rateError.get());
    EXPECT_TRUE(s->keyVerified.get());
    EXPECT_EQ(s->rates->rates.value(XReport::account), 44);
    // 121 in all: the account rate of 44 is known but is not part of a batch.
    EXPECT_EQ(s->rates->batch(), 11 + 22 + 33 + 55);

    s->scan("@alice");
    EXPECT_EQ(s->input.get(), QStringLiteral("@alice"));
    ASSERT_TRUE(spinUntil([&] { return s->status.get() != QStringLiteral("…"); }, 20s));
    EXPECT_EQ(s->status.get(), QString());
    ASSERT_EQ(s->projects->size(), 2);
    EXPECT_EQ(s->projects->at(0).slug, QStringLiteral("alice-swap"));
    EXPECT_EQ(s->projects->at(1).slug, QStringLiteral("alice-v2"));
    EXPECT_EQ(ProjectDirectory::shared().records.size(), 5000);

    s->fetchBatch();
    // Both flags matter: the token price lookup follows the reports, and the request list below
    // expects it. No location above serves it, yet the batch must end without issues.
    ASSERT_TRUE(spinUntil([&] { return !s->busy() && !s->pricing.get(); }, 20s));
    EXPECT_TRUE(s->issues->isEmpty()) << s->issues->values().join(u", ");
    EXPECT_EQ(s->reports->size(), 4);
    ASSERT_EQ(s->names().size(), 1);
    EXPECT_EQ(s->names()[0].username, QStringLiteral("alice_old"));
    ASSERT_EQ(s->hits->size(), 1);
    EXPECT_EQ(s->hits->at(0).address, kAddress);
    EXPECT_EQ(s->deletedHits->size(), 1);
    EXPECT_EQ(s->posts().size(), 2);
    ASSERT_EQ(s->calls->size(), 1);
    EXPECT_EQ(s->calls->at(0).symbol, QStringLiteral("MOON"));
    EXPECT_EQ(s->unpricedTags(), QSet<QString>{"$SUN"});
    EXPECT_EQ(s->count(XReport::tokens), 2);
    EXPECT_EQ(s->confirmedCost.get(), 400);  // 250, +100 and 50; "12.5" is no credit count
    EXPECT_TRUE(s->keyVerified.get());

    s->scan("moved");
    s->fetch(XReport::addresses);
    ASSERT_TRUE(spinUntil([&] { return !s->busy(); }, 15s));
    EXPECT_EQ(s->issues->value(XReport::addresses), QStringLiteral("Unavailable · HTTP 302"));

    s->scan("locked");
    // Switched on so that the refusal has something to switch off.
    s->automaticReports = true;
    s->fetchBatch();
    ASSERT_TRUE(spinUntil([&] { return !s->busy(); }, 15s));
    // One refused request settles the whole batch: each summary report carries the 401, though the
    // log shows only the first was sent.
    for (XReport kind : ScannerModel::summaryTypes)
      EXPECT_EQ(s->issues->value(kind), QStringLiteral("ZirArad API key · HTTP 401")) << rawValue(kind);
    EXPECT_FALSE(s->keyVerified.get() || s->automaticReports.get());
    EXPECT_EQ(s->confirmedCost.get(), 407);  // a refusal that reports credits counts too
  }

  const QList<LogLine> log = readLog(root + QStringLiteral("/access.log"));
  QStringList paths;
  for (const LogLine& l : log) paths.append(l.path);
  // Order and number both count. Three scans share one download of the protocols list.
  EXPECT_EQ(paths,
            (QStringList{"/api/external/service/prices?family=social", "/protocols", social + "username-history/alice",
                         social + "deleted-posts/alice", social + "posts/alice", social + "mentioned-tokens/alice",
                         "/tokens/v1/base/" + kAddress, social + "posts/moved", social + "username-history/locked"}));
  const LogLine* previous = nullptr;
  for (const LogLine& l : log) {
    SCOPED_TRACE(l.path.toStdString());
    const bool archive = l.path.startsWith(u"/api/");
    EXPECT_EQ(l.key, archive ? QString::fromUtf8(kKey) : QStringLiteral("-"));  // trimmed, and only to the archive
    EXPECT_EQ(l.accept, QStringLiteral("-"));
    EXPECT_EQ(l.cookie, QStringLiteral("-"));
    // One request at a time: each starts after the one before it ended.
    if (previous && archive && previous->path.startsWith(u"/api/")) {
      // Rounding to milliseconds can make a start look slightly early, hence the allowance. With a
      // previous end of 100.050, a start of 100.049 passes and 100.048 fails. Pairs with a request
      // to another service between them are not compared.
      EXPECT_GE(l.end - l.duration, previous->end - 0.0015);
    }
    previous = &l;
  }
  // The list comparison above does not stop the test on a mismatch, so this guards the access to
  // the second entry, the protocols request.
  ASSERT_GE(log.size(), 2);
  EXPECT_NE(log[1].gzip, QStringLiteral("-"));  // the list came compressed
  EXPECT_GT(log[1].gzip.toDouble(), 1.0);

  // The key reached no file: not the settings, not a cache.
  QDirIterator files(home, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  // Counted so that an empty or wrong folder cannot pass as a search that found no key.
  int searched = 0;
  while (files.hasNext()) {
    QFile file(files.next());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    EXPECT_FALSE(file.readAll().contains(kKey)) << file.fileName().toStdString();
    ++searched;
  }
  EXPECT_GE(searched, 1);  // the settings file with the two hosts
}

}  // namespace
