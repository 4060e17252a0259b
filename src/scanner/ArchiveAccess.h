#pragma once
// The scanner's access to the archive's saved histories. So far only what the ZodivA view asks of
// it: whether it is still valid; how it is obtained and the requests it builds come with the saved
// history.

#include "platform/Clock.h"

struct ArchiveAccess {
  Date deadline{};
  bool operator==(const ArchiveAccess&) const = default;

  // True while `now` is before the access's own deadline.
  bool valid(Date now) const { return now < deadline; }
};
