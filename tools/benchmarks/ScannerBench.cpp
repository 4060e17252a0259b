// The scanner's two heavy steps on the main thread's watch:
// - the protocols list (5,000 entries, over 10 MiB) decoded and searched, with the longest pause of
//   the main thread meanwhile;
// - `accept` of posts page 20 with 2,000 posts held, and the `rebuild` after it;
// - the public lookup's main-thread steps with 200 saved accounts at their limits: the three parts
//   of a handle lookup applied, `acceptPublic` of 100 posts, `storeX`, and `load` of the records.
#include "platform/fake/FakeClock.h"
#include "scanner/ProjectDirectory.h"
#include "scanner/ScannerHosts.h"
#include "scanner/ScannerModel.h"
#include "support/ProtocolsFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Serves one body at once, as a network that delivered it would.
class BodyClient final : public HttpClient {
public:
  explicit BodyClient(QByteArray body) : body(std::move(body)) {}
  // Ignores the request and completes without suspending, so a caller awaiting it goes on without
  // a turn of the event loop.
  QCoro::Task<HttpResponse> send(HttpRequest, CancelToken) override {
    HttpResponse r;
    r.status = 200;
    r.body = body;
    co_return r;
  }
  QByteArray body;
};

// Sorts its own copy and needs at least one value. With an even count it takes the upper middle
// one: the sixth smallest of 10.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Two figures come out of each run: the whole time until the answer, and the longest gap between
// ticks of a 1 ms timer on the main thread. Whatever blocks that thread also holds back the timer,
// so a 30 ms block shows up as a gap of about 30 ms.
void protocolsList(int runs) {
  const QByteArray list = protocolsFixture();
  BodyClient client(list);
  FakeClock clock;
  ProjectDirectory directory(client, clock);
  std::vector<double> totals, stalls;
  for (int i = 0; i < runs; ++i) {
    // Makes the held list count as long out of date, so that each run decodes it again instead of
    // answering from the previous run's copy.
    directory.loaded = distantPast;
    QElapsedTimer watch, tick;
    double worst = 0;
    bool done = false;
    QTimer pulse;
    pulse.setTimerType(Qt::PreciseTimer);
    QObject::connect(&pulse, &QTimer::timeout, [&] {
      worst = std::max(worst, tick.nsecsElapsed() / 1e6);
      tick.restart();
    });
    QEventLoop loop;
    watch.start();
    tick.start();
    pulse.start(1);
    // The coroutine reaches its captures through this closure object, so the closure has a name
    // and outlives the wait below. A temporary lambda would leave them dangling after the first
    // suspension.
    auto lookup = [&]() -> QCoro::Task<> {
      const QList<XProject> found = co_await directory.projects(QStringLiteral("alice"), {});
      // The fixture is expected to hold two entries for alice; another count is reported on
      // stderr, apart from the results, and the run goes on.
      if (found.size() != 2) std::fprintf(stderr, "unexpected match count %lld\n", qlonglong(found.size()));
      done = true;
      loop.quit();
    };
    auto task = lookup();
    // The step that runs before the first wait belongs to the main thread too.
    worst = std::max(worst, tick.nsecsElapsed() / 1e6);
    tick.restart();
    // A quit sent before the loop runs has no effect, so if the lookup already finished inside the
    // call above, entering the loop would hang.
    if (!done) loop.exec();
    totals.push_back(watch.nsecsElapsed() / 1e6);
    // Counts the stretch since the last tick too: the step that finished the lookup may have
    // blocked the thread with no tick after it.
    worst = std::max(worst, tick.nsecsElapsed() / 1e6);
    stalls.push_back(worst);
  }
  std::printf(
      "protocols list (%.1f MiB, 5000 entries): decode and look-up median %.1f ms, worst %.1f ms; "
      "longest main-thread pause median %.1f ms, worst %.1f ms (%d runs)\n",
      list.size() / 1048576.0, median(totals), *std::max_element(totals.begin(), totals.end()), median(stalls),
      *std::max_element(stalls.begin(), stalls.end()), runs);
}

