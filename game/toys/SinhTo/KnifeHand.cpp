/*
 * While the button is held, steps the knife toward the finger's point on the plane, through the
 * rigidbody if there is one.
 */
#include "game/toys/SinhTo/KnifeHand.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Rigidbody.h"
#include "game/toolkit/FingerPlane.h"

namespace game {

void KnifeHand::FixedUpdate() {
    if (!engine::Input::GetMouseButton(0)) return;
    engine::Vector3 target;
    if (!FingerPlane::FromScreen(cam.get(), engine::Input::mousePosition(), planeZ, target)) return;
    target = glm::clamp(target, areaMin, areaMax);
    // The clamp also bounded z by the area's corners, so the plane's depth is put back.
    target.z = planeZ;
    const engine::Vector3 next = engine::MoveTowards(transform()->position(), target, maxStep);
    if (auto* body = gameObject()->GetComponent<engine::Rigidbody>())
        body->MovePosition(next);
    else
        transform()->SetPosition(next);
}

}  // namespace game
