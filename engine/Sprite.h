#pragma once
// A sprite: a pixel rectangle of a texture with a pivot and a pixels-per-unit
// scale. Placeholder art has no texture: a named shape and colour that the
// renderer draws.
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

class Texture2D;

enum class SpriteShape { Rect, RoundedRect, Circle, Triangle, Ring, Star, Heart, Diamond };

class Sprite {
public:
    std::string name;
    Rect rect{0, 0, 100, 100};  // pixels
    Vector2 pivot{0.5f, 0.5f};  // normalised in rect
    float pixelsPerUnit = 100.f;
    Vector4 border{0, 0, 0, 0};  // 9-slice borders in pixels (left, bottom, right, top)
    std::shared_ptr<Texture2D> texture;
    SpriteShape shape = SpriteShape::Rect;
    Color color = Color::White();  // placeholder colour, tinted by the renderer's colour

    // Size in world units.
    Vector2 worldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    // Local box around the sprite drawn at its own size, the pivot at the origin.
    Bounds bounds() const {
        Vector2 s = worldSize();
        return Bounds(Vector3((0.5f - pivot.x) * s.x, (0.5f - pivot.y) * s.y, 0), Vector3(s.x, s.y, 0));
    }

    static std::shared_ptr<Sprite> Create(std::string name, float widthPx, float heightPx,
                                          SpriteShape shape = SpriteShape::Rect, Color color = Color::White(),
                                          float pixelsPerUnit = 100.f) {
        auto s = std::make_shared<Sprite>();
        s->name = std::move(name);
        s->rect = {0, 0, widthPx, heightPx};
        s->shape = shape;
        s->color = color;
        s->pixelsPerUnit = pixelsPerUnit;
        return s;
    }
    // A sprite over a rectangle of a texture (drawn from its texels).
    static std::shared_ptr<Sprite> Create(std::string name, std::shared_ptr<Texture2D> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.f) {
        auto s = std::make_shared<Sprite>();
        s->name = std::move(name);
        s->texture = std::move(texture);
        s->rect = rect;
        s->pivot = pivot;
        s->pixelsPerUnit = pixelsPerUnit;
        return s;
    }
};

}  // namespace engine
