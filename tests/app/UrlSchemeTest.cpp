// URLs of the app's scheme, the Services entry, the browser bridge switch, the hand-over from a
// later process, and the activations that feed the recents.
#include "app/Instance.h"
#include "app/LaunchFixture.h"
#include "dex/BrowserAsset.h"
#include "dex/DEXLookup.h"
#include "dex/VedezeRUR.h"
#include "platform/Browsers.h"
#include "platform/ServicePasteboard.h"
#include "scanner/ScannerModel.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// A 0x prefix and 40 hex digits in lower case. The tests below compare it whole with the proposed
// asset and the DEX query, so a change of spelling on the way would show.
const QString address = QStringLiteral("0x2e8c31162b855a2ffa90f6f8634643ad6f111e18");

// An accepted ticker comes back in capitals behind a dollar sign, weth as $WETH, while an accepted
// address keeps its spelling. The refused rows return nullopt, not an empty string.
TEST(UrlScheme, TokenURLs) {
  struct Case {
    QString url;
    std::optional<QString> value;
  };
  // The capital E makes this differ from `address`, so a parser that lowered the case of addresses
  // would fail the token row below.
  const QString mixed = QStringLiteral("0x2E8c31162b855a2ffa90f6f8634643ad6f111e18");
  // Refusals sit close to accepted forms: 17 letters, digits alone, 39 or 41 hex digits, a
  // trailing slash, a query, a scheme in capitals. W%45TH is refused although the escape decodes
  // to WETH.
  for (const Case& t :
       {Case{"veltrax://dex/ticker/weth", "$WETH"}, Case{"veltrax://dex/ticker/A_1", "$A_1"},
        Case{"veltrax://dex/ticker/ABCDEFGHIJKLMNOPQ", std::nullopt}, Case{"veltrax://dex/ticker/WE-TH", std::nullopt},
        Case{"veltrax://dex/ticker/", std::nullopt}, Case{"veltrax://dex/ticker/123", std::nullopt},
        Case{"veltrax://dex/ticker/W%45TH", std::nullopt}, Case{"veltrax://dex/token/" + mixed, mixed},
        Case{"veltrax://dex/token/" + mixed + "/", std::nullopt},
        Case{"veltrax://dex/token/" + mixed.chopped(1), std::nullopt},
        Case{"veltrax://dex/token/" + mixed + "0", std::nullopt},
        Case{"veltrax://dex/token/" + mixed + "?a=b", std::nullopt}, Case{"VELTRAX://dex/ticker/WETH", std::nullopt},
        Case{"veltrax://dex/ticker/WETH" + QString(70, u'A'), std::nullopt}})
    EXPECT_EQ(browserAsset(t.url), t.value) << t.url;
}

// Runs the refused requests first, while the panel is still hidden, because after the first
// accepted URL visibility could no longer tell them apart.
TEST(UrlScheme, WhileRunning) {
  Launch l({"--background"});
  l.c->openURLs({"veltrax://scanner/"});  // not the scanner URL, and no token
  l.c->openURLs({"veltrax://Scanner"});
  l.c->openURLs({"veltrax://scanner", "veltrax://dex/ticker/WETH"});  // more than one
  // One check covers the three calls above; if one of them had acted, the panel would be showing.
  EXPECT_FALSE(l.visible());
  l.c->openURLs({"veltrax://dex/ticker/weth"});
  ASSERT_TRUE(l.visible());
  EXPECT_EQ(l.m().page.get(), Page::dex);
  EXPECT_EQ(l.m().proposedAsset.get(), QStringLiteral("$WETH"));
  EXPECT_EQ(l.windowing.activations, 0);  // a token only brings the panel forward
  l.c->openURLs({"veltrax://scanner"});
  EXPECT_EQ(l.m().page.get(), Page::scanner);
  // The count goes from 0 to 1 here: the scanner URL activates the app, which the ticker URL
  // before it did not.
  EXPECT_EQ(l.windowing.activations, 1);
}

