#pragma once
// Result of a 2D ray query; tests false when nothing was hit. The pointers stay
// valid until the end of the frame.
#include "engine/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point{0, 0};
    Vector2 normal{0, 0};
    float distance = 0;  // along the ray; for a 3D ray, the 3D distance
    float fraction = 0;  // of the cast length
    Rigidbody2D* rigidbody = nullptr;
    Transform* transform = nullptr;

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
