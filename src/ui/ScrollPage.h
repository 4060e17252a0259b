#pragma once
// A page whose content scrolls vertically inside the panel, with a slim scroll bar.

#include <QVBoxLayout>
#include <QWidget>

class QScrollArea;

// Fills `page` with a scroll view and returns the vertical stack inside it, with `spacing`
// between its items and the panel's 8-point side margins.
QVBoxLayout* scrollPage(QWidget* page, int spacing, QScrollArea** area = nullptr);
// Gives `area` the panel's slim vertical scroll bar, without arrows, and no horizontal one: every
// scroll view of the panel scrolls this way.
void slimScrollBars(QScrollArea* area);
