#include "dex/DEXDropEdge.h"
#include "dex/DEXDropView.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeInputMonitor.h"
#include "platform/fake/FakeWorkspace.h"
#include "support/QtPrinters.h"

#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using O = std::optional<QRect>;

TEST(DEXDropEdge, TargetPlacesThePanelWithinReachOfTheEdge) {
  const QRect wide(0, 0, 1440, 900), narrow(0, 0, 700, 900);
  const struct {
    QPoint p;
    QRect frame;
    bool left;
    O rect;
  } cases[] = {
      {{320, 450}, wide, true, QRect(0, 367, 108, 166)},  // reach 320 on a wide screen, centred
      {{321, 450}, wide, true, std::nullopt},
      {{294, 450}, narrow, true, QRect(0, 367, 108, 166)},  // 0.42 x 700
      {{295, 450}, narrow, true, std::nullopt},
      {{1439, 509}, wide, false, QRect(1332, 367, 108, 166)},  // within 60 of the middle
      {{1439, 510}, wide, false, QRect(1332, 427, 108, 166)},  // follows the pointer
      {{10, 50}, wide, true, QRect(0, 11, 108, 166)},          // kept 94 from the top
      {{10, 120}, wide, true, QRect(0, 37, 108, 166)},
      {{10, 28}, wide, true, std::nullopt},
      {{10, 29}, wide, true, QRect(0, 11, 108, 166)},
      {{10, 872}, wide, true, std::nullopt},
      {{10, 450}, QRect(0, 0, 199, 900), true, std::nullopt},
      {{10, 100}, QRect(0, 0, 800, 219), true, std::nullopt},
      {{1500, 450}, wide, false, std::nullopt},  // not on this screen
      {{1450, 450}, QRect(1440, 0, 1280, 800), true, QRect(1440, 317, 108, 166)},
  };
  for (const auto& c : cases) EXPECT_EQ(DEXDropEdge::target(c.p, c.frame, c.left), c.rect) << c.p.x() << "," << c.p.y();
}

struct Edge {
  FakeInputMonitor input;
  FakeWorkspace workspace;
  FakeClock clock;
  int panels = 0;
  bool composited = true;
  DEXDropEdge edge{DEXDropEdge::Environment{
      input, workspace, clock, 99, [] { return QList<QRect>{QRect(0, 0, 1440, 900)}; },
      [](const QString& id) { return !id.isEmpty() && !id.contains(QStringLiteral("keepass")); },
      [this](DEXDropView* view, QRect frame) {
        ++panels;
        auto panel = std::make_unique<QWidget>();
        view->setParent(panel.get());
        panel->setGeometry(frame);
        return panel;
      },
      [this] { return composited; }}};
  std::vector<std::optional<DEXInput>> received;

  Edge() {
    workspace.frontmost =
        RunningApplication{42, "Browser", "chromium.desktop", "/usr/share/applications/chromium.desktop", 7};
    edge.receive = [this](std::optional<DEXInput> input) { received.push_back(input); };
  }
  void at(QPoint p, bool down = true, bool left = true) {
    input.setPointer(p, down ? Qt::LeftButton : Qt::NoButton);
    edge.track(true, left);
    clock.advance(Seconds(0.04));
  }
};

TEST(DEXDropEdge, AClickOrASmallMoveShowsNothing) {
  Edge e;
  e.at({5, 450});
  e.at({5, 458});
  EXPECT_FALSE(e.edge.active);
  e.at({5, 459});
  EXPECT_TRUE(e.edge.active);
  e.at({8, 452});  // back within 8 points of the press
  EXPECT_FALSE(e.edge.active);
}

TEST(DEXDropEdge, ThePanelStaysWithinItsBandAndMovesBeyond) {
  Edge e;
  e.at({300, 100});
  e.at({5, 200});
  ASSERT_TRUE(e.edge.active);
  const QRect placed = e.edge.panel()->geometry();
  EXPECT_EQ(placed, QRect(0, 117, 108, 166));
  e.at({5, 200 + 67});
  EXPECT_EQ(e.panels, 1);
  e.at({5, 200 + 68});
  EXPECT_EQ(e.panels, 2);
  EXPECT_EQ(e.edge.panel()->geometry().y(), 185);
  e.at({5, 268}, true, false);  // the side changed: out of reach of the right edge
  EXPECT_FALSE(e.edge.active);
}

// Without a compositor the see-through glow around the tab would show black: the window takes
// the tab's outline as its shape, before it shows.
TEST(DEXDropEdge, WithoutACompositorThePanelTakesItsTabsOutline) {
  for (const bool composited : {true, false}) {
    Edge e;
    e.composited = composited;
    e.at({300, 450});
    e.at({5, 450});
    ASSERT_TRUE(e.edge.active);
    const QWidget& panel = *e.edge.panel();
    EXPECT_TRUE(panel.isVisible());
    const QRegion shape = panel.mask();
    EXPECT_EQ(shape.isEmpty(), composited);
    if (composited) continue;
    // The tab stands against the left edge, 82 by 126 points, centred in the 108 by 166 window.
    EXPECT_TRUE(shape.contains(QPoint(41, 83)));
    EXPECT_TRUE(shape.contains(QPoint(1, 21)));    // its square corner at the screen edge
    EXPECT_FALSE(shape.contains(QPoint(81, 21)));  // its rounded one away from it
    EXPECT_FALSE(shape.contains(QPoint(95, 83)));  // beside the tab
    EXPECT_FALSE(shape.contains(QPoint(41, 10)));  // above it
  }
}

