#pragma once
// A debug text with the smoothed frame rate.
#include "engine/Component.h"
#include "engine/ui/UIText.h"

namespace game {

class ShowFPS : public engine::Component {
public:
    static constexpr double kCeilSlack = 1e-3;  // frames a second

    engine::Ref<engine::UIText> fpsText;
    float deltaTime = 0;  // smoothed frame time

    void Update() override;
};

}  // namespace game
