#pragma once
// One ripple: shows its pictures in turn, then returns to the pool (or loops).
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class Onda : public engine::Component {
public:
    float velocita = 0;  // seconds per picture
    bool loop = false;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;

    void OnEnable() override;

private:
    engine::Coroutine Animate();
};

}  // namespace game
