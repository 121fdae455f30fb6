#pragma once
// The compass needle: follows the magnetic heading with a smooth lag, and every
// frame it still swings by 5 degrees or more gives a relax tick. It ignores the
// pause flag, so it keeps turning under the popups.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace game {

class Compass : public engine::Component {
public:
    engine::Ref<engine::GameObject> cam;  // not read

    void Start() override;
    // The sensor is ours only while the needle lives: leaving the toy switches it off.
    void OnDestroy() override;
    // After the frame's other work, so the heading read is this frame's.
    void LateUpdate() override;
};

}  // namespace game
