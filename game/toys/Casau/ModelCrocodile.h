#pragma once
// One crocodile model: its upper jaw, its teeth (one of them bites, drawn anew each
// copy) and its reset button, shown once the jaw snaps or one tooth is left standing.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"

namespace game {

class ToothCrocodile;

class ModelCrocodile : public engine::Component {
public:
    static constexpr float kSnapSeconds = 0.1f;

    engine::Ref<engine::Transform> Head;  // the upper jaw
    engine::Ref<engine::GameObject> btnReset;
    float rotateX = -40;  // the open jaw's x angle
    std::vector<engine::Ref<ToothCrocodile>> toothCrocodiles;
    bool isGameOver = false;
    std::shared_ptr<engine::AudioClip> clipHeadDrop;

    void Start() override;
    void Update() override;
    // The biting tooth went down: the jaw snaps shut and the game ends.
    void OnRotateHead();
};

}  // namespace game