// Numbers run on across pages: page 1 holds 100 to 199 and page 20 holds 2000 to 2099, so ids and
// times neither overlap nor leave gaps.
QList<XResult::Post> postsPage(int page) {
  QList<XResult::Post> out;
  for (int i = 0; i < 100; ++i) {
    const int n = page * 100 + i;
    QString text = QStringLiteral("gm frens, post %1 about $TOK%2 and the chart, see thread").arg(n).arg(n % 40);
    // The added 1 keeps the address from being zero. Post 110 meets both conditions and carries
    // two addresses: 110 % 60 + 1 = 51, ending in 33, and 110 % 90 + 7 = 27, ending in 1b.
    if (n % 5 == 0) text += QStringLiteral(" CA: 0x%1").arg(n % 60 + 1, 40, 16, QChar(u'0'));
    if (n % 11 == 0) text += QStringLiteral(" also 0x%1").arg(n % 90 + 7, 40, 16, QChar(u'0'));
    out.append({QString::number(1'000'000 + n), 1'700'000'000.0 + n, text, n % 13 == 0});
  }
  return out;
}

// Fills the model with 1,900 posts and 400 mentions untimed, then times the last page on top of
// them.
void acceptAndRebuild(int runs) {
  MemorySettingsStore store;
  FakeClock clock;
  BodyClient nothing({});
  ProjectDirectory directory(nothing, clock);
  auto s = std::make_shared<ScannerModel>(
      ScannerParts{store, false, clock, std::make_shared<BodyClient>(QByteArray()), nullptr, &directory});
  for (int page = 1; page <= 19; ++page) {
    XResult r{QStringLiteral("alice")};
    r.posts = postsPage(page);
    s->accept(r, XReport::addresses, page);
  }
  XResult tokens{QStringLiteral("alice")};
  QList<XResult::Mention> mentions;
  // Every third mention is on base, the others on robinhood. The post ids step by five from
  // 1,000,100 to 1,002,095, so each names a generated post; the last 20, from i = 380, name posts
  // of page 20, which has not been accepted yet.
  for (int i = 0; i < 400; ++i)
    mentions.append({QStringLiteral("tok%1").arg(i % 40), i % 3 ? QStringLiteral("robinhood") : QStringLiteral("base"),
                     QStringLiteral("0x%1").arg(i % 60 + 1, 40, 16, QChar(u'0')), std::nullopt,
                     QString::number(1'000'100 + i * 5), 1'700'000'000.0 + i, std::nullopt});
  tokens.mentions = mentions;
  s->accept(tokens, XReport::tokens, 1);
  XResult last{QStringLiteral("alice")};
  last.posts = postsPage(20);
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer watch;
    watch.start();
    // Each run hands over the same page 20, so after the first run its posts are ones the model
    // was already given.
    s->accept(last, XReport::addresses, 20);
    s->rebuild();
    times.push_back(watch.nsecsElapsed() / 1e6);
  }
  std::printf(
      "accept of posts page 20 (%lld posts held, %lld addresses, %lld calls) plus rebuild: median %.2f ms, "
      "worst %.2f ms (%d runs)\n",
      qlonglong(s->posts().size()), qlonglong(s->hits->size()), qlonglong(s->calls->size()), median(times),
      *std::max_element(times.begin(), times.end()), runs);
}

// FxTwitter's three answers to a handle lookup, at once.
class FxClient final : public HttpClient {
public:
  // Chooses the answer by the end of the path; a path with neither ending gets the user record.
  // The same author object goes into the user answer and each post, so their ids agree.
  QCoro::Task<HttpResponse> send(HttpRequest request, CancelToken) override {
    HttpResponse r;
    r.status = 200;
    const QString path = request.url.path();
    const QByteArray author = R"({"id":"4200000001","screen_name":"alice","name":"Alice","followers":12})";
    if (path.endsWith(u"/about")) {
      r.body = R"({"code":200,"about_account":{"username_changes":{"count":2}}})";
    } else if (path.endsWith(u"/statuses")) {
      QByteArrayList list;
      // Starting at 10 keeps the suffix at two digits, so all 20 ids have 19 digits, ending in 110
      // to 129.
      for (int i = 0; i < 20; ++i)
        list
            << R"({"id":"17900000000000001)" + QByteArray::number(10 + i) +
                   R"(","type":"status","provider":"twitter","text":"gm $TOK CA 0x2e8c31162b855a2ffa90f6f8634643ad6f111e18",)"
                   R"("created_timestamp":1700000000,"reposted_by":null,"author":)" +
                   author + "}";
      r.body = R"({"code":200,"results":[)" + list.join(',') + "]}";
    } else {
      r.body = R"({"code":200,"user":)" + author + "}";
    }
    co_return r;
  }
};

// The steps run in a fixed order on one model, and each reading restarts the watch, so resets and
// checks between them are not counted.
void publicSteps(int runs) {
  MemorySettingsStore store;
  FakeClock clock;
  BodyClient nothing({});
  ProjectDirectory directory(nothing, clock);
  auto s = std::make_shared<ScannerModel>(
      ScannerParts{store, false, clock, std::make_shared<FxClient>(), nullptr, &directory});
  QHash<QString, XObservation> saved;
  for (int a = 0; a < 200; ++a) {
    XObservation o;
    for (int i = 0; i < 40; ++i) o.aliases.append({QStringLiteral("handle_%1_%2").arg(a).arg(i), clock.now()});
    // Accounts are 1,000 ids apart and deleted ids start 500 further on, so no id is shared:
    // account 0 uses 0 to 59 and 500 to 559, account 1 starts at 1000.
    for (int i = 0; i < 60; ++i) o.postIDs.append(QString::number(1'800'000'000'000'000'000LL + a * 1000 + i));
    for (int i = 0; i < 60; ++i) o.deleted.append(QString::number(1'800'000'000'000'000'000LL + a * 1000 + 500 + i));
    // The account with a = 1 has id 4200000001, the one FxClient answers with, so the lookup meets
    // an account already saved and the record count can stay at 200.
    saved.insert(QString::number(4'200'000'000LL + a), o);
  }
  s->observations = saved;
  s->freeX = true;
  QList<XResult::Post> hundred;
  // These ids end in 500 to 599, clear of the 20 that the lookup brings.
  for (int i = 0; i < 100; ++i)
    hundred.append({QString::number(1'790'000'000'000'000'500LL + i), 1'700'000'000.0 + i,
                    QStringLiteral("gm post %1").arg(i), false});

  std::vector<double> lookups, accepts, stores, loads;
  for (int i = 0; i < runs; ++i) {
    // Comes before the handle and input are set, so that each lookup starts from a cleared
    // profile.
    s->resetProfile();
    s->handle = QStringLiteral("alice");
    s->input = QStringLiteral("@alice");
    QElapsedTimer watch;
    watch.start();
    s->fetchPublic(std::nullopt, std::nullopt);  // the client answers at once: all three parts applied
    lookups.push_back(watch.nsecsElapsed() / 1e6);
    if (!s->watching() || s->posts().size() != 20) std::fprintf(stderr, "the lookup did not land\n");

    s->resetReports();
    watch.restart();
    s->acceptPublic(hundred);
    accepts.push_back(watch.nsecsElapsed() / 1e6);

    watch.restart();
    s->storeX();
    stores.push_back(watch.nsecsElapsed() / 1e6);

    watch.restart();
    // Reads back from the store, so it has to follow `storeX`; the count below confirms that all
    // 200 records came through.
    const auto loaded = XObservation::load(store, false);
    loads.push_back(watch.nsecsElapsed() / 1e6);
    if (loaded.size() != 200) std::fprintf(stderr, "loaded %lld records\n", qlonglong(loaded.size()));
  }
  std::printf(
      "public lookup with 200 saved accounts at their limits (%.0f KiB stored), median / worst of %d runs: "
      "handle lookup's three parts applied %.2f / %.2f ms; acceptPublic of 100 posts %.2f / %.2f ms; "
      "storeX %.2f / %.2f ms; load %.2f / %.2f ms\n",
      store.data(XObservation::storageName)->size() / 1024.0, runs, median(lookups),
      *std::max_element(lookups.begin(), lookups.end()), median(accepts),
      *std::max_element(accepts.begin(), accepts.end()), median(stores),
      *std::max_element(stores.begin(), stores.end()), median(loads), *std::max_element(loads.begin(), loads.end()));
}

}  // namespace

// The application object comes first because the timer and event loop in `protocolsList` depend on
// it.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  protocolsList(10);
  acceptAndRebuild(50);
  publicSteps(30);
  return 0;
}
