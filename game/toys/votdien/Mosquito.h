#pragma once
// One mosquito: hops across the screen from the edge it entered by, and leaves through
// the "Wall" triggers beyond the edges.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class Mosquito : public engine::Component {
public:
    static constexpr const char* kWallTag = "Wall";

    engine::Vector3 posMove{0, 0, 0};
    bool isMoveRight = false;
    float timeMove = 0.3f;
    float minX = 0, maxX = 1;
    float minY = -1, maxY = 1;
    engine::Ref<engine::SpriteRenderer> sprite;

    void Start() override;
    void MovePos();
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
