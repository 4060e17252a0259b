#pragma once
// The one-time import of the former product's preferences. Copying the keys comes with the
// import itself; the entry point already runs at the right moment.

#include <QUrl>

class SettingsStore;

namespace BetaGuide {
void prepare(SettingsStore& store);
// The help page: the product site's "/help.html"; the site is a setting.
QUrl guide(const SettingsStore& store);
}
