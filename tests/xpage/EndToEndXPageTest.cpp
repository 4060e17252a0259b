// The X page readers over Debian's Chromium on a desktop of its own (Xvfb, openbox, at-spi2-core,
// x.com served over TLS by nginx): the home timeline's visible contracts, a private page refused,
// a scrolled page, another window activated mid-read, and a profile's visible posts. Every wait is
// bounded; the test stops what it starts.
#include "platform/AccessibilityTrust.h"
#include "platform/atspi/AtspiReader.h"
#include "platform/x11/X11Accessibility.h"
#include "platform/x11/X11Windows.h"
#include "support/ChromiumDesktop.h"
#include "support/EndToEnd.h"
#include "support/QtPrinters.h"
#include "support/XPages.h"
#include "xpage/VisibleProfile.h"
#include "xpage/XContracts.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;
using M = DEXInput::Mention;

// Runs `job` on the reader's thread and waits for its answer, at most `limit`.
template <class T>
std::optional<T> onReader(Accessibility& ax, std::function<T()> job, AXReadLimits limits = {},
                          std::chrono::milliseconds limit = 10s) {
  auto promise = std::make_shared<std::promise<T>>();
  std::future<T> answer = promise->get_future();
  ax.perform([promise, job] { promise->set_value(job()); }, std::move(limits));
  if (answer.wait_for(limit) != std::future_status::ready) return std::nullopt;
  return answer.get();
}

struct Reader {
  X11Accessibility& ax;
  std::shared_ptr<std::atomic<qint64>> front;
  std::optional<XContracts::Page> read(qint64 pid) {
    const XContracts::Reading r{&Clock::system(), front, std::make_shared<std::atomic<bool>>(false), {}};
    const auto page = onReader<std::optional<XContracts::Page>>(
        ax, [this, pid, r] { return XContracts::read(ax, pid, r); }, XContracts::limits(r));
    return page ? *page : std::nullopt;
  }
  // Reads until the page gives `items`, for at most `limit`; the last read.
  std::optional<XContracts::Page> until(qint64 pid, const QList<M>& items, std::chrono::milliseconds limit = 20s) {
    std::optional<XContracts::Page> page;
    (void)spinUntil(
        [&] {
          page = read(pid);
          return page && page->items == items;
        },
        limit);
    return page;
  }
};

bool xdotool(const ChromiumDesktop& desktop, const QStringList& arguments) {
  QProcess run;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", QString::fromLatin1(desktop.server.name));
  run.setProcessEnvironment(env);
  run.start("xdotool", arguments);
  return run.waitForFinished(8000) && run.exitCode() == 0;
}

class EndToEndXPage : public ::testing::Test {
protected:
  void SetUp() override {
    const QString missing = ChromiumDesktop::missingTool();
    REQUIRE_TOOL(missing.isEmpty() ? QStringLiteral("all there") : QString(), missing.toStdString());
    REQUIRE_TOOL(ChildProcess::find("xdotool"), "xdotool");
  }
};

TEST_F(EndToEndXPage, TheHomeTimelineGivesTheContractsOfItsVisiblePosts) {
  ChromiumDesktop desktop;
  desktop.pages = {{"/home", XPages::home()}, {"/messages/1", XPages::home()}};
  ASSERT_TRUE(desktop.start("/home")) << desktop.error.toStdString();
  X11Accessibility ax(desktop.server.name, [] { return AccessibilityTrust::trusted(); });
  Reader reader{ax, std::make_shared<std::atomic<qint64>>(desktop.pid())};

  // Only the two posts on screen: not the nav, the reply box, the dialog, the frame or the post
  // below the fold.
  const QList<M> visible{{XPages::address(0xA1), "$PEPE"}, {XPages::address(0xB2), "CA"}};
  const std::optional<XContracts::Page> page = reader.until(desktop.pid(), visible);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->items, visible);
  EXPECT_GT(page->viewport.width(), 500);
  EXPECT_GT(page->viewport.height(), 400);

  // Another process in front: nothing.
  reader.front->store(1);
  EXPECT_FALSE(reader.read(desktop.pid()));
  reader.front->store(desktop.pid());

  // A scrolled page gives what is on screen now.
  ASSERT_TRUE(xdotool(desktop, {"mousemove", "500", "400"}));
  ASSERT_TRUE(xdotool(desktop, {"key", "End"}));
  EXPECT_EQ(reader.until(desktop.pid(), {{XPages::address(0x6666), "CA"}})->items,
            (QList<M>{{XPages::address(0x6666), "CA"}}));

  // A private page: nothing, though the same posts are on it.
  ASSERT_TRUE(desktop.openTab("/messages/1"));
  EXPECT_TRUE(spinUntil(
      [&] {
        const auto url = onReader<std::optional<QString>>(ax, [&] {
          return AtspiReader::shared().frontDocumentURL(desktop.pid(), std::nullopt).value_or(QString());
        });
        return url && *url && (*url)->endsWith(u"/messages/1");
      },
      20s));
  EXPECT_FALSE(reader.read(desktop.pid()));
}

