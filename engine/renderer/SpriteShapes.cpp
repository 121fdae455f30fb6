#include "engine/renderer/SpriteShapes.h"

namespace engine::shapes {

DistanceField::DistanceField(SpriteShape shape) : d_(static_cast<size_t>(kSize) * kSize) {
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float nx = x / float(kSize - 1) * 2.f - 1.f, ny = y / float(kSize - 1) * 2.f - 1.f;
            d_[static_cast<size_t>(y) * kSize + x] = Distance(shape, nx, ny, 1.f, 1.f, 0.22f);
        }
}

const DistanceField& DistanceField::For(SpriteShape shape) {
    static const DistanceField fields[] = {
        DistanceField(SpriteShape::Rect),   DistanceField(SpriteShape::RoundedRect),
        DistanceField(SpriteShape::Circle), DistanceField(SpriteShape::Triangle),
        DistanceField(SpriteShape::Ring),   DistanceField(SpriteShape::Star),
        DistanceField(SpriteShape::Heart),  DistanceField(SpriteShape::Diamond),
    };
    return fields[static_cast<int>(shape)];
}

}  // namespace engine::shapes
