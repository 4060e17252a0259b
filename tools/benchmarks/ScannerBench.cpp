// The scanner's two heavy steps on the main thread's watch:
// - the protocols list (5,000 entries, over 10 MiB) decoded and searched, with the longest pause of
//   the main thread meanwhile;
// - `accept` of posts page 20 with 2,000 posts held, and the `rebuild` after it.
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
  QCoro::Task<HttpResponse> send(HttpRequest, CancelToken) override {
    HttpResponse r;
    r.status = 200;
    r.body = body;
    co_return r;
  }
  QByteArray body;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void protocolsList(int runs) {
  const QByteArray list = protocolsFixture();
  BodyClient client(list);
  FakeClock clock;
  ProjectDirectory directory(client, clock);
  std::vector<double> totals, stalls;
  for (int i = 0; i < runs; ++i) {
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
    auto lookup = [&]() -> QCoro::Task<> {
      const QList<XProject> found = co_await directory.projects(QStringLiteral("alice"), {});
      if (found.size() != 2) std::fprintf(stderr, "unexpected match count %lld\n", qlonglong(found.size()));
      done = true;
      loop.quit();
    };
    auto task = lookup();
    // The step that runs before the first wait belongs to the main thread too.
    worst = std::max(worst, tick.nsecsElapsed() / 1e6);
    tick.restart();
    if (!done) loop.exec();
    totals.push_back(watch.nsecsElapsed() / 1e6);
    worst = std::max(worst, tick.nsecsElapsed() / 1e6);
    stalls.push_back(worst);
  }
  std::printf("protocols list (%.1f MiB, 5000 entries): decode and look-up median %.1f ms, worst %.1f ms; "
              "longest main-thread pause median %.1f ms, worst %.1f ms (%d runs)\n",
              list.size() / 1048576.0, median(totals), *std::max_element(totals.begin(), totals.end()),
              median(stalls), *std::max_element(stalls.begin(), stalls.end()), runs);
}

QList<XResult::Post> postsPage(int page) {
  QList<XResult::Post> out;
  for (int i = 0; i < 100; ++i) {
    const int n = page * 100 + i;
    QString text = QStringLiteral("gm frens, post %1 about $TOK%2 and the chart, see thread").arg(n).arg(n % 40);
    if (n % 5 == 0) text += QStringLiteral(" CA: 0x%1").arg(n % 60 + 1, 40, 16, QChar(u'0'));
    if (n % 11 == 0) text += QStringLiteral(" also 0x%1").arg(n % 90 + 7, 40, 16, QChar(u'0'));
    out.append({QString::number(1'000'000 + n), 1'700'000'000.0 + n, text, n % 13 == 0});
  }
  return out;
}

void acceptAndRebuild(int runs) {
  MemorySettingsStore store;
  FakeClock clock;
  BodyClient nothing({});
  ProjectDirectory directory(nothing, clock);
  auto s = std::make_shared<ScannerModel>(ScannerParts{store, false, clock, std::make_shared<BodyClient>(QByteArray()),
                                                       nullptr, &directory});
  for (int page = 1; page <= 19; ++page) {
    XResult r{QStringLiteral("alice")};
    r.posts = postsPage(page);
    s->accept(r, XReport::addresses, page);
  }
  XResult tokens{QStringLiteral("alice")};
  QList<XResult::Mention> mentions;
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
    s->accept(last, XReport::addresses, 20);
    s->rebuild();
    times.push_back(watch.nsecsElapsed() / 1e6);
  }
  std::printf("accept of posts page 20 (%lld posts held, %lld addresses, %lld calls) plus rebuild: median %.2f ms, "
              "worst %.2f ms (%d runs)\n",
              qlonglong(s->posts().size()), qlonglong(s->hits->size()), qlonglong(s->calls->size()), median(times),
              *std::max_element(times.begin(), times.end()), runs);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  protocolsList(10);
  acceptAndRebuild(50);
  return 0;
}
