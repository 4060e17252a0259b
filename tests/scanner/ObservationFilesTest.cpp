// The observation records in a real settings file: saved by one store and read by the next, a
// record written by another program's JSON with dates from 2001, and what python3 finds in the
// file after the last account is removed.
#include "ScannerDoubles.h"
#include "platform/JsonSettingsStore.h"
#include "scanner/ScannerModel.h"
#include "support/EndToEnd.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// python3 with `script` and the settings file as its argument; its standard output.
QByteArray python(const QString& script, const QString& file) {
  QProcess p;
  p.start(QStandardPaths::findExecutable("python3"), {"-c", script, file});
  if (!p.waitForFinished(20000) || p.exitCode() != 0) return "failed: " + p.readAllStandardError();
  return p.readAllStandardOutput().trimmed();
}

// python3 puts the bytes of `blob` (a Python expression) into the file's observations entry.
QByteArray putBlob(const QString& blob, const QString& file) {
  return python(QStringLiteral("import json,sys,base64\ns=json.load(open(sys.argv[1]))\n"
                               "s['xObservations.v1']={'data':base64.b64encode(%1).decode()}\n"
                               "json.dump(s,open(sys.argv[1],'w'))\nprint('ok')")
                    .arg(blob),
                file);
}

std::shared_ptr<ScannerModel> scanner(SettingsStore& store, FakeClock& clock) {
  return std::make_shared<ScannerModel>(ScannerParts{store, false, clock, std::make_shared<ScriptedTransport>()});
}

TEST(ObservationFiles, SavedByOneStoreReadByTheNextAndByPython) {
  REQUIRE_TOOL(QStandardPaths::findExecutable("python3"), "python3");
  QTemporaryDir dir;
  const QString file = dir.filePath("settings.json");
  FakeClock clock;
  {
    JsonSettingsStore store(file);
    auto s = scanner(store, clock);
    for (const auto& [id, name] : {std::pair{"12", "alice"}, std::pair{"1200", "bob"}}) {
      s->publicProfile = PublicX::Profile{id, name};
      s->watch(true);
    }
  }
  {
    JsonSettingsStore store(file);
    auto s = scanner(store, clock);
    ASSERT_EQ(s->observations->size(), 2);
    EXPECT_EQ(s->observations->value("1200").aliases.front().name, "bob");
    EXPECT_EQ(s->observations->value("12").aliases.front().date, clock.now());
  }
  // python3 sees compact JSON with dates counted from 2001.
  EXPECT_EQ(python(R"(import json,sys,base64
d=json.load(open(sys.argv[1]))["xObservations.v1"]["data"]
raw=base64.b64decode(d).decode()
o=json.loads(raw)
print(sorted(o), o["12"]["aliases"][0]["date"], ": " in raw))",
                   file),
            QByteArray("['12', '1200'] 821692800 False"));

  // A record python3 writes with its own JSON encoder loads with the right date.
  EXPECT_EQ(putBlob(R"(json.dumps({"4200000001":{"aliases":[{"name":"carol","date":700000000.5}],)"
                    R"("postIDs":["1790000000000000001"],"deleted":[],"extra":1}},indent=2).encode())",
                    file),
            QByteArray("ok"));
  {
    JsonSettingsStore store(file);
    auto s = scanner(store, clock);
    const XObservation carol = s->observations->value("4200000001");
    ASSERT_EQ(carol.aliases.size(), 1);
    EXPECT_EQ(secondsSince1970(carol.aliases[0].date), 978307200 + 700000000.5);
    s->removeObservation("4200000001");
  }
  EXPECT_EQ(python(R"(import json,sys
print("xObservations.v1" in json.load(open(sys.argv[1]))))",
                   file),
            QByteArray("False"));

  // Bytes that no longer decode are kept aside by the first save.
  EXPECT_EQ(putBlob(R"(b'{"12":{"aliases":[]}}')", file), QByteArray("ok"));
  {
    JsonSettingsStore store(file);
    auto s = scanner(store, clock);
    EXPECT_TRUE(s->observations->isEmpty());
    s->publicProfile = PublicX::Profile{"12", "alice"};
    s->watch(true);
  }
  EXPECT_EQ(python(R"(import json,sys,base64
s=json.load(open(sys.argv[1]))
print(base64.b64decode(s["xObservations.v1.unreadable"]["data"]).decode(), sorted(json.loads(base64.b64decode(s["xObservations.v1"]["data"])))))",
                   file),
            QByteArray(R"({"12":{"aliases":[]}} ['12'])"));
}

}  // namespace
