/*
 * Runs a table of host settings through WebHosts::keyedBase and compares each result with the
 * expected base address or with nullopt. Accepted settings lose outer white space and a trailing
 * slash, gain https when they name no scheme, and keep their letter case and port.
 */
#include "model/WebHosts.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(WebHosts, AKeyGoesOnlyToAPlainHost) {
  const struct {
    const char* setting;
    std::optional<QString> base;
  } cases[] = {
      {"api.example.test", "https://api.example.test"},
      {"API.Example.test:8443", "https://API.Example.test:8443"},
      {"https://get-api.test/", "https://get-api.test"},
      {"https://10.0.0.1", "https://10.0.0.1"},
      {"https://[2001:db8::1]:443", "https://[2001:db8::1]:443"},
      {"http://127.1:9", "http://127.1:9"},
      {"http://[::1%25lo]:9", "http://[::1%25lo]:9"},
      {"  api.test  ", "https://api.test"},
      {".api.test", std::nullopt},
      {"https://.api.test", std::nullopt},
      {"api.test.", std::nullopt},
      {"api..test", std::nullopt},
      {"'api.test'", std::nullopt},
      {"https://'api.test'", std::nullopt},
      {"\"api.test\"", std::nullopt},
      {"api test", std::nullopt},
      {"api%2Etest", std::nullopt},
      {"api_test.example", std::nullopt},
      {"api.test;x", std::nullopt},
      {"https://[v1.api]", std::nullopt},
      {"https://[::1%lo]", std::nullopt},
      {"https://[::1%25]", std::nullopt},
      {"https://", std::nullopt},
  };
  // The setting is streamed so that a failure names its row.
  for (const auto& c : cases) EXPECT_EQ(WebHosts::keyedBase(QString::fromLatin1(c.setting)), c.base) << c.setting;
}

}  // namespace
