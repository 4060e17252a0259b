#pragma once
// Scripted stand-ins for the scanner's transport and market prices, and a scanner built on them.
//
// Both answer at once from a script by default; with `hold` on, calls wait until the test answers
// them, so it can act while a request is in flight.

#include "model/fake/FakeAppActions.h"
#include "platform/HttpClient.h"
#include "platform/fake/FakeClock.h"
#include "scanner/KOLPrices.h"
#include "scanner/ProjectDirectory.h"
#include "scanner/ScannerHosts.h"
#include "scanner/ScannerModel.h"

#include <coroutine>
#include <deque>
#include <functional>
#include <memory>

// A call that waits until the test settles it.
template <class T>
struct HeldCall {
  std::optional<T> value;
  std::exception_ptr error;
  bool done = false;
  std::coroutine_handle<> waiting;

  void settle() {
    done = true;
    if (auto h = std::exchange(waiting, {})) h.resume();
  }
  void answer(T v) {
    value = std::move(v);
    settle();
  }
  void fail(std::exception_ptr e) {
    error = std::move(e);
    settle();
  }
  // Holds no ownership: GCC 12 may destroy a temporary awaiter twice.
  struct Awaiter {
    HeldCall* call;
    bool await_ready() const noexcept { return call->done; }
    void await_suspend(std::coroutine_handle<> h) noexcept { call->waiting = h; }
    void await_resume() const noexcept {}
  };
  // The value, once settled: rethrows a failure.
  T take() {
    if (error) std::rethrow_exception(error);
    return *value;
  }
};

class ScriptedTransport final : public HttpClient {
public:
  using Responder = std::function<HttpResponse(const HttpRequest&)>;
  struct Call {
    HttpRequest request;
    CancelToken token;
    std::shared_ptr<HeldCall<HttpResponse>> held;
  };

  QCoro::Task<HttpResponse> send(HttpRequest request, CancelToken token) override {
    auto held = std::make_shared<HeldCall<HttpResponse>>();
    calls.push_back({request, token, held});
    if (!hold) {
      if (responder)
        held->answer(responder(request));
      else
        held->fail(std::make_exception_ptr(HttpError(HttpError::Kind::transport, QStringLiteral("no route"))));
    }
    typename HeldCall<HttpResponse>::Awaiter until{held.get()};
    co_await until;
    co_return held->take();
  }

  // The calls not settled yet, oldest first.
  std::vector<Call> open() const {
    std::vector<Call> out;
    for (const Call& c : calls)
      if (!c.held->done) out.push_back(c);
    return out;
  }

  bool hold = false;
  Responder responder;
  std::vector<Call> calls;
};

inline HttpResponse reply(int status, QByteArray body = {}, HttpHeaders headers = {}) {
  HttpResponse r;
  r.status = status;
  r.body = std::move(body);
  r.headers = std::move(headers);
  return r;
}

class ScriptedPrices final : public KOLPrices {
public:
  QCoro::Task<QHash<AssetKey, CallQuote>> latest(QList<AssetKey> keys, CancelToken) override {
    latestCalls.push_back(keys);
    auto held = std::make_shared<HeldCall<QHash<AssetKey, CallQuote>>>();
    heldLatest.push_back(held);
    if (!hold) {
      QHash<AssetKey, CallQuote> out;
      for (const AssetKey& k : keys)
        if (quotes.contains(k)) out.insert(k, quotes.value(k));
      held->answer(out);
    }
    typename HeldCall<QHash<AssetKey, CallQuote>>::Awaiter until{held.get()};
    co_await until;
    co_return held->take();
  }
  QCoro::Task<CallQuote> history(AssetKey key, CallQuote quote, double time, CancelToken) override {
    historyCalls.push_back({key, time});
    if (then) quote.then = then(key);
    quote.candleEnd = time - 60;
    co_return quote;
  }

  bool hold = false;
  QHash<AssetKey, CallQuote> quotes;
  std::function<std::optional<double>(const AssetKey&)> then;
  std::vector<QList<AssetKey>> latestCalls;
  std::vector<std::pair<AssetKey, double>> historyCalls;
  std::vector<std::shared_ptr<HeldCall<QHash<AssetKey, CallQuote>>>> heldLatest;
};

// A scanner on scripted doubles and a fake clock, with its archive on an https host.
struct ScannerRig {
  MemorySettingsStore store;
  FakeClock clock;
  FakeAppActions app;  // for the models made over the rig
  std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
  std::shared_ptr<ScriptedPrices> prices = std::make_shared<ScriptedPrices>();
  std::shared_ptr<ScriptedTransport> projectsTransport = std::make_shared<ScriptedTransport>();
  ProjectDirectory directory{*projectsTransport, clock};
  std::shared_ptr<ScannerModel> s;
  // The visible-page reads asked for, answered by the test; and the accessibility trust.
  struct VisibleRead {
    qint64 pid = 0;
    QString handle;
    std::function<void(QList<VisibleProfile::Item>)> done;
  };
  std::vector<VisibleRead> visibleReads;
  bool trusted = true;

  explicit ScannerRig(std::function<void(MemorySettingsStore&)> settings = {}) {
    store.set(QStringLiteral("zirAradHost"), QStringLiteral("archive.test"));
    store.set(QStringLiteral("defiLlamaHost"), QStringLiteral("https://llama.test"));
    if (settings) settings(store);
    projectsTransport->responder = [](const HttpRequest&) { return reply(200, "[]"); };
    s = std::make_shared<ScannerModel>(ScannerParts{store, false, clock, transport, prices, &directory,
                                                    [this](qint64 pid, QString handle, auto done) {
                                                      visibleReads.push_back({pid, handle, std::move(done)});
                                                    },
                                                    [this] { return trusted; }});
  }

  // A scanned handle with a well-formed key: ready for a batch.
  ScannerModel& scanned(const QString& name = QStringLiteral("alice"), bool automatic = false) {
    s->key = QStringLiteral("k-123");
    s->automaticReports = automatic;
    s->scan(name);
    return *s;
  }
};

inline QByteArray page(const QString& user, const char* rest) {
  return QStringLiteral("{\"username\":\"%1\",%2}").arg(user, QString::fromUtf8(rest)).toUtf8();
}
