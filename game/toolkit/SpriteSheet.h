#pragma once
// Loops its sprite renderer through `sprites`, one every `velocita` seconds of
// game time, starting with number 1 (number 0 is the one it starts with). An
// empty sheet shows nothing new.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class SpriteSheet : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    float velocita = 0;  // seconds per frame

    void Start() override;

private:
    engine::Coroutine Anima();

    int index = 0;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
};

}  // namespace game
