/*
 * Casts a ray from the held pointer through the main camera each frame, pushes the deformable mesh
 * it meets and keeps the squeeze sound on. The enabled state of the sound source doubles as the
 * squeezing flag: the relax timer at the end of the update counts only while the source is
 * enabled.
 */
#include "game/toolkit/MeshDeformerInputNew.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Physics.h"
#include "game/toolkit/MeshDeformerNew.h"
#include "game/toolkit/ShellCalls.h"

using namespace engine;

namespace game {

void MeshDeformerInputNew::SetSound(bool on) {
    if (AudioSource* source = audioInput.get()) source->SetEnabled(on);
}

void MeshDeformerInputNew::Update() {
    if (ShellCalls::IsGamePause()) {
        SetSound(false);
        return;
    }
    if (Input::GetMouseButton(0))
        if (Camera* cam = Camera::main()) {
            RaycastHit hit;
            if (Physics::Raycast(cam->ScreenPointToRay(Input::mousePosition()), hit)) {
                Collider* collider = hit.collider.get();
                auto* deformer = collider ? collider->gameObject()->GetComponent<MeshDeformerNew>() : nullptr;
                if (deformer) {
                    // Lifting the point off the surface along the normal makes the push go
                    // inwards. From a point on the surface itself, the nearby vertices would
                    // mostly be pushed sideways.
                    deformer->AddDeformingForce(hit.point + hit.normal * forceOffset, force);
                    SetSound(true);
                    if (enaVib && !isVibrate) Vibrate();
                } else {
                    SetSound(false);
                }
            }
        }
    if (Input::GetMouseButtonUp(0)) SetSound(false);

    AudioSource* source = audioInput.get();
    if (source && source->enabled()) {
        // The count is kept between squeezes, so two of 0.25 s add up to one tick at the default
        // 0.5 s.
        countSoundPlay += Time::deltaTime;
        if (countSoundPlay >= timeSoundRelax) {
            countSoundPlay = 0;
            ShellCalls::SetRelax(1, true, 0.2f);
        }
    }
}

void MeshDeformerInputNew::Vibrate() {
    isVibrate = true;
    ShellCalls::Vibrate();
    // The delayed call tests this Ref first, because the component may be destroyed before the gap
    // ends.
    Ref<MeshDeformerInputNew> self(this);
    Invoke(
        [self] {
            if (self) self->isVibrate = false;
        },
        kVibrateGap);
}

}  // namespace game
