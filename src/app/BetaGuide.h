#pragma once
// The one-time import of the former product's preferences, and the addresses of the product's
// help, privacy and terms pages.

#include "platform/SettingsStore.h"

#include <QHash>
#include <QString>
#include <QUrl>

namespace BetaGuide {
// The marker set once the import has run, whatever it copied.
inline constexpr const char* marker = "veltraxImported023";

// Copies the former settings into `store` once, at the start of an app run (never a demo or
// test run, nor a build under another identifier).
void prepare(SettingsStore& store);
// The former product's settings file: $XDG_CONFIG_HOME/pinmoor/settings.json.
QString formerPath();
// Copies each accepted value of `old` whose key `into` does not hold at all, then sets the marker.
void importPreferences(const QHash<QString, SettingValue>& old, SettingsStore& into);

QUrl guide();
QUrl privacy();
QUrl terms();
}  // namespace BetaGuide
