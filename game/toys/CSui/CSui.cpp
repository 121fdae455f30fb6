/*
 * Turns contact with the water into one timed dissolve. The trigger callback starts the sound, the
 * relax window, the bubbles, the sink and the shrink together, then hands over to the Dissolve
 * coroutine, which tints the water, waits and shows the drink button. Shrink, tint and wait share
 * kDissolveSeconds, so the tablet reaches zero size as the button appears.
 */
#include "game/toys/CSui/CSui.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/CSui/SpwanC.h"

namespace game {

void CSui::Start() {
    if (auto* fizz = gameObject()->GetComponentInChildren<engine::ParticleSystem>()) fizz->Stop();
}

void CSui::OnTriggerEnter2D(engine::Collider2D* other) {
    // The tag test also keeps the untagged tap box, inside which the tablet is spawned, from
    // starting the dissolve.
    if (!other || !other->gameObject()->CompareTag(kWaterTag)) return;
    if (auto* audio = AudioController::Instance()) audio->PlaySfx(sound, false, 0, false);
    if (spwanC) spwanC->StartRelax(sound ? sound->length : 0);
    if (auto* body = gameObject()->GetComponent<engine::Rigidbody2D>()) {
        body->SetGravityScale(kSinkGravityScale);
        body->SetMass(kSinkMass);
    }
    if (auto* fizz = gameObject()->GetComponentInChildren<engine::ParticleSystem>()) fizz->Play();
    engine::Tween::Scale(transform(), engine::Vector3(0, 0, 0), kDissolveSeconds).SetEase(engine::Ease::Linear);
    StartCoroutine(Dissolve());
}

engine::Coroutine CSui::Dissolve() {
    SpwanC* controller = spwanC.get();
    if (controller && controller->water)
        if (auto* sprite = controller->water->GetComponent<engine::SpriteRenderer>()) {
            engine::Ref<engine::SpriteRenderer> target(sprite);
            // The Ref is checked on each call, since the water may be destroyed during the 20
            // seconds.
            engine::Tween::To([target] { return target ? target->color : engine::Color::White(); },
                              [target](engine::Color c) {
                                  if (target) target->color = c;
                              },
                              color, kDissolveSeconds)
                .SetEase(engine::Ease::Linear)
                .SetTarget(sprite);
        }
    co_await engine::WaitForSeconds(kDissolveSeconds);
    // Read again through the Ref, as the controller may have gone during the wait.
    if (spwanC && spwanC->btnDrink) spwanC->btnDrink->SetActive(true);
    engine::Destroy(gameObject());
}

}  // namespace game
