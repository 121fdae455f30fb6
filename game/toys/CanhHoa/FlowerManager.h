#pragma once
// One flower: its petals, the count of those torn since the last reset, and the poses
// they go back to, remembered when the flower is made so a flower shown later has them.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"

namespace game {

class FlowerManager : public engine::Component {
public:
    static constexpr float kPetalScale = 0.4f;
    static constexpr float kGrowSeconds = 0.5f;

    std::shared_ptr<engine::AudioClip> sound;
    std::vector<engine::Ref<engine::GameObject>> petal;
    engine::Ref<engine::GameObject> containerPetali;
    int torn = 0;
    std::vector<engine::Vector3> posPetal;
    std::vector<engine::Quaternion> rotationPetal;
    std::vector<bool> visible;  // false once a petal enters a trigger (not read)
    bool tuttiNascosti = false;

    void Awake() override;
    void Start() override;

    void PetalMove();
    void ResetPetal();
    void Strappa();

private:
    void RememberPoses();
};

}  // namespace game
