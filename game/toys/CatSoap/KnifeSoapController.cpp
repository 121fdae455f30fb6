/*
 * Moves the knife after the finger and cuts the soap cubes its blade reaches, row by row. Each
 * Update moves the knife first and then sweeps the blade's box through the bar's grid. A grid cell
 * that counts as cut becomes a real cube and goes through OnTriggerEnter, the same path that
 * physics contacts take. Cuts raise countRow, and entering the end zone with the row's quota met
 * resets it and lowers the knife.
 */
#include "game/toys/CatSoap/KnifeSoapController.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/Rigidbody.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"
#include "game/toys/CatSoap/SurfaceSoap.h"

namespace game {

using namespace engine;

int KnifeSoapController::RowQuota(int row) {
    // A row of the scene's bar has 13 x 12 = 156 cubes, so rows 1 to 3 may leave 3 uncut, and the
    // first and last rows 6.
    return row >= 1 && row <= 3 ? 153 : 150;
}

void KnifeSoapController::Start() {
    edge = gameObject()->GetComponent<BoxCollider>();
    StartCoroutine(StartDelay());
    countRow = 0;
    indexPosKnife = 0;
    StepToRow(0);
}

// The delay is the knife's own: a reset that destroys the knife ends it.
Coroutine KnifeSoapController::StartDelay() {
    isStart = false;
    co_await WaitForSecondsRealtime(kStartDelay);
    isStart = true;
}

void KnifeSoapController::StepToRow(int row) {
    if (row < 0 || row >= static_cast<int>(posKnife.size())) {
        Debug::LogWarning(Cat("KnifeSoapController: no row ", row));
        return;
    }
    Vector3 at = transform()->localPosition;
    // One call makes one step of at most 10 * deltaTime, about 0.167 units at 60 fps, which covers
    // the 0.04 between the scene's rows. Nothing continues the move in later frames.
    at = MoveTowards(at, {at.x, posKnife[static_cast<size_t>(row)].y, at.z}, kRowStepSpeed * Time::deltaTime);
    transform()->localPosition = at;
}

void KnifeSoapController::Update() {
    if (ShellCalls::IsGamePause()) return;
    if (isStart && Input::GetMouseButton(0)) {
        isMove = true;
        RaycastHit hit;
        if (cam && Physics::Raycast(cam->ScreenPointToRay(Input::mousePosition()), hit, kRayLength, layerMask)) {
            // The knife's parent sits at the origin, so the world hit serves as the local target.
            const Vector3 at = transform()->localPosition;
            // The blade is centred one unit left of the knife's origin, so a finger at x 0.2 sends
            // the knife towards 1.2 and the blade under the finger. Height is left to StepToRow.
            transform()->localPosition =
                MoveTowards(at, {hit.point.x + 1, at.y, hit.point.z}, speedKnife * Time::deltaTime);
        }
    }
    if (Input::GetMouseButtonUp(0)) isMove = false;
    SweepBar();
}

void KnifeSoapController::SweepBar() {
    if (!bar || !edge) return;
    // The offset is added without rotation or scale, so the knife must stay unrotated and unscaled
    // for the box to match the blade.
    const Vector3 centre = transform()->position() + edge->center;
    const Vector3 half = edge->size * 0.5f;
    Ref<KnifeSoapController> self(this);
    bar->Sweep(centre - half, centre + half, [self](int index) {
        if (self) self->EnterCube(index);
    });
}

void KnifeSoapController::EnterCube(int index) {
    if (!bar) return;
    // Tested before Solid is called, so a cell level with or beyond the knife's origin stays in
    // the layer's mesh and gets no object or body.
    if (bar->CellPosition(index).z < transform()->position().z)
        OnTriggerEnter(bar->Solid(index));
    else
        CheckLastRow();  // in front of the blade: it stays in the bar
}

void KnifeSoapController::CheckLastRow() const {
    if (indexPosKnife >= static_cast<int>(posKnife.size()) - 1 && RowDone()) Debug::Log("Reset Soap");
}

void KnifeSoapController::OnTriggerEnter(Collider* other) {
    if (!other) return;
    GameObject* go = other->gameObject();
    if (go->CompareTag(kResetTag)) {
        // Arriving short of the quota changes nothing; the row is tested again at the next entry.
        // After the last row the index equals posKnife.size() and no step follows.
        if (RowDone()) {
            countRow = 0;
            indexPosKnife += 1;
            if (indexPosKnife < static_cast<int>(posKnife.size())) StepToRow(indexPosKnife);
        }
        return;
    }
    if (go->CompareTag(kWallTag)) return;
    // Only soap cubes are cut; the board or anything else passing the blade is not one.
    if (!go->GetComponent<SurfaceSoap>()) return;
    // Contacts from physics skip the test in EnterCube, so the position is checked here for them.
    if (go->transform()->position().z < transform()->position().z) Cut(other);
    CheckLastRow();
}

void KnifeSoapController::Cut(Collider* cube) {
    auto* soap = cube->gameObject()->GetComponent<SurfaceSoap>();
    // A loose cube can meet the blade again: it is kicked and heard again, but counts towards the
    // row only once.
    if (!soap->isCut) {
        countRow += 1;
        soap->isCut = true;
        if (!isVibrate) {
            isVibrate = true;
            ShellCalls::Vibrate();
            StartCoroutine(VibrateCoolDown());
        }
    }
    if (Rigidbody* body = cube->attachedRigidbody()) {
        // The body must stop being kinematic before the impulse, since a kinematic body ignores
        // forces.
        body->isKinematic = false;
        body->useGravity = true;
        body->AddForce(Vector3(Random::Range(-2.f, 2.f), Random::Range(1.f, 2.f), Random::Range(-2.f, 2.f)) * force,
                       ForceMode::Impulse);
    }
    cube->isTrigger = false;
    if (cutClips.empty()) {
        Debug::LogWarning("KnifeSoapController: no crunch clips");
    } else if (auto* sound = Singleton<SoundManager>::Instance()) {
        sound->Play(cutClips[static_cast<size_t>(Random::Index(static_cast<int>(cutClips.size())))], 1, 0, 1, 1, true);
    }
    ShellCalls::SetRelax(1, true, 0.2f);
}

Coroutine KnifeSoapController::VibrateCoolDown() {
    co_await WaitForSeconds(kVibrateCoolDown);
    isVibrate = false;
}

}  // namespace game
