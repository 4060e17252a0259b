#pragma once
// What more than one of the pages in Pages.h draws; for the pages' own sources alone.

class QFrame;
class QWidget;

namespace pages {

QFrame* divider(QWidget* parent);

}  // namespace pages
