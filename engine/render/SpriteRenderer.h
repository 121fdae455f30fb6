#pragma once
// Draws a sprite tinted by color. Simple mode draws the sprite at its own size
// (pixel rect / pixels per unit); Sliced and Tiled draw it at `size` (world
// units), keeping the 9-slice borders. Flips mirror about the pivot.
#include <memory>

#include "engine/Sprite.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced, Tiled };
enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();

    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{1, 1};
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    // The size drawn in local units: the sprite's own size in Simple mode.
    Vector2 drawSize() const;
    Bounds localBounds() const override;
};

}  // namespace engine
