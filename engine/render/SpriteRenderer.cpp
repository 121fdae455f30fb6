/*
 * Works out the sprite's flat local box, with the pivot at the origin.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

namespace engine {

SpriteRenderer::SpriteRenderer() { sharedMaterials.push_back(Material::DefaultSprite()); }

Vector2 SpriteRenderer::drawSize() const {
    if (drawMode != SpriteDrawMode::Simple) return size;
    return sprite ? sprite->worldSize() : Vector2(0, 0);
}

Bounds SpriteRenderer::localBounds() const {
    if (!sprite) return Bounds();
    Vector2 s = drawSize();
    // Pivot (0, 0.5) at size 2 x 1 centres the box at (1, 0); flipX makes that (-1, 0).
    Vector2 c((0.5f - sprite->pivot.x) * s.x, (0.5f - sprite->pivot.y) * s.y);
    if (flipX) c.x = -c.x;
    if (flipY) c.y = -c.y;
    return Bounds(Vector3(c, 0), Vector3(std::abs(s.x), std::abs(s.y), 0));
}

}  // namespace engine
