#pragma once
// What a 2D collision callback receives. Seen from the receiving object:
// `collider`/`rigidbody` are the other party's, `otherCollider`/`otherRigidbody`
// its own. relativeVelocity is the other body's velocity minus this one's,
// taken before the solver ran in the step that made the contact.
#include <vector>

#include "engine/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

struct ContactPoint2D {
    Vector2 point{0, 0};
    Vector2 normal{0, 0};  // points from the other collider toward this one
    float separation = 0;  // negative while overlapping
    float normalImpulse = 0;
    float tangentImpulse = 0;
    Collider2D* collider = nullptr;       // the other's
    Collider2D* otherCollider = nullptr;  // this one's
};

struct Collision2D {
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // null when the other collider is static
    Rigidbody2D* otherRigidbody = nullptr;
    Vector2 relativeVelocity{0, 0};
    std::vector<ContactPoint2D> contacts;  // empty on exit

    GameObject* gameObject() const;  // the other collider's object
    Transform* transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint2D& GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
};

}  // namespace engine
