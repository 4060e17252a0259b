// The visible-post scan on Debian's Chromium, on a desktop of its own (Xvfb, openbox, at-spi2-core,
// the X host served over TLS): the median read of a 30-post timeline, and of a page of short posts
// all on screen, each with the walk's visits and the attributes it asked counted.
#include "BenchModules.h"
#include "Measure.h"
#include "platform/x11/X11Accessibility.h"
#include "support/ChromiumDesktop.h"
#include "support/XPages.h"
#include "xpage/XContracts.h"

#include <QCoreApplication>

#include <atomic>
#include <cstdio>
#include <future>

namespace {

// Counts what the walk asks: one attribute read per visit, and every call.
class Counting final : public Accessibility {
public:
  explicit Counting(const Accessibility& real) : real(real) {}
  bool isProcessTrusted() const override { return real.isProcessTrusted(); }
  std::optional<AXValue> attribute(const AXElement& e, const QString& name) const override {
    ++calls;
    return real.attribute(e, name);
  }
  QList<std::optional<AXValue>> attributes(const AXElement& e, const QStringList& names) const override {
    ++visits;
    calls += int(names.size());
    return real.attributes(e, names);
  }
  bool setAttribute(const AXElement&, const QString&, const AXValue&) override { return false; }
  bool performAction(const AXElement&, const QString&) override { return false; }
  std::optional<AXValue> parameterizedAttribute(const AXElement& e, const QString& n, const AXValue& p) const override {
    ++calls;
    return real.parameterizedAttribute(e, n, p);
  }
  const Accessibility& real;
  mutable std::atomic<int> visits{0}, calls{0};
};

struct Run {
  double ms = 0;
  std::optional<XContracts::Page> page;
  int visits = 0, calls = 0;
};

Run readOnce(X11Accessibility& ax, qint64 pid, const XContracts::Reading& reading) {
  auto promise = std::make_shared<std::promise<Run>>();
  auto answer = promise->get_future();
  ax.perform(
      [&ax, pid, reading, promise] {
        Counting counting(ax);
        Run r;
        r.ms = timed([&] { r.page = XContracts::read(counting, pid, reading); });
        r.visits = counting.visits;
        r.calls = counting.calls;
        promise->set_value(r);
      },
      XContracts::limits(reading));
  if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return {};
  return answer.get();
}

// Reads of the front page once it gives at least `least` contracts, each expected to give as many
// as that first one; false when it never does, or the median misses the aim.
bool measure(ChromiumDesktop& desktop, X11Accessibility& ax, const char* name, int least, double aim) {
  const XContracts::Reading reading{&Clock::system(),
                                    std::make_shared<std::atomic<qint64>>(desktop.pid()),
                                    std::make_shared<std::atomic<bool>>(false),
                                    {}};
  QElapsedTimer waited;
  waited.start();
  Run r;
  while ((r = readOnce(ax, desktop.pid(), reading)).page == std::nullopt || int(r.page->items.size()) < least) {
    if (waited.elapsed() > 30000) {
      std::fprintf(stderr, "xpage: %s never gave %d contracts (last: %s, %d)\n", name, least,
                   r.page ? "a page" : "nothing", r.page ? int(r.page->items.size()) : 0);
      return false;
    }
    QCoreApplication::processEvents();
  }
  const int items = int(r.page->items.size());
  constexpr int reads = 25;
  std::vector<double> times;
  int visits = 0, calls = 0, wrong = 0;
  for (int i = 0; i < reads; ++i) {
    r = readOnce(ax, desktop.pid(), reading);
    if (!r.page || int(r.page->items.size()) != items) ++wrong;
    times.push_back(r.ms);
    visits = r.visits;
    calls = r.calls;
  }
  const double m = median(times);
  std::printf(
      "XContracts.read, %s: median %.1f ms, longest %.1f ms over %d reads (%d wrong); %d contracts, %d visits, "
      "%d attributes asked; aim under %.0f ms\n",
      name, m, *std::max_element(times.begin(), times.end()), reads, wrong, items, visits, calls, aim);
  return !wrong && m < aim;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  useBuiltModules();
  if (const QString missing = ChromiumDesktop::missingTool(); !missing.isEmpty()) {
    std::fprintf(stderr, "xpage: %s is not installed\n", qPrintable(missing));
    return 1;
  }
  ChromiumDesktop desktop;
  desktop.pages = {{"/home", XPages::timeline(30)}, {"/explore", XPages::dense(122)}};
  if (!desktop.start(QStringLiteral("/home"))) {
    std::fprintf(stderr, "xpage: %s\n", qPrintable(desktop.error));
    return 1;
  }
  X11Accessibility ax(desktop.server.name);
  bool ok = measure(desktop, ax, "30-post timeline", 1, 150);
  if (!desktop.openTab(QStringLiteral("/explore"))) {
    std::fprintf(stderr, "xpage: the dense page did not open\n");
    return 1;
  }
  ok = measure(desktop, ax, "dense page", 0, 500) && ok;
  return ok ? 0 : 1;
}
