#pragma once
// Moves the pointer on a test's X server as a device does, through XTest: the server reports the
// move as raw input, which wakes an app whose edge tick rests. A warp (xdotool mousemove) moves
// it silently.

#include <QByteArray>
#include <QPoint>

// False when the display cannot be opened or has no XTest.
bool moveWithXTest(const QByteArray& display, QPoint to, int screen = -1);
