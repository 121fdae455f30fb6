// stub: the interface components complete this class
#pragma once
// A canvas that follows the scene's first camera; toys may switch it off, the return home on.
#include "engine/Component.h"

namespace game {

class FindCamCanvas : public engine::Component {};

}  // namespace game
