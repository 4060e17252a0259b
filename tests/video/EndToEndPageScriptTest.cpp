// The transport's page script in Debian's Chromium, which has the popovers the app's engine lacks:
// a page run headless with --dump-dom calls the script as the app does and writes what it saw into
// the page. The videos' media state is set by the page, so that no clip has to decode.
#include "support/ChildProcess.h"
#include "support/Nginx.h"
#include "support/QtPrinters.h"
#include "video/CinemaTransport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Each case is a container shown alone; its video is the page's only candidate.
const char* page = R"html(<!doctype html><html><head><style>
  body { margin: 0 } .case { display: none } .case.on { display: block }
  .s { width: 640px; height: 360px }
</style></head><body>
<div class="case" id="restore"><div id="outer" style="width:800px;height:600px">
  <div id="box" style="position: relative !important; width: 640px; height: 360px; margin: 0px 1px; color: red">
    <div id="wrap" class="s"><video class="s" style="display:block"></video></div></div></div></div>
<div class="case" id="nav"><div id="navParent" class="s"><nav></nav><div id="navChild" class="s"><video class="s"></video></div></div></div>
<div class="case" id="two"><div id="twoParent" class="s"><div id="twoChild" class="s"><video class="s"></video></div><video style="display:none"></video></div></div>
<div class="case" id="main"><main class="s"><div id="mainChild" class="s"><video class="s"></video></div></main></div>
<div class="case" id="deep"></div>
<div class="case" id="apple"><amp-web-player id="player" class="s" style="display:block"></amp-web-player></div>
<pre id="result"></pre>
<script>
function drive(action, focus, hosts) {
SCRIPT
}
function media(v) {
  for (const [k, value] of [["videoWidth", 640], ["readyState", 4], ["paused", false]])
    Object.defineProperty(v, k, { value, configurable: true });
}
const root = document.getElementById("player").attachShadow({ mode: "open" });
root.innerHTML = '<video style="width:640px;height:360px;display:block"></video>';
// Twelve boxes of the video's size around it: the climb stops after ten.
let inner = document.getElementById("deep");
for (let i = 1; i <= 12; i++) {
  const d = document.createElement("div");
  d.id = "d" + i; d.className = "s";
  inner.appendChild(d); inner = d;
}
inner.appendChild(Object.assign(document.createElement("video"), { className: "s" }));
document.querySelectorAll("video").forEach(media);
root.querySelectorAll("video").forEach(media);

// The page's host is empty (a file): it is the first player host, or the Apple TV one.
const netflix = ["", "netflix.test", "tv.apple.test"], apple = ["netflix.test", "www.netflix.test", ""];
const declarations = (el) => Array.from(el.style).map((n) => [n, el.style.getPropertyValue(n), el.style.getPropertyPriority(n)].join("|")).sort();
const original = declarations(document.getElementById("box"));
const out = {};
const show = (id) => document.querySelectorAll(".case").forEach((c) => c.classList.toggle("on", c.id === id));
for (const id of ["restore", "nav", "two", "main", "deep"]) {
  show(id);
  const reply = drive("status", true, netflix);
  const stage = window.veltraxStage;
  out[id] = { reply: Array.isArray(reply) && reply.length === 6, staged: stage ? (stage.el.id || stage.el.tagName) : null };
  if (stage) {
    out[id].open = stage.el.matches(":popover-open");
    out[id].fixed = getComputedStyle(stage.el).position === "fixed";
    out[id].important = stage.el.style.getPropertyPriority("position") === "important";
  }
  if (id === "restore") {
    const box = document.getElementById("box");
    const during = declarations(box);
    drive("status", true, netflix);
    out.restore.again = window.veltraxStage === stage;
    drive("status", false, netflix);
    out.restore.exact = JSON.stringify(declarations(box)) === JSON.stringify(original);
    out.restore.original = original.join(";");
    out.restore.popover = box.hasAttribute("popover");
    out.restore.gone = window.veltraxStage === undefined;
    out.restore.changedWhileStaged = JSON.stringify(during) !== JSON.stringify(original);
  } else if (stage) {
    drive("status", false, netflix);
  }
}
// Shadow roots are searched only on a page with no video of its own.
document.querySelectorAll(".case:not(#apple)").forEach((c) => c.remove());
show("apple");
out.apple = { netflix: drive("status", false, netflix), apple: Array.isArray(drive("status", false, apple)) };
document.getElementById("result").textContent = JSON.stringify(out);
</script></body></html>)html";

