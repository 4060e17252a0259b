#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeInputMonitor.h"
#include "platform/fake/FakeWindowing.h"
#include "platform/fake/FakeWorkspace.h"
#include "ui/Theme.h"
#include "xpage/XContractPanel.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using M = DEXInput::Mention;
using Page = XContracts::Page;

const QString A = QStringLiteral("0xabcd000000000000000000000000000000006789");
const QString B = QStringLiteral("0x3333333333333333333333333333333333333333");

RunningApplication app(qint64 pid, const char* id) {
  RunningApplication a;
  a.pid = pid;
  a.bundleIdentifier = QString::fromLatin1(id);
  return a;
}

// The controller over doubles; the reads are answered by the test, in the order they started.
struct Pill {
  FakeClock clock;
  FakeWorkspace workspace;
  FakeInputMonitor input;
  FakeWindowing windowing;
  bool trusted = true;
  struct Pending {
    XContractPanel::Read read;
    std::function<void(XContractPanel::Result)> done;
  };
  std::vector<Pending> reads;
  QList<DEXInput> opened;
  XContractPanel panel;

  Pill() {
    workspace.frontmost = app(42, "chromium.desktop");
    panel.configure({&workspace, &input, &windowing, &clock, [this] { return trusted; }, [] { return false; },
                     [this](XContractPanel::Read r, auto done) {
                       reads.push_back({r, std::move(done)});
                     }});
    panel.open = [this](DEXInput in) { opened << in; };
  }
  void tick(bool left = false) { panel.tick(true, left); }
  // Answers the latest read.
  void answer(XContractPanel::Result page) {
    ASSERT_FALSE(reads.empty());
    auto done = reads.back().done;
    done(std::move(page));
  }
  // Ticks until the next periodic read may start.
  void wait(double seconds) { clock.advance(Seconds(seconds)); }
  void click() { panel.pill()->main->click(); }
};

const Page one{QRectF(100, 100, 800, 600), {M{A, "CA"}}};
const Page two{QRectF(100, 100, 800, 600), {M{A, "CA"}, M{B, "$B"}}};

TEST(XContractPanel, ShowsThePillAndOpensAConfirmedClick) {
  Pill p;
  p.tick();
  ASSERT_EQ(p.reads.size(), 1u);
  EXPECT_FALSE(p.reads[0].read.click);
  p.answer(one);
  ASSERT_TRUE(p.panel.window);
  EXPECT_EQ(p.panel.shown, one);
  EXPECT_EQ(XContractPill::label(p.panel.pill()->items).text, QStringLiteral("0xabcd…6789"));
  // At the page's lower right, 14 points in, and 12 + 76 up from the bottom of the part of the
  // page within the screen's visible frame (the primary screen is 900 high).
  const int w = p.panel.pill()->width();
  EXPECT_EQ(p.panel.window->geometry(), QRect(100 + 800 - 14 - w, 900 - 288 - 40, w, 40));

  p.click();
  ASSERT_EQ(p.reads.size(), 2u);
  EXPECT_TRUE(p.reads[1].read.click);
  EXPECT_TRUE(p.panel.waitingForClick);
  p.click();  // a second click while the confirming read runs
  EXPECT_EQ(p.reads.size(), 2u);
  p.answer(one);
  EXPECT_EQ(p.opened, QList<DEXInput>{DEXInput::token(A)});
  EXPECT_FALSE(p.panel.window);

  // Several contracts open as the list.
  p.wait(1.1);
  p.tick();
  p.answer(two);
  p.click();
  p.answer(two);
  EXPECT_EQ(p.opened.last(), DEXInput::addresses(two.items));
}

TEST(XContractPanel, AClickAfterTheContractsChangedShowsTheNewPage) {
  Pill p;
  p.tick();
  p.answer(one);
  // A periodic read is running when the user clicks: it goes stale, the click reads afresh.
  p.wait(1.1);
  p.tick();
  ASSERT_EQ(p.reads.size(), 2u);
  p.click();
  ASSERT_EQ(p.reads.size(), 3u);
  EXPECT_TRUE(p.reads[1].read.cancelled->load());
  p.reads[1].done(two);  // stale
  EXPECT_EQ(p.panel.shown, one);
  p.answer(two);
  EXPECT_TRUE(p.opened.isEmpty());
  EXPECT_EQ(p.panel.shown, two);
}

TEST(XContractPanel, TheCrossHidesTheSetUntilItChanges) {
  Pill p;
  p.tick();
  p.answer(one);
  p.panel.pill()->close->click();
  EXPECT_FALSE(p.panel.window);
  EXPECT_EQ(p.panel.dismissed, one.items);
  p.wait(1.1);
  p.tick();
  p.answer(one);
  EXPECT_FALSE(p.panel.window);  // the same set: still closed
  p.wait(1.1);
  p.tick();
  p.answer(Page{one.viewport, {}});  // a page without contracts forgets the closed set
  EXPECT_FALSE(p.panel.dismissed);
  p.wait(1.1);
  p.tick();
  p.answer(one);
  EXPECT_TRUE(p.panel.window);
}

