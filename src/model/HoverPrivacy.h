#pragma once
// The hover reader's rules for other applications' elements, which the X page readers share: the
// privacy rule that keeps secrets unread, and the one parameterised read.

#include "platform/Accessibility.h"

#include <QString>

#include <optional>

namespace HoverText {

// Whether the privacy rule forbids reading an element.
bool excluded(const QString& role, const QString& subrole, bool editable, bool hidden);
// A parameterised attribute; none unless the read succeeds.
std::optional<AXValue> parameter(const Accessibility& ax, const AXElement& element, const QString& name,
                                 const AXValue& value);

}  // namespace HoverText
