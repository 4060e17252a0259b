// End to end: the saved history against Debian's nginx on 127.0.0.1, serving history pages with
// their three headers (names in mixed case) and report locations that store, refuse, limit or
// move; then the saved-history panel, filled from nginx, in a real window under Xvfb. The access
// names a page chain by the number of reports it has asked for, so that a static server can show
// the history as it stands after each report.
#include "model/Model.h"
#include "model/fake/FakeAppActions.h"
#include "scanner/SavedHistoryView.h"
#include "scanner/ScannerHosts.h"
#include "scanner/ScannerModel.h"
#include "support/EndToEnd.h"
#include "support/FeatureParts.h"
#include "support/Nginx.h"
#include "support/QtPrinters.h"
#include "support/RunOnDisplay.h"
#include "support/WindowShot.h"
#include "support/XvfbServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Set only for the second run of this same test, which shotOnDisplay starts on the X server by the
// test's name. Their presence makes the test body draw the panel instead of starting nginx again.
constexpr const char* childOrigin = "VELTRAX_SAVED_ORIGIN";
constexpr const char* childOut = "VELTRAX_SAVED_OUT";

// Builds the archive's requests. buildReport raises the handle's count and buildHistory writes
// that count into the path, so the order of the two calls decides which saved file nginx returns.
class ChainAccess final : public ArchiveAccess {
public:
  explicit ChainAccess(QString origin) : origin(std::move(origin)) {}
  // Mutable because the build overrides are const. A handle not yet in the hash counts as 0, which
  // gives the r0 pages.
  mutable QHash<QString, int> reports;  // by handle

protected:
  Date deadline() const override { return Clock::system().now() + std::chrono::hours(1); }
  // With one report asked for, carol's page 2 becomes .../saved/carol/r1?page=2.
  std::optional<HttpRequest> buildHistory(const QString& user, qint64 page) const override {
    return build(
        QStringLiteral("/api/external/social/saved/%1/r%2?page=%3").arg(user).arg(reports.value(user)).arg(page));
  }
  // The count rises when the request is built, whatever the answer, so refused reports count too.
  // The credit limit in the unnamed parameter is not used here.
  std::optional<HttpRequest> buildReport(const QString& user, XReport type, qint64) const override {
    ++reports[user];
    return build(QStringLiteral("/api/external/social/social-%1/%2").arg(rawValue(type), user));
  }

private:
  std::optional<HttpRequest> build(const QString& path) const {
    HttpRequest request;
    request.url = QUrl(origin + path);
    request.acceptJSON = false;
    request.credentials = {{"Authorization", "Bearer e2e-token"}};
    return request;
  }
  QString origin;
};

// nextPage is left out on the last page, and its comma belongs to the inserted piece so that the
// JSON stays valid either way: page 1 with more to come gives `"page":1,"nextPage":2,"reports":`.
// Reports and counts go in with one arg call, so text in the first can't be taken for the second's
// placeholder.
QByteArray page(const char* user, int number, bool more, const char* reports, const char* counts) {
  return QStringLiteral(
             R"({"username":"%1","page":%2,%3"reports":%4,"absent":[],"counts":%5,"checked":{"posts":1790000000}})")
      .arg(QString::fromLatin1(user))
      .arg(number)
      .arg(more ? QStringLiteral("\"nextPage\":%1,").arg(number + 1) : QString())
      .arg(QString::fromLatin1(reports), QString::fromLatin1(counts))
      .toUtf8();
}

const char* kFirst =
    R"({"posts":{"username":"carol","posts":[{"id":"101","postedAt":1789990000,"text":"<b>gm</b> $RHC at 0x0bd7d308f8e1639fab988df18a8011f41eacad73"}]}})";
// Served only as page 2 of r3, after the username-history report; this is where the past handle
// first appears.
const char* kSecond =
    R"({"posts":{"username":"carol","posts":[{"id":"102","postedAt":1789980000,"text":"second page"}]},
  "username-history":{"username":"carol","usernames":[{"username":"carol_old","lastSeenAt":1700000000}]}})";

struct LogLine {
  int status = 0;
  QString path, authorization, cap;
};

// Reads the pieces with value(), so a short log line gives empty fields instead of an out-of-range
// access.
QList<LogLine> readLog(const QString& path) {
  QList<LogLine> out;
  for (const QStringList& quoted : Nginx::logLines(path))  // 0 status, 1 request, 3 authorization, 5 cap
    out.append(
        {quoted.value(0).trimmed().toInt(), quoted.value(1).section(u' ', 1, 1), quoted.value(3), quoted.value(5)});
  return out;
}