TEST(DEXDropEdge, OnlyARegularAppThatMayBeReadGetsThePanel) {
  const std::optional<RunningApplication> fronts[] = {
      std::nullopt, RunningApplication{99, "Veltrax", "veltrax.desktop", "", 1},  // this app itself
      RunningApplication{43, "KeePassXC", "org.keepassxc.KeePassXC.desktop", "", 2},
      RunningApplication{44, "xterm", "", "", 3},  // no desktop entry
  };
  for (const auto& front : fronts) {
    Edge e;
    e.workspace.frontmost = front;
    e.at({300, 100});
    e.at({5, 450});
    EXPECT_FALSE(e.edge.active) << (front ? front->name.toStdString() : "none");
  }
  Edge off;
  off.at({300, 100});
  off.at({5, 450});
  ASSERT_TRUE(off.edge.active);
  off.edge.track(false, true);
  EXPECT_FALSE(off.edge.active);
}

TEST(DEXDropEdge, AReleaseOverTheLitTabKeepsItBrieflyAndADropIsHandedOn) {
  Edge e;
  e.at({300, 100});
  e.at({5, 450});
  ASSERT_TRUE(e.edge.view());
  e.edge.view()->highlight(true);
  e.at({5, 450}, false);
  EXPECT_TRUE(e.edge.active);
  e.clock.advance(Seconds(0.20));
  e.at({5, 450}, false);
  EXPECT_TRUE(e.edge.active);  // 0.24 s after the button came up
  e.at({5, 450}, false);
  e.clock.advance(Seconds(0.01));
  e.at({5, 450}, false);
  EXPECT_FALSE(e.edge.active);  // 0.33 s

  e.at({300, 100});
  e.at({5, 450});
  PasteboardContents board;
  PasteboardContents::Item item;
  item.types = {PasteboardContents::plainText};
  item.strings[PasteboardContents::plainText] = QStringLiteral("$weth");
  board.items = {item};
  e.edge.view()->highlight(true);
  EXPECT_TRUE(e.edge.view()->accept(board));
  EXPECT_FALSE(e.edge.view()->hot());
  QTest::qWait(1);
  ASSERT_EQ(e.received.size(), 1u);
  EXPECT_EQ(e.received[0], DEXInput::token("$WETH"));
  EXPECT_FALSE(e.edge.active);
  // Until the button comes up, dragging on shows nothing.
  e.at({5, 300});
  e.at({5, 600});
  EXPECT_FALSE(e.edge.active);
  e.at({5, 600}, false);
  e.at({300, 100});
  e.at({5, 450});
  EXPECT_TRUE(e.edge.active);
}

}  // namespace

namespace {

// An editor offers a move with its copy; taken as a move, it would delete the dragged text.
TEST(DEXDropView, ADragOverTheTabIsCopiedNeverMoved) {
  DEXDropView view(true);
  QMimeData text;
  text.setText(QStringLiteral("$WETH"));
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&view, &enter);
  EXPECT_TRUE(enter.isAccepted());
  EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
  EXPECT_TRUE(view.hot());
  QDragMoveEvent move(QPoint(6, 6), Qt::LinkAction | Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&view, &move);
  EXPECT_EQ(move.dropAction(), Qt::LinkAction);
  QDragMoveEvent moveOnly(QPoint(6, 6), Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&view, &moveOnly);
  EXPECT_FALSE(moveOnly.isAccepted());
}

TEST(DEXDropView, DrawsItsTabAgainstTheEdge) {
  for (bool left : {true, false})
    for (bool hot : {false, true}) {
      DEXDropView view(left);
      view.highlight(hot);
      const QImage image = view.grab().toImage();
      // The tab hugs the screen edge: its fill sits on that side, the far side stays clear.
      const int near = left ? 2 : DEXDropView::width - 3, far = left ? DEXDropView::width - 3 : 2;
      EXPECT_EQ(image.pixelColor(near, DEXDropView::height / 2),
                hot ? QColor(0x80, 0xF5, 0xCF) : QColor(0x14, 0x2B, 0x28));
      EXPECT_EQ(image.pixelColor(far, DEXDropView::height / 2).alpha(), 0);
      if (const QByteArray out = qgetenv("VELTRAX_SCREENSHOT"); !out.isEmpty())
        image.save(QString::fromLocal8Bit(out) + (left ? "-left" : "-right") + (hot ? "-hot.png" : ".png"));
    }
}

}  // namespace
