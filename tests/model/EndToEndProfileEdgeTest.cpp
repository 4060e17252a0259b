// The right edge's read of the front tab on Debian's Chromium: the X host served over TLS by a
// local nginx, the window manager telling which window is in front or minimised.
#include "model/ProfileEdge.h"
#include "platform/FrontTab.h"
#include "platform/HttpClient.h"
#include "platform/ScriptRunner.h"
#include "platform/x11/X11Windows.h"
#include "platform/x11/X11Workspace.h"
#include "support/ChromiumDesktop.h"
#include "support/EndToEnd.h"
#include "support/TestHttpServer.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Kind = ProfileEdge::Match::Kind;

std::string shown(const ProfileEdge::Match& m) {
  return std::to_string(int(m.kind)) + " " + m.handle.toStdString() + " " + m.id.toStdString();
}

QString text(const ScriptResult& r) {
  return r.value ? r.value->string : QStringLiteral("<no value>");
}

TEST(EndToEndProfileEdge, ChromiumsFrontTabOpensWhatItShowsAndNothingWhenMinimised) {
  const QString missing = ChromiumDesktop::missingTool();
  REQUIRE_TOOL(missing.isEmpty() ? QStringLiteral("all there") : QString(), missing.toStdString());
  ChromiumDesktop desktop;
  ASSERT_TRUE(desktop.start("/alice")) << desktop.error.toStdString();
  X11Workspace workspace(DesktopEntries(), desktop.server.name);
  const std::unique_ptr<ScriptRunner> scripts = ScriptRunner::createSystem(HttpClient::shared(), workspace);
  const DesktopServices services{&workspace, nullptr, scripts.get(), nullptr, QCoreApplication::applicationPid()};
  const std::unique_ptr<FrontTab> tab = FrontTab::createSystem(workspace, FrontTab::systemWindows());
  const FrontTabScript asked{QStringLiteral("com.google.Chrome"), true};

  struct Case {
    const char* path;
    ProfileEdge::Match match;
  };
  const Case cases[] = {
      {"/alice", {Kind::profile, "alice", {}}},
      {"/alice/status/1790000000000000001", {Kind::post, "alice", "1790000000000000001"}},
      {"/i/status/1790000000000000001", {Kind::other, {}, {}}},
  };
  bool first = true;
  for (const Case& c : cases) {
    if (!std::exchange(first, false)) {
      ASSERT_TRUE(desktop.openTab(c.path)) << c.path;
    }
    // The page reaches the bus some time after it loads.
    ScriptResult last;
    EXPECT_TRUE(spinUntil(
        [&] {
          last = awaitTask(tab->read(asked)).value.value_or(ScriptResult{});
          return last.value == ScriptValue::text(ChromiumDesktop::url(c.path));
        },
        30s))
        << c.path << ": last read " << text(last).toStdString();
    // The window manager may make the browser's window active some time after it appears.
    ASSERT_TRUE(spinUntil(
        [&] {
          const std::optional<RunningApplication> front = workspace.frontmostApplication();
          return front && front->pid == desktop.pid();
        },
        20s))
        << c.path;
    // A loaded machine can keep the bus from answering within the read's time-out, which reads
    // as `other`; a wrong kind or handle stays wrong until the deadline.
    ProfileEdge::Match seen;
    EXPECT_TRUE(spinUntil(
        [&] {
          const auto match = awaitTask(ProfileEdge::read(services));
          seen = match.finished ? *match.value : ProfileEdge::Match{};
          return seen == c.match;
        },
        20s))
        << c.path << ": " << shown(seen);
  }

  // Minimised: Chromium's own accessibility states still show the window for seconds, the
  // window manager's do not.
  const std::optional<RunningApplication> front = workspace.frontmostApplication();
  ASSERT_TRUE(front && front->pid == desktop.pid());
  const std::unique_ptr<X11Windows> x = X11Windows::open(desktop.server.name);
  ASSERT_TRUE(x && x->requestMinimize(quint32(front->windowID)));
  const FrontTab::WindowSource windows = FrontTab::systemWindows();
  ASSERT_TRUE(spinUntil(
      [&] {
        const auto listed = windows(desktop.pid());
        return listed && !listed->empty() &&
               std::all_of(listed->begin(), listed->end(), [](const FrontTab::Window& w) { return w.minimised; });
      },
      10s));
  EXPECT_EQ(text(awaitTask(tab->read(asked)).value.value_or(ScriptResult{})), QString());
  EXPECT_EQ(awaitTask(ProfileEdge::read(services)).value, ProfileEdge::Match{});
}

}  // namespace
