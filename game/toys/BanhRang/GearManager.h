#pragma once
// The gear crank: reads the crank's angle about its pivot, clicks (with a pulse and a
// relax tick) each time the crank has travelled far enough, turns every gear at its own
// ratio, and switches between the gear sets.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace game {

class GearManager : public engine::Component {
public:
    static constexpr float kWarmUpSeconds = 0.1f;  // crank travel this early never clicks
    static constexpr float kTimerCap = 10;

    std::shared_ptr<engine::AudioClip> suono;
    float angolo = 0;      // the crank's angle, clockwise from straight up, 0..360
    float angoloFake = 0;  // the unsigned angle from straight up, 0..180 (not read)
    engine::Ref<engine::Transform> manovella;
    engine::Ref<engine::Transform> pernoManovella;
    std::vector<engine::Ref<engine::Transform>> ingranaggi;  // entry 0 fixed, the rest from the shown set
    std::vector<float> damping;                              // each gear's turn ratio
    float velocitaManovella = 0;                             // not read
    float angoliSomma = 0;                                   // degrees since the last click
    float oldAngolo = 0;
    engine::Ref<engine::Rigidbody2D> manovellaRigid;
    float sogliaSuono = 0;  // degrees of travel per click
    float timer = 0;
    std::vector<engine::Ref<engine::GameObject>> types;  // the gear sets
    int index = 0;

    void Start() override;
    void Update() override;

    // Bound to the switch button.
    void ButtonNext();

private:
    void ReadAngle();
    void Click();
    void TurnGears();

    bool warnedRatios_ = false;
};

}  // namespace game
