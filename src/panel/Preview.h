#pragma once
// A presentation picture of one panel snapshot: a backdrop in the colours of the panel's side
// with a soft glow and a fine grey grain, the snapshot at that screen edge, written as
// "<name>-desktop.png" into `folder` (replacing one of that name). A developer routine; no
// control reaches it.

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

namespace preview {
// The canvas: 840 × 610 for the player's "Watch…" snapshots, else 608 × 1100 at the right
// edge and 500 × 1100 at the left.
QSize canvas(const QString& name, bool right);
// Where the snapshot's top-left corner lands, in canvas pixels from the top-left: flush with its
// side, at the named snapshot's height or centred.
QPoint place(const QString& name, bool right, QSize snapshotPoints);
// The composed picture, 8 bits per channel, RGBA premultiplied.
QImage compose(const QImage& snapshot, const QString& name, bool right);
}  // namespace preview

// False when the picture could not be made or written.
bool renderPreview(const QImage& snapshot, const QString& name, bool right, const QString& folder);
