#pragma once
// The one rule both drop views take drags by, and what a drag's data offers in pasteboard terms.
// Copy when the source offers it, else link: never move, since a text editor that is offered a
// move deletes the dragged text once the drop is accepted.

#include "model/PasteboardContents.h"

#include <Qt>

class QMimeData;

namespace DropRule {

// What a drag's data offers: one item, or one per link when several are dragged. A link to a file
// in any of the forms browsers write, and the stand-in Chromium writes for a link it withholds
// from a page, offer a file.
PasteboardContents pasteboard(const QMimeData& data);
// Not the clipboard, no file (even one that also carries a link or text), and a link, plain text
// or rich text.
bool acceptable(const PasteboardContents& board);
bool acceptable(const QMimeData& data);
// Copy when offered, else link, else nothing.
Qt::DropAction operation(Qt::DropActions offered);
// The whole rule for a drag: nothing while secure keyboard entry is on (never, on Linux), nothing
// for data it does not take, else `operation`.
Qt::DropAction decide(const QMimeData* data, Qt::DropActions offered);

}  // namespace DropRule
