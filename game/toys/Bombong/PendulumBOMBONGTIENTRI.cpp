/*
 * Sets the swing afresh each frame from a sine of the game clock and the angle stored in Start, so
 * no error builds up over time, while a separate coroutine plays the snap.
 */
#include "game/toys/Bombong/PendulumBOMBONGTIENTRI.h"

#include <cmath>

#include "engine/Time.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

void PendulumBOMBONGTIENTRI::Start() {
    trans = transform();
    angoloIniziale = trans->localEulerAngles().z;
    StartCoroutine(Snap());
}

engine::Coroutine PendulumBOMBONGTIENTRI::Snap() {
    for (;;) {
        co_await engine::WaitForSeconds(kSnapSeconds);
        if (auto* player = Singleton<SoundManager>::Instance()) player->Play(snap, 1, 0, 1, 0, true);
    }
}

void PendulumBOMBONGTIENTRI::Update() {
    if (!trans) return;
    const float phase = std::sin(static_cast<float>(engine::Time::time) * velocita);
    engine::Vector3 e = trans->localEulerAngles();
    e.z = angoloIniziale + angolo * phase;
    trans->SetLocalEulerAngles(e);
    if (!suono) return;
    // With angolo 25 the tick sounds past 0.9 * 25 = 22.5 degrees, and suonato holds it to one per
    // swing end.
    if (std::fabs(phase) > kSwingEnd) {
        if (!suonato)
            if (auto* player = Singleton<SoundManager>::Instance()) player->Play(suono, 1, 0.1f, 1, 0, true);
        suonato = true;
    } else {
        suonato = false;
    }
}

}  // namespace game
