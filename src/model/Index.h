#pragma once
// The Switch list's window source: one accessibility read, and the titled windows of an app.

#include "model/Item.h"
#include "platform/Accessibility.h"

#include <QList>

// The attribute's value, or none when the read does not succeed.
std::optional<AXValue> attribute(const Accessibility& ax, const AXElement& element, const QString& name);

// The window entries of the app with process `pid`, whose entry is at `path`, in "AXWindows"
// order; untitled windows are left out but keep their position in the ids. Any thread.
QList<Item> windows(const Accessibility& ax, qint64 pid, const QString& path);
