#pragma once
// Reads, through accessibility, the token or video link under a resting pointer in the frontmost
// other application. Before any text is read it refuses every place that may hold a secret: text
// fields and areas, search fields, combo boxes, password and secure fields, editable or protected
// elements, and any element with such an ancestor within seven levels. Blocking: run it inside
// Accessibility::perform, never on the main thread.

#include "hover/HoverRead.h"
#include "model/HoverPrivacy.h"
#include "platform/Accessibility.h"

#include <QPointF>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

namespace HoverText {

// `at` is in the global screen space (y up); `process` the application to read.
HoverRead read(const Accessibility& ax, QPointF at, double primaryHeight, qint64 process, bool dex, bool video);
// The token the UTF-16 position lies in; without a position, the only token, when it is the
// whole trimmed text.
std::optional<std::pair<QString, AXRange>> token(QStringView text, std::optional<qsizetype> position);

}  // namespace HoverText
