// A desktop module built for another version of the app: its entry point makes nothing.
#include "platform/DesktopModule.h"

extern "C" __attribute__((visibility("default"))) DesktopModule* veltrax_desktop_create(int) {
  return nullptr;
}
