#pragma once
// The spring dragger for 3D bodies: each finger (id below maxTouch) that lands
// on a dynamic body within 20 units hooks it to that finger's kinematic anchor
// with a spring (min and max distance both `distance`); the anchor follows the
// finger at the grab's depth. Grabs go on while the game is paused. A body held
// by several fingers gets its own damping back when the last of them lifts.
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SpringJoint.h"
#include "game/toolkit/HeldBodies.h"

namespace game {

class MultiDragRigidbody3D : public engine::Component {
public:
    static constexpr float kRayLength = 20;

    int maxTouch = 2;
    int layerMask = 0;
    float distance = 0.2f;
    float dampingRatio = 1;  // the spring's damper
    float frequency = 1.8f;  // the spring's stiffness
    float linearDrag = 1;
    float angularDrag = 5;
    bool centerOfMass = false;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    const std::vector<engine::Ref<engine::SpringJoint>>& joints() const { return springJoints; }

private:
    struct FingerDrag {
        engine::Ref<engine::Rigidbody> body;
        float length = 0;
        engine::CoroutineId routine;
        bool active = false;
    };

    void Grab(int fingerId, engine::Rigidbody* body, const engine::Vector3& point, float length);
    engine::Coroutine DragObject(int fingerId);
    void LetGo(int fingerId);
    void LetGoAll();

    std::vector<engine::Ref<engine::SpringJoint>> springJoints;
    engine::Ref<engine::Camera> teleCamera;
    std::vector<FingerDrag> drags_;
    HeldBodies<engine::Rigidbody> holds_;
};

}  // namespace game
