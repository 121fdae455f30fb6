/*
 * Polls the touch each frame and compares the collider under it with this pad's own. vibr latches
 * on the first frame of a visit, so a resting finger does not repeat the note, and clears when the
 * finger leaves or lifts.
 */
#include "game/toys/NhacCu/MusicalInstrumentButton.h"

#include "engine/Camera.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

void MusicalInstrumentButton::Update() {
    // Returns with vibr untouched, so a second finger coming and going does not replay the note
    // under the first.
    if (engine::Input::touchCount() != 1) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const engine::Vector3 p = cam->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
    engine::Collider2D* hit = engine::Physics2D::OverlapPoint({p.x, p.y});
    if (hit && myCollider && hit == myCollider.get()) {
        if (!vibr) {
            vibr = true;
            if (particle) {
                particle->transform()->SetPosition({p.x, p.y, kBurstZ});
                particle->SetActive(true);
                if (auto* burst = particle->GetComponent<engine::ParticleSystem>()) burst->Play();
            }
            PlayNote();
        }
    } else {
        vibr = false;
    }
    // The lifting finger can still be over the pad, and the next frame has no touch and returns
    // early, so the latch is cleared here.
    if (touch.phase == engine::TouchPhase::Ended) vibr = false;
}

void MusicalInstrumentButton::PlayNote() {
    ShellCalls::Vibrate();
    if (auto* player = Singleton<SoundManager>::Instance()) {
        // A note still sounding on channel 0 lets the next one overlap on channel 1.
        const bool busy = !player->canali.empty() && player->canali[0] && player->canali[0]->isPlaying();
        player->Play(sound, pitch, 0, kVolume, busy ? 1 : 0, false);
    }
    ShellCalls::SetRelax(1, true, 0.2f);
}

}  // namespace game