// The host settings are stored and loaded before the model is made, and the test's access is put
// in before any handle is opened. One origin serves both the ZodivA and the archive requests.
std::shared_ptr<ScannerModel> scanner(SettingsStore& store, const QString& origin) {
  store.set("zodivAHost", origin);
  store.set("zodivAEdge", true);
  ScannerHosts::load(store);
  auto s = std::make_shared<ScannerModel>(store, false);
  s->archiveAccess = std::make_shared<ChainAccess>(origin);
  return s;
}

// In the run on the X server: carol's history read from nginx and shown in a window.
void drawAndGrab(const QString& origin, const QString& out) {
  // The server keeps no state and this run has its own ChainAccess, so carol's chain starts again
  // at r0 and passes through the same pages.
  MemorySettingsStore store;
  auto s = scanner(store, origin);
  FakeAppActions app;
  Model m(true, ModelParts{store, Clock::system(), app, s, idleMarket(), idleLookup()});
  s->openRobin("carol");
  ASSERT_TRUE(spinUntil([&] { return !s->edgeLoading.get(); }, 20s));
  ASSERT_TRUE(s->edgeHistory.get());
  ASSERT_TRUE(shootInWindow(
      [&](QWidget* window) { return new SavedHistoryView(SavedHistoryView::Piece::panel, m, *s, window); }, out));
}