TEST_F(EndToEndXPage, AnotherWindowActivatedDuringTheReadGivesNothing) {
  ChromiumDesktop desktop;
  desktop.pages = {{"/home", XPages::home()}, {"/explore", XPages::home()}};
  ASSERT_TRUE(desktop.start("/home")) << desktop.error.toStdString();
  X11Accessibility ax(desktop.server.name, [] { return AccessibilityTrust::trusted(); });
  Reader reader{ax, std::make_shared<std::atomic<qint64>>(desktop.pid())};
  const std::unique_ptr<X11Windows> x = X11Windows::open(desktop.server.name);
  ASSERT_TRUE(x);
  const auto windows = [&] {
    std::vector<quint32> out;
    for (const X11Windows::Client& c : x->describe(x->clientList()))
      if (c.pid == desktop.pid() && !c.hidden) out.push_back(c.window);
    return out;
  };
  ASSERT_TRUE(desktop.openWindow("/explore"));
  ASSERT_TRUE(spinUntil([&] { return windows().size() == 2; }, 20s));
  const QList<M> visible{{XPages::address(0xA1), "$PEPE"}, {XPages::address(0xB2), "CA"}};
  ASSERT_TRUE(reader.until(desktop.pid(), visible));

  // Midway through the walk, at its first text, the other window is activated with xdotool and
  // the read waits until the bus has seen it.
  std::atomic<int> texts{0};
  struct Switching final : Accessibility {
    X11Accessibility& real;
    std::function<void()> midway;
    std::atomic<int>& texts;
    Switching(X11Accessibility& r, std::function<void()> m, std::atomic<int>& t)
        : real(r), midway(std::move(m)), texts(t) {}
    bool isProcessTrusted() const override { return real.isProcessTrusted(); }
    std::optional<AXValue> attribute(const AXElement& e, const QString& name) const override {
      if (name == u"AXValue" && texts++ == 0) midway();
      return real.attribute(e, name);
    }
    QList<std::optional<AXValue>> attributes(const AXElement& e, const QStringList& names) const override {
      return real.attributes(e, names);
    }
    bool setAttribute(const AXElement& e, const QString& n, const AXValue& v) override {
      return real.setAttribute(e, n, v);
    }
    bool performAction(const AXElement& e, const QString& a) override { return real.performAction(e, a); }
    std::optional<AXValue> parameterizedAttribute(const AXElement& e, const QString& n,
                                                  const AXValue& p) const override {
      return real.parameterizedAttribute(e, n, p);
    }
  };
  const quint32 active = x->activeWindow();
  quint32 other = 0;
  for (quint32 w : windows())
    if (w != active) other = w;
  ASSERT_NE(other, 0u);
  const Switching switching(
      ax,
      [&] {
        const AXElement app = Accessibility::application(desktop.pid());
        const auto before = ax.attribute(app, QStringLiteral("AXFocusedWindow"));
        xdotool(desktop, {"windowactivate", "--sync", QString::number(other)});
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 5000 && ax.attribute(app, QStringLiteral("AXFocusedWindow")) == before)
          std::this_thread::sleep_for(20ms);
      },
      texts);
  const XContracts::Reading r{&Clock::system(), reader.front, std::make_shared<std::atomic<bool>>(false), {}};
  // The deadline is the read's own; the switch takes longer than 0.7 s at times, so the read is
  // given room by a clock that stands still while the window changes.
  struct Paused final : Clock {
    std::atomic<double> at{0};
    Date now() const override { return Clock::system().now(); }
    Seconds uptime() const override { return Seconds(at.load()); }
    TimerHandle after(Seconds, std::function<void()>) override { return {}; }
    TimerHandle every(Seconds, Seconds, std::function<void()>) override { return {}; }
  } still;
  const XContracts::Reading held{&still, reader.front, r.cancelled, {}};
  const auto page = onReader<std::optional<XContracts::Page>>(
      ax, [&] { return XContracts::read(switching, desktop.pid(), held); }, XContracts::limits(held), 20s);
  ASSERT_TRUE(page);
  EXPECT_GE(texts.load(), 1);
  EXPECT_FALSE(*page);
  EXPECT_EQ(x->activeWindow(), other);
}

TEST_F(EndToEndXPage, AProfilesVisiblePostsAreRead) {
  ChromiumDesktop desktop;
  desktop.pages = {{"/alice", XPages::profile("alice", 3)}};
  ASSERT_TRUE(desktop.start("/alice")) << desktop.error.toStdString();
  X11Accessibility ax(desktop.server.name, [] { return AccessibilityTrust::trusted(); });
  const VisibleProfile::Reading r{&Clock::system(), std::make_shared<std::atomic<qint64>>(desktop.pid())};
  QList<VisibleProfile::Item> items;
  EXPECT_TRUE(spinUntil(
      [&] {
        items = onReader<QList<VisibleProfile::Item>>(
                    ax, [&] { return VisibleProfile::read(ax, desktop.pid(), QStringLiteral("Alice"), r); },
                    VisibleProfile::limits(r))
                    .value_or(QList<VisibleProfile::Item>());
        return items.size() == 3;
      },
      20s));
  ASSERT_EQ(items.size(), 3);  // the other account's post is not taken
  EXPECT_EQ(items[0].id, XPages::postID(1));
  EXPECT_TRUE(items[0].text.contains(XPages::address(0xC1))) << items[0].text.toStdString();
}

}  // namespace
