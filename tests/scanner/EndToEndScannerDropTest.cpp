// Real drags over XDND onto the scanner's drop box: Debian's Chromium on an Xvfb with openbox,
// xdotool moving the pointer. A profile link, a post link and an address selected in a textarea
// are dragged from the page onto the box of a scanner page that a second run of this test binary
// shows on the same screen; that run writes what the box saw (highlight, what each drop became),
// and the page's title counts the textarea's text, which a drag must leave in place. The page is
// served over HTTP, so its link to a file is one Chromium withholds: the box refuses it. A third
// run drags a file's URL, then a text offered only as a move: the box takes neither. The hosts
// are closed 127.0.0.1 ports; every wait is bounded.
#include "ScannerDoubles.h"
#include "model/Model.h"
#include "scanner/ScannerDrop.h"
#include "scanner/ScannerPage.h"
#include "scanner/ScannerView.h"
#include "support/ChildProcess.h"
#include "support/EndToEnd.h"
#include "support/FeatureParts.h"
#include "support/Nginx.h"
#include "support/Openbox.h"
#include "support/TestHttpServer.h"
#include "support/XvfbServer.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr const char* childVariable = "VELTRAX_SCANNER_DROP_LOG";
const QString address = QStringLiteral("0x0bd7d308f8e1639fab988df18a8011f41eacad73");

void append(const QString& file, const QString& line) {
  QFile out(file);
  if (out.open(QIODevice::Append | QIODevice::Text)) out.write((line + u'\n').toUtf8());
}

// The second run: a scanner page at the screen's right, its box's place and every highlight and
// drop written to the log, until the parent ends it.
void showAndLog(const QString& log) {
  ScannerRig r([](MemorySettingsStore& s) {
    s.set("fxTwitterHost", QStringLiteral("http://127.0.0.1:9"));
    s.set("xHost", QStringLiteral("x.com"));
  });
  r.s->freeX = true;  // a dropped post goes to the scanner
  Model m(true, ModelParts{r.store, r.clock, r.app, r.s, idleMarket(), idleLookup()});
  ScannerView view(m, ScannerView::Look{ember(), fade(), tile(), &Symbols::pixmap, {}, {}, {}, {}, {}});
  view.setWindowFlag(Qt::X11BypassWindowManagerHint);
  view.setGeometry(820, 0, 380, 700);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, 5000));
  auto* box = view.findChild<ScannerDropBox*>();
  ASSERT_TRUE(box);
  ScannerDropTarget* target = box->target();
  // The page's own reports, with a line for each.
  target->changed = [&, page = target->changed](bool on) {
    page(on);
    append(log, on ? QStringLiteral("highlight") : QStringLiteral("idle"));
  };
  target->receive = [&, page = target->receive](std::optional<DEXInput> input) {
    page(input);
    append(log, QStringLiteral("received"));
  };
  r.app.onOpenPage = [&](::Page p) {
    if (p != ::Page::dex || r.app.accepted.isEmpty()) return;
    const auto& [given, once] = r.app.accepted.last();
    const auto* token = given ? std::get_if<DEXInput::Token>(&given->value) : nullptr;
    append(log, QStringLiteral("dex ") + (token ? token->value : QStringLiteral("?")));
  };
  QObject::connect(r.s.get(), &ObservableObject::objectWillChange, &view, [&] {
    QTimer::singleShot(0, &view, [&] {
      if (!r.s->handle->isEmpty()) {
        append(log, QStringLiteral("scanner @") + r.s->handle.get() + u' ' + r.s->input.get());
        r.s->resetProfile();  // back to the start page for the next drag
      }
    });
  });
  const QPoint middle = box->mapToGlobal(box->rect().center());
  append(log, QStringLiteral("box %1 %2").arg(middle.x()).arg(middle.y()));
  QTest::qWait(int(std::chrono::milliseconds(60s).count()));
}

constexpr const char* sourceVariable = "VELTRAX_SCANNER_DRAG_SOURCE";

// A drag source of ours: a small window that, pressed, drags either a file's URL (offering copy)
// or a text offering only a move.
class Source final : public QWidget {
public:
  explicit Source(bool file) : file(file) {}

protected:
  void mousePressEvent(QMouseEvent*) override {
    auto* data = new QMimeData;
    if (file) {
      data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt"))});
      data->setText(QStringLiteral("https://x.com/alice"));
    } else {
      data->setText(QStringLiteral("@alice"));
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(file ? Qt::CopyAction : Qt::MoveAction);
  }

private:
  bool file;
};

void offerDrag(bool file) {
  Source source(file);
  source.setWindowFlag(Qt::X11BypassWindowManagerHint);
  source.setGeometry(100, 600, 120, 80);
  source.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&source, 5000));
  QTest::qWait(int(std::chrono::milliseconds(30s).count()));
}

