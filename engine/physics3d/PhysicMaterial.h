#pragma once
// Surface settings of a 3D collider. Two touching colliders combine their values
// by the mode of higher priority: Maximum, then Multiply, then Minimum, then Average.
namespace engine {

enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

struct PhysicMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;  // kept for scene data; Bullet has one friction value
    float bounciness = 0;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
    bool operator==(const PhysicMaterial&) const = default;
};

}  // namespace engine
