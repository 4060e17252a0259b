// A recogniser module built for another version of the app: its entry point makes no engine.
#include "platform/TextRecognizer.h"

extern "C" __attribute__((visibility("default"))) TextRecognizer* veltrax_ocr_create(int) {
  return nullptr;
}