// URLs opened from the callback arrive before launching has finished and must be held. The scanner
// request then decides the page although two tickers came first, and the later ticker replaces the
// earlier one.
TEST(UrlScheme, BeforeLaunchingFinished) {
  Launch both({"--background"}, [](Launch& l) {
    l.c->openURLs({"veltrax://dex/ticker/ONE"});
    l.c->openURLs({"veltrax://dex/ticker/TWO"});
    l.c->openURLs({"veltrax://scanner"});
  });
  EXPECT_TRUE(both.visible());
  EXPECT_EQ(both.m().page.get(), Page::scanner);
  EXPECT_EQ(both.parts().stagedAsset(), QStringLiteral("$TWO"));  // only the later one, and not used

  // With no scanner URL beside it the held token is used. A second Launch keeps what the first one
  // staged out of this check.
  Launch token({"--background"}, [](Launch& l) { l.c->openURLs({"veltrax://dex/token/" + address}); });
  EXPECT_EQ(token.m().page.get(), Page::dex);
  EXPECT_EQ(token.m().proposedAsset.get(), address);
}

TEST(UrlScheme, TheServicesEntryReadsOnlyTheSelection) {
  struct Case {
    const char* name;
    ServicePasteboard board;
    std::optional<Page> page;  // none: refused with "Token format"
  };
  // The kind of pasteboard counts before its text: the clipboard row holds a valid address and is
  // still refused. So is an address next to the words "seed phrase", while one behind "CA: " is
  // accepted.
  for (const Case& t : {Case{"clipboard", {ServicePasteboard::general, address}, std::nullopt},
                        Case{"no text", {ServicePasteboard::selection, std::nullopt}, std::nullopt},
                        Case{"nothing found", {ServicePasteboard::selection, "hello there"}, std::nullopt},
                        Case{"secret words", {ServicePasteboard::selection, "my seed phrase " + address}, std::nullopt},
                        Case{"profile", {ServicePasteboard::selection, "@alice"}, Page::scanner},
                        Case{"contract address line", {ServicePasteboard::selection, "CA: " + address}, Page::dex}}) {
    // A new Launch for each row, so that a hidden panel and an activation count of exactly 1
    // belong to this row alone.
    Launch l({"--background"});
    const std::optional<QString> error = l.c->openInVeltrax(t.board);
    if (!t.page) {
      EXPECT_EQ(error, QStringLiteral("Token format")) << t.name;
      EXPECT_FALSE(l.visible()) << t.name;
      continue;
    }
    EXPECT_FALSE(error) << t.name;
    EXPECT_EQ(l.m().page.get(), *t.page) << t.name;
    EXPECT_EQ(l.windowing.activations, 1) << t.name;
  }
  // Both selections go to the same running copy, and the text lands in the field of the page it
  // opens: a profile in the scanner's input, an address in the DEX query.
  Launch l({"--background"});
  l.c->openInVeltrax({ServicePasteboard::selection, "@alice"});
  EXPECT_EQ(l.m().scanner->input.get(), QStringLiteral("@alice"));
  l.c->openInVeltrax({ServicePasteboard::selection, address});
  EXPECT_EQ(l.m().dex->query.get(), address);
}

TEST(UrlScheme, DemoRunsOfferNoServicesEntry) {
  // Set in the callback, so the flag already holds while launching finishes. The address used here
  // opens the DEX page in the test above, which leaves the flag as the cause of the refusal.
  Launch l({"--background"}, [](Launch&) { process::testing = true; });
  EXPECT_EQ(l.c->openInVeltrax({ServicePasteboard::selection, address}), QStringLiteral("Token format"));
  // The flag belongs to the whole process and would change the tests that run later. The check
  // above is an EXPECT, so this line is reached even when it fails.
  process::testing = false;
}

