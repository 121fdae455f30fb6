#pragma once
// Tracks its sprite's pose for a trail it never draws: its one visible effect is the
// empty container it makes beside itself, which goes when it does.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class MotionBlurSprite : public engine::Component {
public:
    float tempoScia = 0;
    int samples = 5;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    std::shared_ptr<engine::Sprite> sprite;
    engine::Ref<engine::Transform> trans;
    engine::Ref<engine::GameObject> spriteContainerObj;
    engine::Ref<engine::Transform> spriteContainer;
    engine::Vector3 posizioneVecchia{0, 0, 0};
    engine::Quaternion rotazioneVecchia{1, 0, 0, 0};
    engine::Vector3 scalaVecchia{1, 1, 1};
    std::vector<bool> isFading;
    std::vector<engine::CoroutineId> coroutines;  // never filled
    engine::Ref<engine::Component> spinner;       // not read

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Coroutine Disattiva(int i);  // never started
};

}  // namespace game
