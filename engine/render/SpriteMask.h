#pragma once
// A sprite-shaped mask: renderers with a mask interaction draw only inside (or
// outside) the texels of its sprite whose alpha is above alphaCutoff.
#include <memory>

#include "engine/Sprite.h"
#include "engine/render/Renderer.h"

namespace engine {

class SpriteMask : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    float alphaCutoff = 0.2f;

    Bounds localBounds() const override { return sprite ? sprite->bounds() : Bounds(); }
};

}  // namespace engine
