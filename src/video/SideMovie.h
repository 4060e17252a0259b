#pragma once
// The docked side video player. The window and playback come with the player; the app can
// already ask it to present and dock.

#include "model/YouTubeClip.h"
#include "model/CinemaLink.h"

#include <QRect>

#include <optional>

class SettingsStore;

class SideMovie {
public:
  bool visible = false;
  QRect bounds;

  void dock(bool right, bool remember) { (void)remember, atRight = right; }
  void present(std::optional<qint64> fromPID, std::optional<YouTubeClip> clip) {
    lastFrom = fromPID;
    lastClip = std::move(clip);
    ++presented;
  }
  void launch(MovieService service, std::optional<CinemaLink> link) {
    (void)service, (void)link;
    ++launched;
  }

  bool atRight = true;
  std::optional<YouTubeClip> lastClip;
  std::optional<qint64> lastFrom;
  int presented = 0;
  int launched = 0;
};
