// The paid readers' reset of the scanner. The reader flow comes with the public X lookup; until
// then no read runs, and stopping one only clears its state.
#include "scanner/ScannerModel.h"

void ScannerModel::cancelReading() {
  if (readTask) readTask->cancel();
  readTask.reset();
  reading = std::nullopt;
  readerIssue = std::nullopt;
}
