/*
 * Runs a pad's life as a loop: Start stores the home position, Generates restyles and shows the
 * pad, and leaving the view hides it and schedules Nasci, which puts it back home and calls
 * Generates again.
 */
#include "game/toys/LaSen/Lotus.h"

#include "engine/Random.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

using namespace engine;

void Lotus::Start() {
    trans = transform();
    posIniziale = transform()->position();
    Generates();
}

void Lotus::Generates() {
    transform()->localScale = {0, 0, 0};
    const float r = Random::Range(0.45f, 0.7f);
    // Stops a growth still running from an earlier cycle, which would compete with the new one for
    // the scale.
    Tween::KillTweensOf(transform());
    Tween::Scale(transform(), Vector3(r, r, r), kGrowSeconds).SetEase(Ease::InCirc);
    // A draw from 0 to 1 above 0.7 hides the flower, so about three cycles in ten show none.
    if (Random::Range(0.f, 1.f) > kNoFlowerAbove) {
        if (fiore) fiore->SetActive(false);
    } else {
        if (spriteFiore && !coloriFiore.empty())
            spriteFiore->color = coloriFiore[static_cast<size_t>(Random::Index(static_cast<int>(coloriFiore.size())))];
        if (fiore) fiore->SetActive(true);
    }
    if (spriteFoglia && !coloriNinfea.empty())
        spriteFoglia->color = coloriNinfea[static_cast<size_t>(Random::Index(static_cast<int>(coloriNinfea.size())))];
    transform()->SetEulerAngles({0, 0, Random::Range(0.f, 359.f)});
    gameObject()->SetActive(true);
}

void Lotus::OnBecameInvisible() {
    gameObject()->SetActive(false);
    // A delayed call of the pad's own: it still runs while the pad is inactive.
    CancelInvoke();
    // With the earlier call cancelled, leaving the view twice within the delay still gives one
    // Nasci.
    Invoke(
        [self = Ref<Lotus>(this)] {
            if (self) self->Nasci();
        },
        kRespawnSeconds);
}

void Lotus::Nasci() {
    transform()->SetPosition(posIniziale);
    // Speed left from the push would carry the pad away from home again.
    if (auto* body = gameObject()->GetComponent<Rigidbody2D>()) {
        body->SetVelocity({0, 0});
        body->SetAngularVelocity(0);
    }
    Generates();
}

void Lotus::OnCollisionEnter2D(const Collision2D& collision) {
    // The negated test also drops a NaN speed.
    if (!(Magnitude(collision.relativeVelocity) > kClickSpeed)) return;
    if (auto* player = Singleton<SoundManager>::Instance()) player->Play(suonoCollisione, 1, 0.2f, 1, 1, false);
    ShellCalls::Vibrate();
    ShellCalls::SetRelax(1, true, 0.2f);
}

}  // namespace game
