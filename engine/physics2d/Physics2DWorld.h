#pragma once
// The engine's Box2D world (one per engine, made on first use). Stepped once per
// fixed step with Time::fixedDeltaTime, after FixedUpdate:
//   transforms -> bodies (moved transforms teleport their bodies; changed scale
//   or shape rebuilds fixtures) -> Box2D step -> bodies -> transforms ->
//   queued enter/exit callbacks -> stay callbacks.
// Box2D's callbacks only record what happened; game code runs after the step.
// Game code uses the components and Physics2D; this class is their back end.
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/RaycastHit2D.h"
#include "engine/physics2d/ShapeBuilder2D.h"

namespace engine {

class Rigidbody2D;
class Collider2D;
class Joint2D;
class GameObject;
class Transform;

class Physics2DWorld : public EngineSystem {
  public:
    explicit Physics2DWorld(Engine& engine);
    ~Physics2DWorld() override;
    Physics2DWorld(const Physics2DWorld&) = delete;
    Physics2DWorld& operator=(const Physics2DWorld&) = delete;

    // The current engine's world, made on first use; null without an engine.
    static Physics2DWorld* Current();
    // Null when the current engine has no world yet (never makes one).
    static Physics2DWorld* Existing();

    Vector2 gravity{0, -9.81f};
    bool queriesHitTriggers = true;
    bool queriesStartInColliders = true;
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // One physics step and its callbacks (the fixed-step hook calls this).
    void Simulate(float dt);
    // Brings bodies and shapes up to date with the transforms (queries do this first).
    void SyncTransforms();

    RaycastHit2D Raycast(const Vector2& origin, const Vector2& direction, float distance, int layerMask);
    std::vector<RaycastHit2D> RaycastAll(const Vector2& origin, const Vector2& direction, float distance,
                                         int layerMask);
    std::vector<RaycastHit2D> GetRayIntersectionAll(const Ray& ray, float distance, int layerMask);
    // Nearest z first, then the collider made first.
    std::vector<Collider2D*> OverlapPointAll(const Vector2& point, int layerMask);
    std::vector<Collider2D*> OverlapCircleAll(const Vector2& center, float radius, int layerMask);

    b2World& world() { return *world_; }
    int stepCount() const { return step_; }

    // Radians counter-clockwise in the xy plane of a world rotation.
    static float Angle2D(const Quaternion& q);

    // Components (engine-internal).
    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void BodyTypeChanged(Rigidbody2D* rb);
    void BodySimulatedChanged(Rigidbody2D* rb);
    void ApplyMass(Rigidbody2D* rb);
    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);
    void RebuildCollider(Collider2D* c);
    void AddJoint(Joint2D* j);
    void RemoveJoint(Joint2D* j);
    void RebuildJoint(Joint2D* j);

  private:
    class Listener;
    enum class EndMode { Normal, Held, Silent };
    struct Pair {
        Collider2D* a = nullptr;  // the lower instance id
        Collider2D* b = nullptr;
        int contacts = 0;     // touching Box2D contacts between their fixtures
        bool manual = false;  // overlap found by our own test (pairs Box2D won't report)
        bool held = false;    // fixtures rebuilt: waiting to see if the touch goes on
        bool trigger = false;
        bool toldA = false, toldB = false;  // enter delivered to that side
        int enteredStep = -1;
        int heldAt = 0;
        Vector2 velA{0, 0}, velB{0, 0};  // before the solver, when the touch began
        std::vector<b2Contact*> list;
    };
    struct Event {
        bool enter;
        uint64_t key;
        Collider2D* a;
        Collider2D* b;
        Rigidbody2D* rbA;
        Rigidbody2D* rbB;
        bool trigger, toA, toB;
    };

    static uint64_t Key(const Collider2D* a, const Collider2D* b);
    void BeginTouch(Collider2D* ca, Collider2D* cb, b2Contact* contact, bool manual);
    void EndTouch(uint64_t key, b2Contact* contact, bool manual);
    void QueueExit(const Pair& p);
    void DropPairsOf(Collider2D* c);
    std::map<uint64_t, Pair>::iterator ErasePair(std::map<uint64_t, Pair>::iterator it);
    void Deliver();
    void DeliverEnter(const Event& e);
    void DeliverExit(const Event& e);
    void DeliverStays();
    bool HasListener(Collider2D* c) const;  // cached per step
    bool AnyListener();                     // looked at again when components or attachments change
    void Send(Collider2D* self, Collider2D* other, Rigidbody2D* rb, int kind, bool trigger,
              const Collision2D* col);
    void FillCollision(const Pair& p, const Vector2& velA, const Vector2& velB);
    void UpdateManualPairs();
    static bool Dynamic(const Collider2D* c);
    void ResolveHeld();

    Rigidbody2D* FindBody(const Collider2D* c) const;
    void Attach(Collider2D* c);
    void WakeAround(Collider2D* c);
    void Build(Collider2D* c);
    void DestroyFixtures(Collider2D* c, EndMode mode);
    bool FrameChanged(Collider2D* c) const;
    bool SameRootFrame(const Collider2D* c) const;
    Affine2 ComputeFrame(const Collider2D* c, bool& general) const;
    void Sync(bool beforeStep);
    void SyncBody(Rigidbody2D* rb);
    void WriteBack(Rigidbody2D* rb);
    void BeforeStep(Rigidbody2D* rb);
    void AfterStep(Rigidbody2D* rb);
    Vector2 VelocityOf(const Collider2D* c) const;
    std::vector<Collider2D*> PointHits(const Vector2& point, int layerMask);
    void TryBuild(Joint2D* j);
    void WakeJointBodies(b2Joint* jt);
    void JointGone(b2Joint* jt);
    bool Accept(const Collider2D* c, int layerMask) const;
    void SortByDepth(std::vector<Collider2D*>& v) const;

    Engine& engine_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    b2Body* ground_ = nullptr;
    // Kept with the objects each step reads, so the per-step loops can ask for
    // them a few places ahead without going through the component first.
    struct BodySlot {
        Rigidbody2D* rb;
        Transform* transform;
        b2Body* body;
    };
    struct ColliderSlot {
        Collider2D* c;
        Transform* transform;
        GameObject* object;
    };
    std::vector<BodySlot> bodies_;
    std::vector<ColliderSlot> colliders_;
    std::vector<Joint2D*> joints_;
    std::map<uint64_t, Pair> pairs_;
    std::vector<uint64_t> heldKeys_;
    std::vector<uint64_t> manualKeys_, manualNext_;
    std::vector<std::pair<Collider2D*, Collider2D*>> manualFound_;
    std::vector<Event> events_;
    std::vector<uint64_t> scratchKeys_;
    Collision2D scratchA_, scratchB_;
    std::array<uint32_t, 32> ignore_{};
    EndMode endMode_ = EndMode::Normal;
    bool delivering_ = false;
    int step_ = 0;
    float dt_ = 0.02f;
    int hook_ = 0;
    int pointerTest_ = 0;
    std::uint64_t listenEpoch_ = ~0ull;  // components epoch anyListener_ was found at; ~0: look again
    bool anyListener_ = true;
    int sensorFixtures_ = 0;  // trigger fixtures in the world
};

}  // namespace engine
