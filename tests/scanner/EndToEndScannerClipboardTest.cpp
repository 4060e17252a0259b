// Real copying from the scanner page: a run of this test binary shows the page on an Xvfb with
// openbox, its post addresses report open on one address group with the post behind it; xdotool
// clicks into the post's text and into the address card, selects all and copies, and xclip reads
// the CLIPBOARD back. Both must come back exactly as the archive gave them: a text wrapped inside
// a long word gains no break or zero-width character, and nothing is cut. Every wait is bounded.
#include "ScannerDoubles.h"
#include "model/Model.h"
#include "scanner/ScannerView.h"
#include "scanner/SelectedPanel.h"
#include "support/ChildProcess.h"
#include "support/EndToEnd.h"
#include "support/FeatureParts.h"
#include "support/Nginx.h"
#include "support/Openbox.h"
#include "support/QtPrinters.h"
#include "support/XvfbServer.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

constexpr const char* childVariable = "VELTRAX_SCANNER_CLIPBOARD_LOG";
const QString address = QStringLiteral("0x2e8c31162b855a2ffa90f6f8634643ad6f111e18");

// Markup that must stay text, other scripts, a line break, and a link far wider than the panel.
QString postText() {
  return QStringLiteral("CA: ") + address + QStringLiteral(" <b>$moon</b> — Привет 日本語 🚀\nhttps://example.com/") +
         QString(300, u'a') + QStringLiteral("?ref=1");
}

void append(const QString& file, const QString& line) {
  QFile out(file);
  if (out.open(QIODevice::Append | QIODevice::Text)) out.write((line + u'\n').toUtf8());
}

