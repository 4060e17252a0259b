#pragma once
// The one-time import of the former product's preferences. Copying the keys comes with the
// import itself; the entry point already runs at the right moment.

class SettingsStore;

namespace BetaGuide {
void prepare(SettingsStore& store);
}
