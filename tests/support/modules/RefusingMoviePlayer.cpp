// A movie player module built for another version of the app: its entry point makes no player.
#include "platform/MoviePlayer.h"

extern "C" __attribute__((visibility("default"))) MoviePlayer* veltrax_media_create(int) {
  return nullptr;
}
