/*
 * Samples the exact distance of a sprite shape once on a square grid over the unit box, and finds
 * the steepest slope that interpolating between the samples can give. The first lookup builds the
 * grids for the whole table; later ones return references to the same unchanging grids.
 */
#include "engine/renderer/SpriteShapes.h"

#include <algorithm>
#include <cmath>

namespace engine::shapes {

DistanceField::DistanceField(SpriteShape shape) : d_(static_cast<size_t>(kSize) * kSize) {
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // The outer samples lie on the box edges: index 0 gives -1 and index 63 gives 1.
            float nx = x / float(kSize - 1) * 2.f - 1.f, ny = y / float(kSize - 1) * 2.f - 1.f;
            d_[static_cast<size_t>(y) * kSize + x] = Distance(shape, nx, ny, 1.f, 1.f, 0.22f);
        }
    // Within a cell the x slope is linear in ty and the y slope in tx, so the
    // steepest gradient sits at one of the four corner pairings.
    const float inv = (kSize - 1) / 2.f;
    float steepest = 0;
    auto at = [&](int x, int y) { return d_[static_cast<size_t>(y) * kSize + x]; };
    for (int y = 0; y + 1 < kSize; ++y)
        for (int x = 0; x + 1 < kSize; ++x) {
            const float gx[2] = {at(x + 1, y) - at(x, y), at(x + 1, y + 1) - at(x, y + 1)};
            const float gy[2] = {at(x, y + 1) - at(x, y), at(x + 1, y + 1) - at(x + 1, y)};
            // The differences are per cell; inv (31.5 cells per unit) makes them slopes per unit.
            for (float a : gx)
                for (float b : gy) steepest = std::max(steepest, std::sqrt(a * a + b * b) * inv);
        }
    lipschitz_ = steepest;
}

const DistanceField& DistanceField::For(SpriteShape shape) {
    // Looked up by enum value, so the order here must match SpriteShape's numbering.
    static const DistanceField fields[] = {
        DistanceField(SpriteShape::Rect),   DistanceField(SpriteShape::RoundedRect),
        DistanceField(SpriteShape::Circle), DistanceField(SpriteShape::Triangle),
        DistanceField(SpriteShape::Ring),   DistanceField(SpriteShape::Star),
        DistanceField(SpriteShape::Heart),  DistanceField(SpriteShape::Diamond),
    };
    return fields[static_cast<int>(shape)];
}

}  // namespace engine::shapes