QStringList lines(const QString& file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  return QString::fromUtf8(in.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// xdotool on the test's display, bounded.
bool xdotool(const QByteArray& display, const QStringList& arguments, QString* out = nullptr) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
  p.setProcessEnvironment(env);
  p.start(QStringLiteral("xdotool"), arguments);
  if (!p.waitForFinished(5000)) {
    p.kill();
    p.waitForFinished(1000);
    return false;
  }
  if (out) *out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  return p.exitCode() == 0;
}

// Presses at `from`, moves there in steps (a browser starts a drag only past its threshold), and
// lets go at `to`.
void drag(const QByteArray& display, QPoint from, QPoint to) {
  xdotool(display, {"mousemove", QString::number(from.x()), QString::number(from.y())});
  QTest::qWait(250);
  xdotool(display, {"mousedown", "1"});
  QTest::qWait(250);
  for (int step = 1; step <= 10; ++step) {
    const QPoint p = from + (to - from) * step / 10;
    xdotool(display, {"mousemove", QString::number(p.x()), QString::number(p.y())});
    QTest::qWait(120);
  }
  // A second and a half on the target, moving a little as a hand does: a source drops only on a
  // target that said it takes the drag, and a loaded machine's target answers late.
  for (int nudge = 0; nudge < 15; ++nudge) {
    xdotool(display, {"mousemove", QString::number(to.x()), QString::number(to.y() + 2 + nudge % 2)});
    QTest::qWait(100);
  }
  xdotool(display, {"mouseup", "1"});
}

TEST(EndToEndScannerDrop, LinksAndTextDraggedFromChromiumAreRouted) {
  if (qEnvironmentVariableIsSet(sourceVariable)) return offerDrag(qEnvironmentVariable(sourceVariable) == "file");
  if (qEnvironmentVariableIsSet(childVariable)) return showAndLog(qEnvironmentVariable(childVariable));
  REQUIRE_TOOL(ChildProcess::find("Xvfb"), "Xvfb");
  REQUIRE_TOOL(ChildProcess::find("openbox"), "openbox");
  REQUIRE_TOOL(ChildProcess::find("chromium"), "chromium");
  REQUIRE_TOOL(ChildProcess::find("xdotool"), "xdotool");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  XvfbServer server;
  ASSERT_TRUE(server.start(QSize(1280, 800)));
  Openbox wm;
  ASSERT_TRUE(wm.start(server.name));

  // The page: the elements at fixed places, its title the textarea's length.
  TestHttpServer pages;
  pages.serve("GET", "/page.html",
              {200,
               {{"Content-Type", "text/html"}},
               "<!doctype html><html><head><title>start</title><style>body{margin:0;font:20px sans-serif}"
               "a,textarea{position:absolute;left:20px;width:400px;height:60px}a{display:block;line-height:60px}"
               "#p{top:20px}#s{top:100px}#t{top:180px}#f{top:260px}"
               "</style></head><body><a id=p href='https://x.com/alice'>alice profile</a>"
               "<a id=s href='https://x.com/bob/status/1790000000000000001'>a post</a><textarea id=t>" +
                   address.toUtf8() +
                   "</textarea><a id=f href='file:///tmp/notes.txt'>a file</a>"
                   "<script>const t=document.getElementById('t');"
                   "setInterval(()=>{document.title='len '+t.value.length},100);</script></body></html>"});
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(server.name));
  ChildProcess browser;
  QStringList args{"--test-type", "--user-data-dir=" + dir.filePath("profile"), "--no-first-run",
                   "--no-default-browser-check", "--disable-gpu", "--password-store=basic",
                   "--disable-background-networking", "--disable-component-update",
                   // Every host a closed port, but the page's own.
                   "--host-resolver-rules=MAP * 127.0.0.1:9, EXCLUDE 127.0.0.1", "--window-position=0,0",
                   "--window-size=700,500", "--app=" + pages.url(QStringLiteral("/page.html")).toString()};
  if (::getuid() == 0) args.prepend("--no-sandbox");
  ASSERT_TRUE(browser.start(ChildProcess::find("chromium"), args, env));
  QString window;
  ASSERT_TRUE(spinUntil(
      [&] {
        return xdotool(server.name, {"search", "--name", "^len 42$"}, &window) && !window.isEmpty();
      },
      30s))
      << "the page did not load";
  window = window.section(u'\n', 0, 0);
  auto title = [&] {
    QString name;
    xdotool(server.name, {"getwindowname", window}, &name);
    return name;
  };

  const QString log = dir.filePath("drops.log");
  ChildProcess scanner;
  QProcessEnvironment childEnv = env;
  childEnv.insert(QString::fromLatin1(childVariable), log);
  childEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  ASSERT_TRUE(scanner.start(QCoreApplication::applicationFilePath(),
                            {"--gtest_filter=EndToEndScannerDrop.LinksAndTextDraggedFromChromiumAreRouted"}, childEnv));
  ASSERT_TRUE(spinUntil([&] { return !lines(log).isEmpty(); }, 15s)) << "the scanner page did not come up";
  const QStringList place = lines(log).first().split(u' ');
  ASSERT_EQ(place.value(0), QStringLiteral("box"));
  const QPoint box(place.value(1).toInt(), place.value(2).toInt());
  // Where the page's elements stand on the screen: under the browser's title bar. Under a
  // reparenting manager xdotool may count the frame twice; the targets are tall enough for it.
  QString geometry;
  ASSERT_TRUE(xdotool(server.name, {"getwindowgeometry", "--shell", window}, &geometry));
  int top = 0, left = 0;
  for (const QString& line : geometry.split(u'\n')) {
    if (line.startsWith(QStringLiteral("Y="))) top = line.mid(2).toInt();
    if (line.startsWith(QStringLiteral("X="))) left = line.mid(2).toInt();
  }
  auto onPage = [&](int x, int y) { return QPoint(left + x, top + y); };
  auto waitFor = [&](const QString& line) { return spinUntil([&] { return lines(log).contains(line); }, 10s); };

  drag(server.name, onPage(60, 40), box);
  EXPECT_TRUE(waitFor(QStringLiteral("scanner @alice @alice"))) << lines(log).join(" | ").toStdString();
  EXPECT_TRUE(lines(log).contains(QStringLiteral("highlight")));

  drag(server.name, onPage(40, 120), box);
  EXPECT_TRUE(waitFor(QStringLiteral("scanner @bob @bob"))) << lines(log).join(" | ").toStdString();

  // The address, selected by a double click, dragged out of the textarea: copied, not moved.
  const QPoint field = onPage(150, 195);
  xdotool(server.name, {"mousemove", QString::number(field.x()), QString::number(field.y())});
  xdotool(server.name, {"click", "--repeat", "2", "--delay", "80", "1"});
  QTest::qWait(300);
  drag(server.name, field, box);
  EXPECT_TRUE(waitFor(QStringLiteral("dex ") + address)) << lines(log).join(" | ").toStdString();
  QTest::qWait(400);
  EXPECT_EQ(title(), QStringLiteral("len 42"));
  EXPECT_EQ(lines(log).count(QStringLiteral("received")), 3);
  EXPECT_GE(lines(log).count(QStringLiteral("highlight")), 3);

  // The link to a file, which Chromium offers a web page's drop as its stand-in and the file's
  // URL as text: refused on entering, not lit, nothing received.
  const qsizetype beforeFile = lines(log).size();
  drag(server.name, onPage(40, 280), box);
  QTest::qWait(1000);
  EXPECT_EQ(lines(log).mid(beforeFile), QStringList{QStringLiteral("idle")});

  // A file's URL, and a text offered only to be moved: no highlight, nothing received.
  for (const QString& kind : QStringList{QStringLiteral("file"), QStringLiteral("move")}) {
    const qsizetype before = lines(log).size();
    ChildProcess source;
    QProcessEnvironment sourceEnv = env;
    sourceEnv.insert(QString::fromLatin1(sourceVariable), kind);
    sourceEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    ASSERT_TRUE(source.start(QCoreApplication::applicationFilePath(),
                             {"--gtest_filter=EndToEndScannerDrop.LinksAndTextDraggedFromChromiumAreRouted"},
                             sourceEnv));
    QString shown;
    ASSERT_TRUE(spinUntil(
        [&] {
          return xdotool(server.name, {"search", "--onlyvisible", "--pid", QString::number(source.pid())}, &shown) &&
                 !shown.isEmpty();
        },
        15s));
    QTest::qWait(300);
    drag(server.name, QPoint(160, 640), box);
    QTest::qWait(1000);
    // The box heard the drag come in, refused it, and stayed idle.
    EXPECT_EQ(lines(log).mid(before), QStringList{QStringLiteral("idle")}) << kind.toStdString();
    source.stop();
  }
  scanner.stop();
  browser.stop();
}

}  // namespace
