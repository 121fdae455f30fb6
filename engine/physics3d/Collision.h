#pragma once
// What a 3D contact callback gets: the other collider, its body and object, the
// relative velocity from before the solver ran (other minus this), and the
// contact points. Pointers are valid during the callback; keep a Ref to hold one.
#include <vector>

#include "engine/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // from the other collider towards this one
    float separation = 0;     // negative when the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // its body, or null for a static collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Transform* transform = nullptr;    // the other body's transform, else the collider's
    Vector3 relativeVelocity{0, 0, 0};
    std::vector<ContactPoint> contacts;  // empty on exit
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

}  // namespace engine
