#pragma once
// A marker the scene puts on objects; no fields, no behaviour.
#include "engine/Component.h"

namespace game {

class SafeArea : public engine::Component {};

}  // namespace game
