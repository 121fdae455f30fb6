#pragma once
// Clips its children to this object's rectangle, for drawing and for pointer
// hits. showMaskGraphic: whether the object's own graphic is drawn.
#include "engine/Component.h"

namespace engine {

class Mask : public Component {
  public:
    bool showMaskGraphic = true;
};

}  // namespace engine