TEST(EndToEndPageScript, StagesClimbsAndRestoresInChromium) {
  if (ChildProcess::find("chromium").isEmpty()) {
    if (qEnvironmentVariableIsSet("CI")) FAIL() << "chromium is not installed";
    GTEST_SKIP() << "chromium is missing";
  }
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QByteArray html(page);
  html.replace("SCRIPT", CinemaTransport::script().toUtf8());
  ASSERT_TRUE(writeFile(dir.filePath("page.html"), html));
  QStringList args{"--headless",
                   "--disable-gpu",
                   "--no-first-run",
                   "--user-data-dir=" + dir.filePath("profile"),
                   "--window-size=800,600",
                   "--dump-dom",
                   "file://" + dir.filePath("page.html")};
  if (::getuid() == 0) args.prepend("--no-sandbox");
  QProcess chromium;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", dir.path());
  chromium.setProcessEnvironment(env);
  chromium.start(ChildProcess::find("chromium"), args);
  ASSERT_TRUE(chromium.waitForFinished(60000)) << "chromium did not finish";
  const QString dom = QString::fromUtf8(chromium.readAllStandardOutput());
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("<pre id=\"result\">(.*?)</pre>")).match(dom);
  ASSERT_TRUE(m.hasMatch()) << dom.left(2000).toStdString() << chromium.readAllStandardError().left(2000).toStdString();
  QString text = m.captured(1);
  text.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  const QJsonObject out = QJsonDocument::fromJson(text.toUtf8()).object();
  ASSERT_FALSE(out.isEmpty()) << text.toStdString();
  SCOPED_TRACE(text.toStdString());

  // The video's own box of its size is lifted over the page, fixed and important, in a popover;
  // a second call keeps that stage.
  const QJsonObject restore = out["restore"].toObject();
  EXPECT_TRUE(restore["reply"].toBool());
  EXPECT_EQ(restore["staged"].toString(), "box");
  EXPECT_TRUE(restore["open"].toBool());
  EXPECT_TRUE(restore["fixed"].toBool());
  EXPECT_TRUE(restore["important"].toBool());
  EXPECT_TRUE(restore["again"].toBool());
  // Off focus, every inline value comes back with its priority, shorthands as their longhands.
  EXPECT_TRUE(restore["changedWhileStaged"].toBool());
  EXPECT_TRUE(restore["exact"].toBool());
  EXPECT_TRUE(restore["original"].toString().contains("position|relative|important"));
  EXPECT_TRUE(restore["original"].toString().contains("margin-left|1px|"));
  EXPECT_FALSE(restore["popover"].toBool());
  EXPECT_TRUE(restore["gone"].toBool());

  // The climb stops below a box with page chrome, a second video or the page's main part, and
  // after ten boxes.
  const std::pair<const char*, const char*> stops[] = {
      {"nav", "navChild"}, {"two", "twoChild"}, {"main", "mainChild"}, {"deep", "d3"}};
  for (const auto& [id, staged] : stops) {
    EXPECT_TRUE(out[id].toObject()["reply"].toBool()) << id;
    EXPECT_EQ(out[id].toObject()["staged"].toString(), staged) << id;
  }

  // A video only in a player's shadow root is found on the Apple TV host alone.
  EXPECT_TRUE(out["apple"].toObject()["netflix"].isNull());
  EXPECT_TRUE(out["apple"].toObject()["apple"].toBool());
}

}  // namespace
