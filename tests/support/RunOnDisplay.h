#pragma once
// Runs one test of this test binary again on an X server, for the part of a test that must draw in
// a real window while the test itself draws offscreen.

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <utility>

// The exit code of the run of `test` ("Suite.Name") on `display` with `extra` in its environment;
// -1 when it did not finish within `limit`.
int runOnDisplay(const QByteArray& display, const QString& test, const QList<std::pair<QString, QString>>& extra,
                 std::chrono::milliseconds limit);
