#pragma once
// dexValue lives with the input grammar in src/model, where every feature can reach it.
#include "model/DEXValue.h"
