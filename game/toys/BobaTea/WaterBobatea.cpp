/*
 * Lowers the tea while the straw's tip is inside it: the trigger callbacks switch isDrink and the
 * sound, and FixedUpdate moves the body down until it passes kEmptyY, then tells the controller.
 */
#include "game/toys/BobaTea/WaterBobatea.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toys/BobaTea/BobaTeaController.h"

namespace game {

void WaterBobatea::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag(kStrawTipTag)) return;
    isDrink = true;
    if (audioDrink) audioDrink->Play();
}

void WaterBobatea::OnTriggerExit2D(engine::Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag(kStrawTipTag)) return;
    isDrink = false;
    if (audioDrink) audioDrink->Pause();
}

void WaterBobatea::FixedUpdate() {
    if (ShellCalls::IsGamePause() || !isDrink) return;
    engine::Debug::Log("Drink");
    engine::Transform* body = transform()->GetChild(0);
    if (!body) {
        engine::Debug::LogWarning("WaterBobatea: no tea body");
        isDrink = false;
        return;
    }
    // Speed is in local units per second: at 0.8, sinking from 0 to -1.5 takes about 1.9 seconds.
    body->localPosition = {0, body->localPosition.y - speed * static_cast<float>(engine::Time::fixedDeltaTime), 0};
    if (body->localPosition.y < kEmptyY) {
        // Cleared so that later steps return early and CompleteTea isn't called again while the
        // tip stays in.
        isDrink = false;
        if (audioDrink) audioDrink->Pause();
        if (bobaTeaController) bobaTeaController->CompleteTea();
    }
}

}  // namespace game
