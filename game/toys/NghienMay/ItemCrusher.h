#pragma once
// An item of the crusher: its first contact (or a piece's) starts the break sequence
// once per item.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"

namespace game {

class CrusherController;

class ItemCrusher : public engine::Component {
public:
    engine::Ref<CrusherController> crusherController;
    int countBreak = 0;
    std::vector<std::shared_ptr<engine::AudioClip>> clipBreaks;

    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
