#pragma once
// Runs one test of this test binary again on an X server, for the part of a test that must draw in
// a real window while the test itself draws offscreen.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <chrono>
#include <utility>

// The exit code of the run of `test` ("Suite.Name") on `display` with `extra` in its environment;
// -1 when it did not finish within `limit`.
int runOnDisplay(const QByteArray& display, const QString& test, const QList<std::pair<QString, QString>>& extra,
                 std::chrono::milliseconds limit);

// Runs `test` on a new Xvfb of `screen` with `extra` in its environment and `outVariable` naming
// `fileName` beside this test binary, where the run saves what it drew; that picture, read back
// (null when the run failed or saved nothing).
QImage shotOnDisplay(const QString& test, const QString& fileName, const QString& outVariable,
                     QList<std::pair<QString, QString>> extra, QSize screen, std::chrono::milliseconds limit);

// How many pixels of `image` are exactly `colour`.
int pixelsOfColour(const QImage& image, const QColor& colour);
