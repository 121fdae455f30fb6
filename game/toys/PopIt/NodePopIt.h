#pragma once
// One bubble of a pop-it board. Its object carries a mesh collider; the pointer
// entering it pops the bubble in (depth scale turned inside out) and tells the
// running pop-it controller.
#include "engine/Component.h"
#include "engine/tween/TweenHandle.h"

namespace game {

class NodePopIt : public engine::Component {
public:
    static constexpr float kPopSeconds = 0.5f;

    bool isPop = false;    // popped on the current face
    float valueScale = 1;  // rest scale on all three axes

    // Un-pops the bubble: back out at its rest scale.
    void Init();
    void OnMouseEnter() override;

private:
    void Pop();

    engine::TweenHandle popTween_;
};

}  // namespace game