TEST(XContractPanel, ScrollingHidesThePillAndPostponesTheRead) {
  Pill p;
  p.tick();
  p.answer(one);
  p.wait(1.1);
  p.panel.scroll();
  EXPECT_FALSE(p.panel.window);
  p.tick();
  EXPECT_EQ(p.reads.size(), 1u);  // within 0.25 s of the scroll
  p.wait(0.2);
  p.panel.scroll();
  p.wait(0.2);
  p.tick();
  EXPECT_EQ(p.reads.size(), 1u);
  p.wait(0.06);
  p.tick();
  EXPECT_EQ(p.reads.size(), 2u);
  // A scroll during a read makes its answer stale.
  p.panel.scroll();
  p.answer(one);
  EXPECT_FALSE(p.panel.window);
}

TEST(XContractPanel, WaitsForButtonsTrustAndTheRightBrowser) {
  Pill p;
  p.input.setPointer(QPoint(10, 10), Qt::LeftButton);
  p.tick();
  EXPECT_TRUE(p.reads.empty());  // a held button: no read
  p.input.setPointer(QPoint(10, 10));
  p.trusted = false;
  p.tick();
  EXPECT_TRUE(p.reads.empty());
  EXPECT_DOUBLE_EQ(p.panel.next, p.clock.uptime().count() + 2);
  p.trusted = true;
  p.wait(2);
  p.tick();
  ASSERT_EQ(p.reads.size(), 1u);
  p.answer(one);

  // A held button leaves the shown pill alone.
  p.wait(1.1);
  p.input.setPointer(QPoint(10, 10), Qt::LeftButton);
  p.tick();
  EXPECT_TRUE(p.panel.window);
  EXPECT_EQ(p.reads.size(), 1u);
  p.input.setPointer(QPoint(10, 10));

  // Another application in front: the controller stops, and a late answer shows nothing.
  p.tick();
  p.workspace.frontmost = app(43, "org.gnome.Nautilus.desktop");
  p.tick();
  EXPECT_FALSE(p.panel.source);
  EXPECT_FALSE(p.panel.window);
  p.answer(one);
  EXPECT_FALSE(p.panel.window);
  EXPECT_EQ(p.panel.next, 0);
}

TEST(XContractPanel, ChangingTheSideStartsAfresh) {
  Pill p;
  p.tick();
  p.answer(one);
  const int right = p.panel.window->x();
  p.tick(true);
  EXPECT_FALSE(p.panel.window);
  ASSERT_EQ(p.reads.size(), 2u);  // `stop` set `next` to 0: a read at once
  p.answer(one);
  EXPECT_EQ(p.panel.window->x(), 114);
  EXPECT_LT(p.panel.window->x(), right);
}

TEST(XContractPanel, AnchorsThePillAtALowerCorner) {
  const QRectF inside(0, 0, 960, 700);
  const QSizeF size(150, 40);
  EXPECT_EQ(XContractPanel::anchor(QRectF(100, 50, 800, 600), inside, size, false), QRectF(736, 138, 150, 40));
  EXPECT_EQ(XContractPanel::anchor(QRectF(100, 50, 800, 600), inside, size, true), QRectF(114, 138, 150, 40));
  EXPECT_EQ(XContractPanel::anchor(QRectF(100, 50, 800, 200), inside, size, false), QRectF(736, 88, 150, 40));
  // No room: narrower than the pill and 28 points, lower than it and 24, or apart.
  EXPECT_TRUE(XContractPanel::anchor(QRectF(0, 0, 178, 64), inside, size, false));
  EXPECT_FALSE(XContractPanel::anchor(QRectF(0, 0, 177, 64), inside, size, false));
  EXPECT_FALSE(XContractPanel::anchor(QRectF(0, 0, 178, 63), inside, size, false));
  EXPECT_FALSE(XContractPanel::anchor(QRectF(1000, 0, 300, 300), inside, size, false));
}

TEST(XContractPanel, GoesToTheScreenThePageMostlyLiesOn) {
  Pill p;
  p.windowing.frames = {ScreenFrames{QRect(0, 0, 1440, 900), QRect(0, 25, 1440, 875)},
                        ScreenFrames{QRect(1440, 0, 1920, 1080), QRect(1440, 0, 1920, 1080)}};
  p.tick();
  p.answer(Page{QRectF(1200, 100, 800, 600), {M{A, "CA"}}});  // 240 on the first, 560 on the second
  ASSERT_TRUE(p.panel.window);
  EXPECT_GE(p.panel.window->x(), 1440);
}

TEST(XContractPill, ShowsTheAddressOrTheCount) {
  EXPECT_EQ(XContractPill::label({}), XContractPill::Label{});
  EXPECT_EQ(XContractPill::label({M{A, "CA"}}),
            (XContractPill::Label{XContractPill::Label::Kind::address, QStringLiteral("0xabcd…6789")}));
  EXPECT_EQ(XContractPill::label({M{A, "CA"}, M{B, "CA"}}),
            (XContractPill::Label{XContractPill::Label::Kind::count, QStringLiteral("2")}));
  EXPECT_EQ(XContractPill::look(false), (XContractPill::Look{pillFill(), 0.32}));
  EXPECT_EQ(XContractPill::look(true), (XContractPill::Look{pillHotFill(), 0.74}));

  // Left to right and 40 high whatever the language.
  QGuiApplication::setLayoutDirection(Qt::RightToLeft);
  XContractPill pill({M{A, "CA"}}, {}, {});
  QGuiApplication::setLayoutDirection(Qt::LeftToRight);
  pill.show();
  EXPECT_EQ(pill.height(), 40);
  EXPECT_LT(pill.main->geometry().x(), pill.close->geometry().x());
  EXPECT_EQ(pill.close->size(), QSize(32, 40));
}

}  // namespace
