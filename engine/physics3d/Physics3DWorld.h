#pragma once
// The 3D physics system: owns the Bullet world and the bodies, colliders and
// joints of the scene's enabled components. Made on first use; steps once per fixed
// step after FixedUpdate:
//   transforms -> bodies (kinematic moves, teleports of bodies moved by code),
//   spring joints and queued forces, one Bullet step, dynamic bodies -> transforms,
//   then the contact and trigger callbacks of that step.
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics3d/Physics.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace engine {

class Rigidbody;
class Collider;
class Joint;

class Physics3DWorld : public EngineSystem {
  public:
    explicit Physics3DWorld(Engine& engine);
    ~Physics3DWorld() override;
    // The world of the current engine (made if needed), or null without an engine.
    static Physics3DWorld* Get();
    static Physics3DWorld* Find();  // without making one

    void Step(float dt);
    // Brings bodies and colliders up to date with components and transforms.
    void SyncTransforms();

    bool Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q, RaycastHit* hit,
                 std::vector<RaycastHit>* all, const Collider* only = nullptr);
    bool SphereCast(const Ray& ray, float radius, float maxDistance, int layerMask, QueryTriggerInteraction q,
                    RaycastHit& hit);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask,
                                         QueryTriggerInteraction q);

    int bodyCount() const;
    int colliderCount() const;
    btDiscreteDynamicsWorld& bullet();
    // An object in the world placed by hand (engine-internal): its bounds follow.
    void Placed(btCollisionObject& object);

    // Component registration (engine-internal).
    void Add(Rigidbody* rb);
    void Remove(Rigidbody* rb);
    void Add(Collider* c);
    void Remove(Collider* c);
    void Add(Joint* j);
    void Remove(Joint* j);

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
