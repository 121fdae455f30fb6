#pragma once
// Sets up the icons of a selection panel when it starts: each image takes its sprite,
// the sprite's native size and one scale.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/ui/Image.h"

namespace game {

class ScrollSelectItem : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    std::vector<engine::Ref<engine::Image>> images;
    engine::Vector3 valueScale{1, 1, 1};

    void Start() override;
};

}  // namespace game
