#pragma once
// One fire (or a group of flames that burn and go out together). While the spray's
// trigger covers it, it loses one point of strength per frame; its flames shorten with
// it and go out at zero. Only the next map relights it.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace game {

class FireOff : public engine::Component {
public:
    static constexpr float kFullTimer = 100;
    static constexpr float kLifetimeDivisor = 50;  // strength 100 -> flames living 2 s
    static constexpr const char* kSprayTag = "Smoke";

    std::vector<engine::Ref<engine::GameObject>> fires;  // each with a particle effect
    float timer = kFullTimer;                            // remaining strength, in frames under the spray
    bool isOnFire = false;                               // the spray's trigger overlaps this fire

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

private:
    void SetLifetime(float seconds);
};

}  // namespace game
