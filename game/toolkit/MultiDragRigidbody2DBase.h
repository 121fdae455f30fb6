#pragma once
// The spring draggers for 2D bodies. Each finger (id below maxTouch) that lands
// on a dynamic body hooks it to that finger's kinematic anchor ("Dragger1" ...)
// with a spring joint; the anchor follows the finger, so the body swings after
// it, heavily damped, until the finger lifts. Running drags go on while the
// component is disabled (the toys switch it off while paused): only new grabs stop.
//
// A body held by several fingers keeps its held damping until the last of them
// lifts, then gets back what it had before the first grab.
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/SpringJoint2D.h"
#include "game/toolkit/HeldBodies.h"

namespace game {

class MultiDragRigidbody2DBase : public engine::Component {
public:
    int maxTouch = 2;
    int layerMask = 0;  // a layer index or a mask: see the member classes
    float distance = 0.2f;
    float dampingRatio = 1;
    float frequency = 1.8f;
    float linearDrag = 1;
    float angularDrag = 5;
    bool centerOfMass = false;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The anchors' joints, one per finger id (engine use and tests).
    const std::vector<engine::Ref<engine::SpringJoint2D>>& joints() const { return springJoints; }

protected:
    virtual int PickMask() const = 0;
    virtual bool GrabsWhilePaused() const = 0;

private:
    struct FingerDrag {
        engine::Ref<engine::Rigidbody2D> body;
        float length = 0;
        engine::CoroutineId routine;
        bool active = false;
    };

    void Grab(int fingerId, engine::Rigidbody2D* body, const engine::Vector2& point, float length);
    engine::Coroutine DragObject(int fingerId);
    void LetGo(int fingerId);
    void LetGoAll();

    std::vector<engine::Ref<engine::SpringJoint2D>> springJoints;
    engine::Ref<engine::Camera> teleCamera;
    std::vector<FingerDrag> drags_;
    HeldBodies<engine::Rigidbody2D> holds_;
};

}  // namespace game
