#pragma once
// A panel piece shown as a user sees it: 360 points wide with a 12-point margin in a window on
// the panel's dark background, then the screen's picture of that window saved as a PNG.

#include <QString>
#include <QWidget>

#include <functional>

// The window made by `make` (given the window as parent) on the screen, grabbed into `out`; false
// when the window was not shown in 5 s or the picture could not be saved.
bool shootInWindow(const std::function<QWidget*(QWidget* window)>& make, const QString& out);
