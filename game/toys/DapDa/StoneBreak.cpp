/*
 * Turns a press on the rock into falling pieces, then into feedback or completion. Update passes a
 * press that hits the rock's collider to TapRock, which marks pieces with isDrop and switches
 * their gravity on. TapRock then rescans the same list: while a piece is left, Knock gives sound,
 * particles and camera shake, otherwise the controller's Complete runs.
 */
#include "game/toys/DapDa/StoneBreak.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/fx/CameraShake.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Physics.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toys/DapDa/BreakStoneController.h"
#include "game/toys/DapDa/PieceOfRock.h"

namespace game {

using namespace engine;

void StoneBreak::Update() {
    if (Input::GetMouseButtonDown(0) && PointerOnRock()) TapRock();
}

bool StoneBreak::PointerOnRock() const {
    if (!cam) return false;
    RaycastHit hit;
    return Physics::Raycast(cam->ScreenPointToRay(Input::mousePosition()), hit) && hit.collider &&
           hit.collider->gameObject() == gameObject();
}

void StoneBreak::TapRock() {
    if (ShellCalls::IsGamePause()) return;
    int n = Random::RangeExclusive(minAmountDrop, maxAmountDrop);
    // Fallen pieces are skipped without using up n: with n = 3 and two pieces left, both fall and
    // the loop ends.
    for (const auto& body : rigidBodys) {
        if (n <= 0) break;
        PieceOfRock* piece = body ? body->gameObject()->GetComponent<PieceOfRock>() : nullptr;
        if (!piece || piece->isDrop) continue;
        body->useGravity = true;
        body->WakeUp();
        piece->isDrop = true;
        --n;
    }
    BreakStoneController* ctrl = breakStoneController.get();
    if (!ctrl) {
        Debug::LogWarning("StoneBreak: no controller");
        return;
    }
    // Without this, a tap on an emptied rock would find nothing left and call Complete again.
    if (ctrl->isComplete) return;

    bool anyLeft = false;
    // A null body, or one without PieceOfRock, cannot hold completion back.
    for (const auto& body : rigidBodys) {
        const PieceOfRock* piece = body ? body->gameObject()->GetComponent<PieceOfRock>() : nullptr;
        if (piece && !piece->isDrop) anyLeft = true;
    }
    if (anyLeft)
        Knock();
    else
        ctrl->Complete();
}

void StoneBreak::Knock() {
    breakStoneController->PlayAudioTapStone();
    if (!cam) return;
    RaycastHit hit;
    // PointerOnRock does not hand over its hit point, so the ray is cast again here.
    const Vector3 at = Physics::Raycast(cam->ScreenPointToRay(Input::mousePosition()), hit) ? hit.point : kZero3;
    if (particellaTransformSystem) {
        particellaTransformSystem->transform()->SetPosition(at);
        particellaTransformSystem->Play();
    }
    if (auto* shake = cam->gameObject()->GetComponent<CameraShake>())
        shake->Shake(kShakeMagnitude, kShakeRoughness, kShakeFade, kShakeFade);
}

}  // namespace game
