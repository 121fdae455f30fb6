#pragma once
// One lotus pad: it grows in at its start with a new size, colour, turn and maybe a
// flower; pushed out of view it comes back there 0.3 s later; a hard bump clicks.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
struct Collision2D;
}

namespace game {

class Lotus : public engine::Component {
public:
    static constexpr float kGrowSeconds = 0.5f;
    static constexpr float kRespawnSeconds = 0.3f;
    static constexpr float kClickSpeed = 2;
    static constexpr float kNoFlowerAbove = 0.7f;

    std::vector<engine::Color> coloriNinfea;
    std::vector<engine::Color> coloriFiore;
    engine::Ref<engine::GameObject> fiore;
    engine::Ref<engine::SpriteRenderer> spriteFoglia;
    std::shared_ptr<engine::AudioClip> suonoCollisione;
    engine::Ref<engine::SpriteRenderer> spriteFiore;
    engine::Ref<engine::Transform> trans;
    engine::Vector3 posIniziale{0, 0, 0};

    void Start() override;
    void OnBecameInvisible() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    void Generates();
    void Nasci();
};

}  // namespace game
