#pragma once
// The desktop facilities the model reads for the Switch list and the clock. A missing one behaves
// as unavailable: nothing runs, nothing is trusted, every script fails, the user reads as idle.

#include <QtGlobal>

class Accessibility;
class IdleTime;
class ScriptRunner;
class Workspace;

struct DesktopServices {
  Workspace* workspace = nullptr;
  Accessibility* accessibility = nullptr;
  ScriptRunner* scripts = nullptr;
  IdleTime* idle = nullptr;
  qint64 ownPID = 0;
};