TEST(EndToEndSavedHistory, PagesReportsAndThePanelOverRealNginx) {
  if (qEnvironmentVariableIsSet(childOrigin))
    return drawAndGrab(qEnvironmentVariable(childOrigin), qEnvironmentVariable(childOut));
  REQUIRE_TOOL(Nginx::binary(), "nginx");
  // Checked before any setup, so without Xvfb the request checks are skipped as well as the
  // drawing.
  if (!XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString root = dir.path(), www = root + QStringLiteral("/www");
  const quint16 port = freePort();
  const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(port);

  // carol: nothing saved; then the posts over two pages; then the past handles too.
  const char* none = R"({"username":"carol","page":1,"reports":{},"absent":[],"counts":{},"checked":{}})";
  // Files are named handle-r<reports asked>-<page>. There is no r2 for carol because the history
  // is not read between her second and third reports.
  ASSERT_TRUE(writeFile(www + "/carol-r0-1.json", none));
  ASSERT_TRUE(writeFile(www + "/carol-r1-1.json", page("carol", 1, true, kFirst, R"({"posts":2})")));
  ASSERT_TRUE(
      writeFile(www + "/carol-r1-2.json",
                page("carol", 2, false, R"({"posts":{"username":"carol","posts":[{"id":"102"}]}})", R"({"posts":2})")));
  const char* both = R"({"posts":2,"username-history":1})";
  ASSERT_TRUE(writeFile(www + "/carol-r3-1.json", page("carol", 1, true, kFirst, both)));
  ASSERT_TRUE(writeFile(www + "/carol-r3-2.json", page("carol", 2, false, kSecond, both)));
  // Only r0 is needed for these two: their first report fails, and the history is not read again
  // after it.
  for (const char* user : {"dave", "erin"})
    ASSERT_TRUE(writeFile(www + QStringLiteral("/%1-r0-1.json").arg(QString::fromLatin1(user)),
                          QByteArray(none).replace("carol", user)));

  const QString saved = QStringLiteral("/api/external/social/saved/");
  const QString social = QStringLiteral("/api/external/social/social-");
  QString locations;
  // The rewrite turns /api/external/social/saved/carol/r1?page=2 into /carol-r1-2.json, taking the
  // page from the query, which the pattern itself does not see. `break` keeps the request in this
  // location; with `last` nginx would search for a location again and these headers would be lost.
  locations +=
      QStringLiteral(
          "    location ^~ %1 { add_header X-VELTRAX-Cache DATABASE always; add_header x-Veltrax-HISTORY 1 always; "
          "add_header X-Zirarad-Credits-Used 0 always; rewrite ^%1([a-z]+)/(r[0-9]+)$ /$1-$2-$arg_page.json break; }\n")
          .arg(saved);
  const auto report = [&](const char* kind, const char* user, const QString& body) {
    locations += QStringLiteral("    location = %1%2/%3 { %4 }\n")
                     .arg(social, QString::fromLatin1(kind), QString::fromLatin1(user), body);
  };
  report("posts", "carol",
         "add_header X-Veltrax-History 1 always; add_header x-zirarad-credits-used 3615 always; return 200 '';");
  // A 404 that still carries the history header and a cost: its credits count towards the total
  // and the chain goes on to the next report. Without `always` nginx would not add the headers to
  // a 404.
  report("username-history", "carol",
         "add_header X-Veltrax-History 1 always; add_header x-zirarad-credits-used 10844 always; return 404 '';");
  report("mentioned-tokens", "carol", "add_header x-zirarad-credits-used 0 always; return 412 '';");
  report("posts", "dave", "add_header x-zirarad-credits-used 0 always; return 429 '';");
  // /moved would answer like a stored report, so following the redirect would show up as a
  // success. No credits header is sent, which is why erin's spending is nullopt while dave's is 0.
  report("posts", "erin", QStringLiteral("return 301 %1/moved;").arg(origin));
  locations += QStringLiteral("    location = /moved { add_header X-Veltrax-History 1 always; return 200 ''; }\n");
  locations += QStringLiteral("    location ^~ /caller/ { return 404 '{}'; }\n");
  Nginx nginx;
  ASSERT_TRUE(nginx.start(root, port, locations,
                          QStringLiteral(R"($status "$request" "$http_authorization" "$http_x_veltrax_max_credits")")))
      << "nginx did not start; see " << root.toStdString() << "/error.log";

  {
    // One model serves all three handles in turn, so the error, posts and spending of one must not
    // carry over to the next.
    MemorySettingsStore store;
    auto s = scanner(store, origin);
    struct Case {
      const char* user;
      std::optional<QString> error;
      qsizetype posts;
      std::optional<qint64> spent;
    };
    // Carol's cost is 3615 + 10844 = 14459; the refused third report adds 0. She has 2 posts
    // although r1 and r3 both deliver them, and the 412 leaves them in place.
    for (const Case& c : {Case{"carol", "Price exceeds the limit · HTTP 412", 2, 3615 + 10844},
                          Case{"dave", "Request limit reached · HTTP 429", 0, 0},
                          Case{"erin", "Unavailable · HTTP 301", 0, std::nullopt}}) {
      s->openRobin(QString::fromLatin1(c.user));
      // Both flags must be down before the next handle is opened, so that no request of this one
      // is still running.
      ASSERT_TRUE(spinUntil([&] { return !s->edgeLoading.get() && !s->robinBusy.get(); }, 20s)) << c.user;
      ASSERT_TRUE(s->edgeHistory.get()) << c.user;
      EXPECT_EQ(s->edgeError.get(), c.error) << c.user;
      EXPECT_EQ(s->edgeHistory.get()->posts.size(), c.posts) << c.user;
      EXPECT_EQ(s->edgeSpent.get(), c.spent) << c.user;
    }
  }

  // Read before the drawing run, which sends carol's requests to the same server and would add
  // them to this log.
  const QList<LogLine> log = readLog(root + QStringLiteral("/access.log"));
  // The ZodivA requests run beside the archive's, through the same transport, without the token.
  QStringList asked, zodiva;
  for (const LogLine& l : log) {
    // The two kinds may interleave differently from run to run, but each keeps its own order,
    // hence two lists. Any path outside the archive's two prefixes lands in `zodiva`, so a visit
    // to /moved would fail that comparison.
    const bool archive = l.path.startsWith(saved) || l.path.startsWith(social);
    (archive ? asked : zodiva).append(l.path + u' ' + l.cap);
    EXPECT_EQ(l.authorization, archive ? QStringLiteral("Bearer e2e-token") : QStringLiteral("-"))
        << l.path.toStdString();
  }
  EXPECT_EQ(zodiva, (QStringList{"/caller/carol -", "/caller/dave -", "/caller/erin -"}));
  // The number after each report is the credit limit sent with it; history pages carry none.
  // Carol's history is read again after the stored posts (r1) and after the chain stops (r3).
  EXPECT_EQ(asked, (QStringList{
                       saved + "carol/r0?page=1 -",
                       social + "posts/carol 3615",
                       saved + "carol/r1?page=1 -",
                       saved + "carol/r1?page=2 -",
                       social + "username-history/carol 10844",
                       social + "mentioned-tokens/carol 10844",
                       saved + "carol/r3?page=1 -",
                       saved + "carol/r3?page=2 -",
                       saved + "dave/r0?page=1 -",
                       social + "posts/dave 3615",
                       saved + "erin/r0?page=1 -",
                       social + "posts/erin 3615",
                   }));

  // The panel in a window on the X server.
  const QImage shot = shotOnDisplay(QStringLiteral("EndToEndSavedHistory.PagesReportsAndThePanelOverRealNginx"),
                                    QStringLiteral("saved-history-panel.png"), QString::fromLatin1(childOut),
                                    {{QString::fromLatin1(childOrigin), origin}}, {640, 480}, 40s);
  ASSERT_FALSE(shot.isNull()) << "the drawing run failed";
  // Out of 640 by 480, or 307200, pixels this asks for less than 2 percent, so it shows that
  // something in this colour was drawn and says nothing about the text.
  EXPECT_GT(pixelsOfColour(shot, QColor(0x1A, 0x1A, 0x1C)), 5000);
}

}  // namespace
