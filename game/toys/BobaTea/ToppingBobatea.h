#pragma once
// One topping in the cup: an optional random look, swallowed at the straw's tip.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace game {

class ToppingBobatea : public engine::Component {
public:
    static constexpr const char* kStrawTipTag = "Point";

    bool isRandom = false;
    std::vector<engine::Ref<engine::GameObject>> tps;

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
