#pragma once
// The bouncing logo: one push when it starts, then every contact that begins clicks,
// turns the logo to the next colour of the cycle and gives a relax tick. The motion is
// the 2D physics engine's (bouncy walls, no friction, no gravity).
#include <memory>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"

namespace game {

class Dvd : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;  // not read
    float force = 200;
    int index = 0;
    std::vector<engine::Color> colors = {
        {0, 0, 0, 1},                  // black
        {0, 0, 1, 1},                  // blue
        {1, 0, 0, 1},                  // red
        {0, 1, 0, 1},                  // green
        {1, 0.921569f, 0.015686f, 1},  // yellow
        {0, 1, 1, 1},                  // cyan
        {1, 0, 1, 1},                  // magenta
        {0.5f, 0.5f, 0.5f, 1},         // grey
    };
    std::shared_ptr<engine::AudioClip> sound;

    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    void SetColor(int i);
};

}  // namespace game
