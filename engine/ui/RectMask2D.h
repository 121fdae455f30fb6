#pragma once
// Clips its children to this object's rectangle (no graphic needed), for drawing and pointer hits.
#include "engine/Component.h"

namespace engine {

class RectMask2D : public Component {};

}  // namespace engine