TEST(UrlScheme, HandedOverRequests) {
  Launch l({"--background"});
  // The reply's first byte is the verdict: 1 for a request that was taken, 0 for a refused one,
  // with the reason as text behind it.
  EXPECT_EQ(Instance::receive(*l.c, Instance::openURLs, "veltrax://scanner"), QByteArray(1, '\x01'));
  EXPECT_EQ(l.m().page.get(), Page::scanner);
  l.c->hide();
  // Two URLs in one request are one request of two: ignored, but taken.
  EXPECT_EQ(Instance::receive(*l.c, Instance::openURLs, "veltrax://scanner\nveltrax://scanner"), QByteArray(1, '\x01'));
  EXPECT_FALSE(l.visible());
  // The length has to be given, because the reply begins with a zero byte and would otherwise be
  // read as an empty string: 1 byte plus the 12 of "Token format" make 13.
  EXPECT_EQ(Instance::receive(*l.c, Instance::openInVeltrax, "hello"), QByteArray("\x00Token format", 13));
  // An unknown kind of request gets no reply at all, which differs from a refusal with a reason.
  EXPECT_EQ(Instance::receive(*l.c, 99, "x"), std::nullopt);
  // Picks the URLs out of a command line, dropping the program path and the option. It passes on
  // Veltrax:x without judging it, so the verdict is left to the receiver.
  EXPECT_EQ(Instance::urlArguments({"/usr/bin/veltrax", "--background", "veltrax://scanner", "Veltrax:x"}),
            (QStringList{"veltrax://scanner", "Veltrax:x"}));
}

TEST(UrlScheme, AnOverlongSelectionTravelsCutPastTheGrammarsLimit) {
  struct Case {
    QString text;
    qsizetype bytes;
  };
  const QString a(1, u'a');
  const QString e(1, QChar(0xE9));                    // two UTF-8 bytes
  // One character but two UTF-16 units in a QString, so a cut counted in units could split it.
  const QString flag = QStringLiteral("\U0001F1FA");  // four
  for (const Case& t :
       {Case{a.repeated(12000), 12000}, Case{a.repeated(12001), 12001}, Case{a.repeated(20000), 12001},
        Case{e.repeated(8000), 12002}, Case{flag.repeated(5000), 12004}, Case{address + a.repeated(12000), 12001}}) {
    // The cut falls on the first whole character that brings the payload past 12,000 bytes. With
    // two-byte characters that is 6001 × 2 = 12002, with four-byte ones 3001 × 4 = 12004; a text
    // of 12,000 bytes stays whole.
    const QByteArray payload = Instance::selectionPayload(t.text);
    EXPECT_EQ(payload.size(), t.bytes) << t.text.size();
    EXPECT_LE(payload.size(), qsizetype(Instance::maxRequest));
    // Whole characters, and the grammar's answer is the whole text's.
    EXPECT_EQ(QString::fromUtf8(payload).toUtf8(), payload);
    // Why the cut goes past the limit: a payload trimmed to fit could be accepted where the whole
    // text is too long. The last row, a valid address with a long tail, tries this.
    EXPECT_EQ(DEXInput::selection(QString::fromUtf8(payload)), DEXInput::selection(t.text));
  }
}

TEST(UrlScheme, ALaterStartWaitsForTheCopyThatHoldsTheLock) {
  QTemporaryDir runtime;
  // A fresh runtime directory keeps the lock apart from a copy running on the same desktop.
  // Declared after the directory, it is destroyed before the directory is removed.
  ScopedEnv ports{"XDG_RUNTIME_DIR", runtime.path().toUtf8()};
  Instance::Start first = Instance::start(Instance::reopen, {}, std::chrono::milliseconds(0));
  ASSERT_TRUE(first.lock);
  // Holding the lock, never answering: the later start ends with its reason, not as a copy.
  Instance::Start second = Instance::start(Instance::reopen, {}, std::chrono::milliseconds(150));
  EXPECT_FALSE(second.lock);
  EXPECT_FALSE(second.handOff.delivered);
  EXPECT_TRUE(second.reason.contains(QStringLiteral("did not answer"))) << second.reason;
  first.lock.reset();
  // The lock lives in the returned temporary and is released at the end of this statement, so the
  // next start can take it again.
  EXPECT_TRUE(Instance::start(Instance::reopen, {}, std::chrono::milliseconds(0)).lock);
  // Another display is another desktop's copy.
  first = Instance::start(Instance::reopen, {}, std::chrono::milliseconds(0));
  // `first` still holds its lock under the old display, so getting a second one shows that the
  // display is part of what the lock stands for.
  ScopedEnv other{"DISPLAY", ":97.0"};
  EXPECT_TRUE(Instance::start(Instance::reopen, {}, std::chrono::milliseconds(0)).lock);
}

