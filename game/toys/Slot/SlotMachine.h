#pragma once
// The slot machine: a press on its collider pulls the lever (the "SlotMachine" state)
// and spins the reel at 120 degrees a frame, one degree slower each frame; the frame
// after it stops the win and confetti play and the continue quota counts one game.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class SlotMachine : public engine::Component {
public:
    static constexpr const char* kPullState = "SlotMachine";
    static constexpr float kPullSpeed = 120;

    float speed = 0;                          // degrees of the next frame's turn; 0 when still
    engine::Ref<engine::GameObject> machine;  // the reel, turned about its own z axis
    engine::Ref<engine::Animator> anim;
    std::shared_ptr<engine::AudioClip> soundDrag;
    std::shared_ptr<engine::AudioClip> soundTurn;
    std::shared_ptr<engine::AudioClip> soundWin;
    std::shared_ptr<engine::AudioClip> soundPaperFx;
    std::vector<engine::Ref<engine::ParticleSystem>> paperFxs;
    bool isWin = true;  // idle, a pull is accepted

    void Start() override;
    // The pull: the pointer down on the machine's collider.
    void OnMouseDown() override;
    void Update() override;

private:
    engine::Coroutine Win();
};

}  // namespace game
