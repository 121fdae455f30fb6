#pragma once
// One soap bubble: it breathes, and a touch that lands or moves on it this frame pops it
// (sound, relax tick, pulse, the "BulleBum" animation); it then dissolves by "_Level"
// and comes back below the screen, from where the scene's physics float it up again.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenHandle.h"

namespace game {

class Bubble : public engine::Component {
public:
    static constexpr const char* kLevel = "_Level";
    static constexpr const char* kPopState = "BulleBum";
    static constexpr float kRespawnY = -6;
    static constexpr float kRespawnHalfWidth = 2.5f;

    float velocitaAnimazione = 0;  // breathing, radians of phase per second
    float treshold = 0;            // dissolve level 0..1
    int indice = 0;                // not used
    float tempoAnimazione = 0;     // seconds of the dissolve
    engine::Ref<engine::Collider2D> col;
    std::vector<std::shared_ptr<engine::AudioClip>> suoni;
    engine::Ref<engine::SpriteRenderer> _renderer;
    engine::MaterialPropertyBlock _propBlock;
    engine::Vector3 scalaIniziale{0, 0, 0};
    engine::Ref<engine::Animator> animator;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Scompari();
    void Scomparsa();

private:
    void Pop();

    engine::TweenHandle dissolve_;
};

}  // namespace game
