#pragma once
// Result of a 3D ray or sphere cast. Safe to keep: the collider is a weak handle.
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
    Ref<Collider> collider;
    // On a triangle MeshCollider: the hit triangle (index into its triangle list / 3),
    // the barycentric weights of its three corners and the interpolated UV.
    int triangleIndex = -1;
    Vector3 barycentricCoordinate{0, 0, 0};
    Vector2 textureCoord{0, 0};

    Rigidbody* rigidbody() const;  // the collider's body, if any
    Transform* transform() const;  // the body's transform, else the collider's
};

}  // namespace engine
