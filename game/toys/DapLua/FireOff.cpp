#include "game/toys/DapLua/FireOff.h"

#include "engine/physics2d/Collider2D.h"
#include "engine/render/ParticleSystem.h"

namespace game {

void FireOff::OnEnable() {
    SetLifetime(2);
}

void FireOff::Update() {
    // Below zero the flames would live a negative time: the effect then emits nothing.
    SetLifetime(timer / kLifetimeDivisor);
    if (isOnFire) timer -= 1;
    if (timer <= 0)
        for (auto& fire : fires)
            if (fire) fire->SetActive(false);
    if (timer > 0)
        for (auto& fire : fires)
            if (fire) fire->SetActive(true);
}

void FireOff::OnTriggerEnter2D(engine::Collider2D* other) {
    if (other && other->gameObject()->CompareTag(kSprayTag)) isOnFire = true;
}

void FireOff::OnTriggerExit2D(engine::Collider2D*) {
    // Any trigger leaving, as the spray is the only one that comes here.
    isOnFire = false;
}

void FireOff::SetLifetime(float seconds) {
    for (auto& fire : fires)
        if (fire)
            if (auto* effect = fire->GetComponent<engine::ParticleSystem>()) effect->main.startLifetime = seconds;
}

}  // namespace game
