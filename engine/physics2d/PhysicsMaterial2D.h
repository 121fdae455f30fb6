#pragma once
// Surface settings of a 2D collider. Box2D mixes two colliders' friction as the
// square root of their product and takes the larger bounciness.
namespace engine {

struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.f;  // 1 keeps the full speed on a bounce
    bool operator==(const PhysicsMaterial2D&) const = default;
};

}  // namespace engine
