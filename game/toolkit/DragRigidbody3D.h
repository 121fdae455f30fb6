#pragma once
// One finger picks a 3D body, which then glides toward the finger with gravity
// off; when that finger lifts (or passes over a cancel layer) the body is thrown
// toward the finger's last point at a capped speed and falls again. It follows
// the finger only while that finger is the one touch down, but the lift of the
// picking finger always lets go, whatever other fingers do. Expects an
// orthographic camera looking along z: the target point lies on the plane z = 0.
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics3d/Rigidbody.h"

namespace game {

class DragRigidbody3D : public engine::Component {
public:
    static constexpr float kRayLength = 100;

    float lerpSpeed = 0;   // fraction of the way to the finger per physics step
    float powerThrow = 0;  // throw speed per unit of distance to the finger
    float maxThrowSpeed = 0;
    int layerMask = 0;
    int layerMaskCancel = 0;
    bool canCancel = false;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    engine::Rigidbody* heldBody() const { return myrigidbody.get(); }

private:
    void ReadInput();
    bool HitsCancelLayer() const;
    void Pick();
    void Release();

    bool follow = false;
    bool inputJun = false;  // the finger landed this frame
    bool inputUp = false;   // the picking finger lifted (or left) this frame
    bool inputOn = false;   // exactly one finger is down
    engine::Vector3 inputPosition{0, 0, 0};
    engine::Ref<engine::Camera> cam;
    engine::Vector3 positionDagger{0, 0, 0};
    engine::Ref<engine::Rigidbody> myrigidbody;
    int fingerId = -1;  // the finger that picked the held body
};

}  // namespace game
