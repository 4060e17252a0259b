#pragma once
// Process-wide values set by the entry point.

namespace process {
// Demo and test runs: demo data, and nothing is written to the settings store. Off in normal runs.
inline bool testing = false;
// The identifier the running build was made under; empty in every binary but the app's.
inline const char* bundleIdentifier = "";
}  // namespace process
