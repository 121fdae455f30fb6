/*
 * Start and the canvas switch both go through OnSet, which keeps isKill, the capsule collider and
 * the lamp colour in step. A trigger contact while isKill holds runs the kill: spark, score,
 * sound, relax tick, vibration, torch and the mosquito's removal. Score and torch belong to the
 * controller, so both are skipped when elControl is empty.
 */
#include "game/toys/votdien/ElectricRacket.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/physics2d/CapsuleCollider2D.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toys/votdien/ElectricRacketController.h"

namespace game {

void ElectricRacket::Start() {
    OnSet();
}

void ElectricRacket::OnSet() {
    // Flips rather than sets: isKill begins false, so the call from Start turns the racket on and
    // the lamp red.
    isKill = !isKill;
    if (auto* area = gameObject()->GetComponent<engine::CapsuleCollider2D>()) area->SetEnabled(isKill);
    if (onOffState) onOffState->color = isKill ? engine::Color{1, 0, 0, 1} : engine::Color{0, 0, 0, 1};
}

void ElectricRacket::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag(kMosquitoTag) || !isKill) return;
    engine::GameObject* mosquito = other->gameObject();
    // The spark goes under the toy, so leaving takes it along.
    engine::Transform* toy = elControl ? elControl->transform() : transform()->parent();
    engine::GameObject* spark = nullptr;
    if (fxBoom) {
        spark =
            engine::Instantiate(fxBoom.get(), mosquito->transform()->position(), fxBoom->transform()->rotation(), toy);
        spark->SetActive(true);
    } else {
        engine::Debug::LogError("ElectricRacket: no spark template");
    }
    if (elControl) elControl->SetScore();
    if (!audioClips.empty())
        if (auto* audio = AudioController::Instance())
            audio->PlaySfx(audioClips[static_cast<size_t>(engine::Random::Index(static_cast<int>(audioClips.size())))],
                           false, 0, false);
    ShellCalls::SetRelax(1, true, 0.2f);
    ShellCalls::Vibrate();
    if (elControl) elControl->PlayFlash();
    // Only the spark's removal is delayed; the mosquito goes at once.
    if (spark) engine::Destroy(spark, kSparkSeconds);
    engine::Destroy(mosquito);
}

}  // namespace game
