#pragma once
// Keeps its canvas pointed at the scene's first camera, so a canvas built before a
// toy's camera exists still draws in front of it. A toy with its own camera disables
// these and the return home enables them again.
#include "engine/Component.h"

namespace game {

class FindCamCanvas : public engine::Component {
public:
    void Update() override;
};

}  // namespace game
