// A network module built for another version of the app: its entry point makes no client.
#include "platform/HttpClient.h"

extern "C" __attribute__((visibility("default"))) HttpClient* veltrax_network_create(int, Clock&) {
  return nullptr;
}
