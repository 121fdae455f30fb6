#pragma once
// The blender jar's bottom: fruit pieces that fall in are blended away, each with a whirr,
// and the smoothie rises a little.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"

namespace game {

class Blender : public engine::Component {
public:
    static constexpr const char* kFruitTag = "Fruit";

    std::shared_ptr<engine::AudioClip> whirr;
    engine::Ref<engine::Transform> smoothie;  // grows in y with each piece, up to maxLevel
    float levelStep = 0.08f;
    float maxLevel = 1.4f;
    int blended = 0;

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
