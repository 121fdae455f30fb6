#pragma once
// The character (the object named "Player"): dragged by the first finger's movement,
// kept on screen, and the first contact ends the game.
#include <memory>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/input/Touch.h"

namespace game {

class PlayerVirusController : public engine::Component {
public:
    static constexpr const char* kName = "Player";

    engine::Touch touch;
    float speedModifier = 0;  // world units per pixel of finger movement
    engine::Ref<engine::Camera> cam;
    std::shared_ptr<engine::AudioClip> sound;

    bool gameOver() const { return gameOver_; }
    void SetGameOver(bool on) { gameOver_ = on; }

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    bool gameOver_ = false;
};

}  // namespace game
