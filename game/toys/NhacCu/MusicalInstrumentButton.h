#pragma once
// One pad of the instrument. It watches the single touch itself: the finger landing or
// sliding onto its collider plays the note once per visit, with a burst under the finger,
// a haptic pulse and a relax tick. Two or more fingers play nothing.
#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics2d/Collider2D.h"

namespace game {

class MusicalInstrumentButton : public engine::Component {
public:
    static constexpr float kVolume = 0.7f;
    static constexpr float kBurstZ = -2;

    float pitch = 0;
    std::shared_ptr<engine::AudioClip> sound;
    engine::Ref<engine::Collider2D> myCollider;
    engine::Ref<engine::GameObject> particle;
    bool vibr = false;  // the finger is on this pad and its note has played

    void Update() override;

private:
    void PlayNote();
};

}  // namespace game