QStringList lines(const QString& file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  return QString::fromUtf8(in.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// The second run: the page with the group open, and where the post's text and the address stand
// on the screen, until the parent ends it.
void showAndLog(const QString& log) {
  ScannerRig r;
  ScannerModel& s = *r.s;
  s.handle = QStringLiteral("alice");
  s.input = QStringLiteral("@alice");
  s.selected = XReport::addresses;
  XResult page{"alice"};
  page.posts = QList<XResult::Post>{{QStringLiteral("101"), 1700000000.0, postText(), false}};
  s.accept(page, XReport::addresses, 1);
  if (s.hits->isEmpty()) return append(log, QStringLiteral("no address found"));
  SelectedPanel::toggleAddress(s, s.hits->first().id());
  Model m(true, ModelParts{r.store, r.clock, r.app, r.s, idleMarket(), idleLookup()});
  ScannerView view(m, ScannerView::Look{ember(), fade(), tile(), &Symbols::pixmap, {}, {}, {}, {}, {}});
  view.setGeometry(0, 0, 380, 760);
  view.show();
  view.activateWindow();
  if (!QTest::qWaitForWindowExposed(&view, 5000)) return append(log, QStringLiteral("not shown"));
  QTest::qWait(500);

  QTextEdit* body = nullptr;
  for (QTextEdit* e : view.findChildren<QTextEdit*>())
    if (e->isVisible() && e->toPlainText() == postText()) body = e;
  QLabel* card = nullptr;
  for (QLabel* l : view.findChildren<QLabel*>())
    if (l->isVisible() && l->accessibleName() == address && l->textInteractionFlags() & Qt::TextSelectableByMouse)
      card = l;
  if (!body || !card) return append(log, QStringLiteral("missing %1 %2").arg(!body).arg(!card));
  // A point on the first line of each, inside the scroll area's view.
  const QPoint text = body->viewport()->mapToGlobal(QPoint(12, body->fontMetrics().height() / 2));
  const QPoint line = card->mapToGlobal(QPoint(12, card->height() / 2));
  const QRect shown(view.scrollArea()->viewport()->mapToGlobal(QPoint(0, 0)), view.scrollArea()->viewport()->size());
  if (!shown.contains(text) || !shown.contains(line)) return append(log, QStringLiteral("out of view"));
  append(log, QStringLiteral("body %1 %2").arg(text.x()).arg(text.y()));
  append(log, QStringLiteral("address %1 %2").arg(line.x()).arg(line.y()));
  QTest::qWait(int(std::chrono::milliseconds(60s).count()));
}

// A program on the test's display, bounded; its standard output.
bool run(const QByteArray& display, const QString& program, const QStringList& arguments, QByteArray* out = nullptr) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
  p.setProcessEnvironment(env);
  p.start(program, arguments);
  if (!p.waitForFinished(5000)) {
    p.kill();
    p.waitForFinished(1000);
    return false;
  }
  if (out) *out = p.readAllStandardOutput();
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// What the CLIPBOARD holds, as its owner hands it over in UTF-8.
QString clipboard(const QByteArray& display) {
  QByteArray out;
  if (!run(display, QStringLiteral("xclip"), {"-o", "-selection", "clipboard", "-target", "UTF8_STRING"}, &out))
    return QStringLiteral("(nothing)");
  return QString::fromUtf8(out);
}

QPoint place(const QStringList& log, const QString& name) {
  for (const QString& line : log) {
    const QStringList parts = line.split(u' ');
    if (parts.size() == 3 && parts[0] == name) return {parts[1].toInt(), parts[2].toInt()};
  }
  return {-1, -1};
}

TEST(EndToEndScannerClipboard, APostsTextAndAnAddressCopyExactly) {
  if (qEnvironmentVariableIsSet(childVariable)) return showAndLog(qEnvironmentVariable(childVariable));
  REQUIRE_TOOL(ChildProcess::find("Xvfb"), "Xvfb");
  REQUIRE_TOOL(ChildProcess::find("openbox"), "openbox");
  REQUIRE_TOOL(ChildProcess::find("xdotool"), "xdotool");
  REQUIRE_TOOL(ChildProcess::find("xclip"), "xclip");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  XvfbServer server;
  ASSERT_TRUE(server.start(QSize(800, 800)));
  Openbox wm;
  ASSERT_TRUE(wm.start(server.name));

  const QString log = dir.filePath("places.log");
  ChildProcess scanner;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(server.name));
  env.insert(QString::fromLatin1(childVariable), log);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  ASSERT_TRUE(scanner.start(QCoreApplication::applicationFilePath(),
                            {"--gtest_filter=EndToEndScannerClipboard.APostsTextAndAnAddressCopyExactly"}, env));
  ASSERT_TRUE(spinUntil([&] { return lines(log).size() >= 2 || !scanner.running(); }, 20s))
      << "the scanner page did not come up";
  const QStringList places = lines(log);
  const QPoint body = place(places, QStringLiteral("body")), card = place(places, QStringLiteral("address"));
  ASSERT_NE(body, QPoint(-1, -1)) << places.join(" | ").toStdString();
  ASSERT_NE(card, QPoint(-1, -1)) << places.join(" | ").toStdString();

  struct Copy {
    const char* what;
    QPoint at;
    QString expected;
  };
  const Copy copies[] = {{"the post's text", body, postText()}, {"the address", card, address}};
  for (const Copy& c : copies) {
    SCOPED_TRACE(c.what);
    const QString x = QString::number(c.at.x()), y = QString::number(c.at.y());
    ASSERT_TRUE(run(server.name, QStringLiteral("xdotool"), {"mousemove", x, y, "click", "1"}));
    QTest::qWait(300);
    ASSERT_TRUE(run(server.name, QStringLiteral("xdotool"), {"key", "--clearmodifiers", "ctrl+a"}));
    QTest::qWait(200);
    ASSERT_TRUE(run(server.name, QStringLiteral("xdotool"), {"key", "--clearmodifiers", "ctrl+c"}));
    QString got;
    spinUntil(
        [&] {
          got = clipboard(server.name);
          return got == c.expected;
        },
        5s);
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(got.size(), c.expected.size());
  }
  scanner.stop();
}

}  // namespace
