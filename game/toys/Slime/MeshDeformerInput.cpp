/*
 * Turns touches into dents in the slime and into the feedback of a press. Each frame outside a
 * pause, HandleInput casts a ray for every touch and passes hits to the deformer. The flag
 * isPlayClipMove is shared by all touches and decides whether PressEffects plays the sound, counts
 * relax time and vibrates.
 */
#include "game/toys/Slime/MeshDeformerInput.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Physics.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

using namespace engine;

namespace {
constexpr int kAllLayers = ~0;
}

void MeshDeformerInput::StopSounds() {
    if (auto* sound = Singleton<SoundManager>::Instance()) sound->StopSFX();
}

void MeshDeformerInput::Update() {
    if (ShellCalls::IsGamePause()) {
        // A finger held through the pause still dents the slime afterwards, but it stays silent
        // until a new touch begins on a collider.
        isPlayClipMove = false;
        StopSounds();
        return;
    }
    if (Input::touchCount() > 0) HandleInput();
}

void MeshDeformerInput::HandleInput() {
    Camera* view = cam ? cam.get() : Camera::main();
    const auto& touches = Input::touches();
    for (size_t i = 0; i < touches.size(); ++i) {
        const Touch touch = touches[i];
        RaycastHit hit;
        const bool onCollider =
            view && Physics::Raycast(view->ScreenPointToRay(Vector3(touch.position.x, touch.position.y, 0)), hit,
                                    Physics::kInfinity, kAllLayers);
        if (onCollider) {
            if (touch.phase == TouchPhase::Began) isPlayClipMove = true;
            if (touch.phase == TouchPhase::Ended) {
                isPlayClipMove = false;
                StopSounds();
            }
            if (!deformer) {
                Collider* collider = hit.collider.get();
                // If the collider hit has no MeshDeformer the field stays null, and the next hit
                // tries again.
                deformer = collider ? collider->gameObject()->GetComponent<MeshDeformer>() : nullptr;
                continue;
            }
            // The vertices are pushed away from this point, so placing it outside the surface
            // drives them inwards and makes a dent.
            deformer->AddDeformingForce(hit.point + hit.normal * forceOffset, force);
        }
        // Outside the hit test, so a finger that slides off the slime keeps the press going.
        if (isPlayClipMove) PressEffects();
    }
}

void MeshDeformerInput::PressEffects() {
    if (auto* sound = Singleton<SoundManager>::Instance()) sound->Play(audioClippo, 1, 0.1f, 1, 0, true);
    timeCountRelax += Time::deltaTime;
    if (timeCountRelax >= timeRelax) {
        timeCountRelax = 0;
        ShellCalls::SetRelax(1, true, 0.2f);
    }
    if (!isVibrate) Vibrate();
}

void MeshDeformerInput::Vibrate() {
    isVibrate = true;
    ShellCalls::Vibrate();
    Ref<MeshDeformerInput> self(this);
    Invoke(
        [self] {
            if (self) self->isVibrate = false;
        },
        kVibrateGap);
}

void MeshDeformerInput::OnDestroy() {
    // The squish plays through the shared SoundManager and not a source of this object, so it has
    // to be stopped here.
    StopSounds();
}

}  // namespace game