TEST(UrlScheme, TheBridgeSwitch) {
  Launch l({"--background"});
  // toggleChrome flips the current state, so the checks below mean something only from a start
  // with the bridge off.
  ASSERT_FALSE(VedezeRUR::connected());
  l.c->toggleChrome();
  EXPECT_TRUE(VedezeRUR::connected());
  EXPECT_TRUE(l.parts().chromePort());
  l.c->toggleChrome();
  EXPECT_FALSE(VedezeRUR::connected());
  EXPECT_FALSE(l.parts().chromePort());
  EXPECT_TRUE(l.alerts.isEmpty());

  // Another copy holds the bridge's port: the switch fails and leaves no manifest.
  auto other = VedezeRUR::listen([] { return true; }, [](QString) {}, [](YouTubeClip) {});
  ASSERT_TRUE(other);
  l.c->toggleChrome();
  EXPECT_FALSE(VedezeRUR::connected());
  EXPECT_FALSE(l.parts().chromePort());
  ASSERT_EQ(l.alerts.size(), 1);
  EXPECT_TRUE(l.alerts[0].startsWith(Browsers::chromeLabel() + QStringLiteral(" · DEX / ")));
  // Frees the port, so that the next failure can come only from the manifest.
  other.reset();

  // A manifest of another host is never replaced.
  QFile foreign(VedezeRUR::files().last());
  ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
  foreign.write(R"({"name":"other.host","allowed_origins":[]})");
  foreign.close();
  l.c->toggleChrome();
  EXPECT_EQ(l.alerts.size(), 2);
  EXPECT_FALSE(l.parts().chromePort());  // the port closes when the manifest is not ours
  ASSERT_TRUE(foreign.open(QIODevice::ReadOnly));
  EXPECT_EQ(foreign.readAll(), QByteArray(R"({"name":"other.host","allowed_origins":[]})"));
}

TEST(UrlScheme, ActivationsFeedTheRecents) {
  Launch l({"--background"});
  auto app = [](qint64 pid, const QString& path) {
    RunningApplication a;
    a.pid = pid;
    a.bundlePath = path;
    return a;
  };
  // 21 activations for a list of 20: the newest stands in front and entry 0, the oldest, drops
  // out.
  for (int i = 0; i < 21; ++i) l.workspace.activate(app(100 + i, QStringLiteral("/apps/%1.desktop").arg(i)));
  EXPECT_EQ(l.m().recent.size(), 20);
  EXPECT_EQ(l.m().recent.front(), QStringLiteral("/apps/20.desktop"));
  EXPECT_EQ(l.m().recent.back(), QStringLiteral("/apps/1.desktop"));
  // An app already in the list moves to the front and is not entered twice.
  l.workspace.activate(app(105, QStringLiteral("/apps/5.desktop")));
  EXPECT_EQ(l.m().recent.count(QStringLiteral("/apps/5.desktop")), 1);
  EXPECT_EQ(l.m().recent.front(), QStringLiteral("/apps/5.desktop"));
  l.workspace.activate(app(4242, QStringLiteral("/apps/self.desktop")));  // ourselves
  l.workspace.activate(app(300, QString()));                              // no desktop entry
  EXPECT_EQ(l.m().recent.front(), QStringLiteral("/apps/5.desktop"));
  // The two ignored activations leave the last external app alone as well: it is still pid 105,
  // the one activated before them.
  EXPECT_EQ(l.parts().lastExternal()->pid, 105);
}

}  // namespace
