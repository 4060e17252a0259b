#pragma once
// The reader's libatspi calls, made in the desktop module.

#include "platform/atspi/AtspiReader.h"

#include <memory>

std::unique_ptr<AtspiReader::Tree> makeAtspiTree(AtspiReader::Tree::Context context);
