#pragma once
// One die: its face markers tell which face is up, its body tells when it is still,
// and its source rattles against the box.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics3d/Rigidbody.h"

namespace game {

class Dice : public engine::Component {
public:
    static constexpr float kStillSpeed = 0.05f;  // below this (linear and angular) a die is still
    static constexpr float kLostMarkerY = -10;   // a marker this low never wins

    engine::Ref<engine::Rigidbody> rigid;                // taken when the component is created
    std::vector<engine::Ref<engine::Transform>> numeri;  // entry k marks the face showing k + 1
    engine::Ref<engine::AudioSource> audioSource;

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // The face whose marker stands highest, 1 to 6; 1 when no marker is above -10.
    int GetNumero() const;
    bool IsFermo() const;
    // A rattle: a new pitch each time; a source already playing is not restarted.
    void Rumore();
};

}  // namespace game
