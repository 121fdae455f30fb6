#pragma once
// Marks the candy sheet; it has no fields and does nothing.
#include "engine/Component.h"

namespace game {

class CandySquid : public engine::Component {};

}  // namespace game
