#pragma once
// On each water glass: a splash and a relax tick when something not tagged "Hole"
// hits it.
#include <memory>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace game {

class GlassOfWaterController : public engine::Component {
public:
    static constexpr const char* kHoleTag = "Hole";

    std::shared_ptr<engine::AudioClip> drop;

    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
