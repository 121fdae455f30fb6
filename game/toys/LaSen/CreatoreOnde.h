#pragma once
// Drops ripples along its object's path: one from a pool each time the path since the
// last one passes distanzaOnde, with a water sound.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"

namespace game {

class CreatoreOnde : public engine::Component {
public:
    static constexpr float kStill = 1e-10f;  // squared distance of a frame without movement

    float distanzaOnde = 0;
    float intervalloOnde = 0;  // not read
    int numeroPool = 0;
    std::vector<engine::Ref<engine::GameObject>> poolOnde;
    engine::Ref<engine::GameObject> prefabOnda;
    engine::Ref<engine::Transform> parent;
    std::vector<std::shared_ptr<engine::AudioClip>> suoniAcqua;
    engine::Vector3 oldPos{0, 0, 0};
    float timer = 0;         // not read
    bool canRipple = false;  // moved in the last frame (not read)
    float distanza = 0;

    void Awake() override;
    void Update() override;

private:
    void StartRipple();
};

}  // namespace game
