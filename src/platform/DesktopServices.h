#pragma once
// The desktop facilities the model reads for the Switch list, the clock and the overview. A
// missing one behaves as unavailable: nothing runs, nothing is trusted, every script fails, the
// user reads as idle, there is no battery and no music player.

#include <QtGlobal>

class Accessibility;
class IdleTime;
class MediaPlayers;
class PowerSources;
class ScriptRunner;
class Workspace;

struct DesktopServices {
  Workspace* workspace = nullptr;
  Accessibility* accessibility = nullptr;
  ScriptRunner* scripts = nullptr;
  IdleTime* idle = nullptr;
  qint64 ownPID = 0;
  PowerSources* power = nullptr;
  MediaPlayers* music = nullptr;
};
