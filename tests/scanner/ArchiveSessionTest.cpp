/*
 * Sends an archive request to a local server that answers with a redirect, and checks that the
 * session hands back the 302 itself and sends the key header without Accept or Cookie.
 */
#include "platform/fake/FakeClock.h"
#include "scanner/ArchiveSession.h"
#include "scanner/ScannerHosts.h"
#include "scanner/ScannerModel.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

namespace {

TEST(ArchiveSession, RefusesRedirectsWhateverTheCallerAsks) {
  TestHttpServer server;
  FakeClock clock;
  NetworkHttpClient foundation(clock);
  ArchiveSession session(foundation);
  TestHttpReply moved = TestHttpReply::redirect(302, server.url("/elsewhere").toString().toUtf8());
  moved.body = "moved";
  server.serve("GET", "/api/external/social/social-posts/alice", moved);
  // The target really answers, so a followed redirect would show up as a different status and a
  // second request.
  server.serve("GET", "/elsewhere", TestHttpReply::json("{}"));

  ScannerHosts hosts;
  hosts.archive = server.url("/").toString();
  // The host is set before the request is built, so that the request goes to the test server.
  ScannerHosts::set(hosts);
  std::optional<HttpRequest> request = ScannerModel::archiveRequest("alice", XReport::addresses, 1, "key-1");
  ASSERT_TRUE(request);
  request->followRedirects = true;
  auto outcome = awaitTask(session.send(*request, {}));
  ASSERT_TRUE(outcome.finished);
  EXPECT_EQ(outcome.get().status, 302);
  EXPECT_EQ(outcome.get().body, "moved");
  // One request means the target was not fetched; the assertion also guards the index below.
  ASSERT_EQ(server.requests().size(), 1u);
  const TestHttpRequest& sent = server.requests()[0];
  EXPECT_EQ(sent.header("x-dex-data-key"), "key-1");
  EXPECT_FALSE(sent.header("Accept"));
  EXPECT_FALSE(sent.header("Cookie"));
}

}  // namespace
