#pragma once
// The racket: while switched on, a mosquito (tagged "Point") meeting its electrified
// area dies with a spark, a zap, a relax tick, a pulse and a torch blink.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class ElectricRacketController;

class ElectricRacket : public engine::Component {
public:
    static constexpr const char* kMosquitoTag = "Point";
    static constexpr double kSparkSeconds = 2;

    engine::Ref<ElectricRacketController> elControl;
    engine::Ref<engine::GameObject> fxBoom;
    bool isKill = false;
    engine::Ref<engine::SpriteRenderer> onOffState;
    std::vector<std::shared_ptr<engine::AudioClip>> audioClips;

    void Start() override;
    void OnSet();
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
