#pragma once
// The storm driver is the game library's (game/storm/Storm.h, shared with `toybox storm`);
// tests reach it under this name too.
#include "game/storm/Storm.h"

namespace testsupport {
using game::Storm;
}  // namespace testsupport
