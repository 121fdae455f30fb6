/*
 * Repeats a cycle of bottle, flick and clearing away. SpawnBottle copies a random template and
 * keeps handles to its cap; Update passes the cap's body to the swipe, and a completed flick
 * starts Removal, which calls SpawnBottle again. While swipe.isMoved is set a bottle is due:
 * placing one clears it, and Update hands the same flag to the swipe as its thrown state.
 */
#include "game/toys/NapChai/Bottle.h"

#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

using namespace engine;

SwipeThrow::Settings Bottle::ThrowSettings() {
    SwipeThrow::Settings s;
    s.pauseTest = true;
    s.timeGate = true;
    s.resetGate = true;
    s.thrownTest = SwipeThrow::ThrownTest::AtRelease;
    s.hasSpin = true;
    s.spin = {3, 3, 3};
    return s;
}

void Bottle::Start() {
    SpawnBottle(true);
}

void Bottle::SpawnBottle(bool isInit) {
    if (swipe.isMoved) {
        const GameObject* pick =
            bottle2.empty() ? nullptr
                            : bottle2[static_cast<size_t>(Random::Index(static_cast<int>(bottle2.size())))].get();
        // isMoved stays set on this path, so a later call can try again.
        if (!pick) {
            Debug::LogWarning("Bottle: no bottle template to place");
        } else {
            GameObject* copy = Instantiate(pick, kBottleAt, transform()->rotation());
            copy->transform()->SetParent(transform(), true);
            copy->SetActive(true);
            bottle1 = copy;
            // The cap is found by position, not by name: child 0 of the copy, then child 0 of
            // that. Reordering a template's children would break the flick.
            Transform* holder = copy->transform()->GetChild(0);
            Transform* cap = holder ? holder->GetChild(0) : nullptr;
            cone = cap ? cap->gameObject()->GetComponent<Rigidbody>() : nullptr;
            coneSp = cap ? cap->gameObject() : nullptr;
            if (!cone) Debug::LogWarning("Bottle: the bottle has no cap at child 0 of child 0");
            swipe.isMoved = false;
        }
    }
    if (!isInit)
        if (auto* home = HovantaController::Instance()) home->CheckContinuePopupBuyCount();
}

void Bottle::Update() {
    // Once Removal has destroyed the cap, coneSp tests false and input rests until the next
    // bottle.
    if (ShellCalls::IsGamePause() || !coneSp) return;
    if (showPoint) showPoint->text = Text(score);

    static const SwipeThrow::Settings settings = ThrowSettings();
    if (!swipe.Step(settings, cone.get(), swipe.isMoved)) return;

    ShellCalls::Vibrate();
    score += 1;
    if (auto* player = Singleton<SoundManager>::Instance()) player->Play(sound, 1, 0, 1, 0, false);
    ShellCalls::SetRelax(1, true, 0.2f);
    StartCoroutine(Removal(bottle1));
}

Coroutine Bottle::Removal(Ref<GameObject> flicked) {
    co_await WaitForSeconds(1);
    // Destroying the holder takes the cap with it; the bare bottle stands for another second.
    if (flicked)
        if (Transform* holder = flicked->transform()->GetChild(0)) Destroy(holder->gameObject());
    co_await WaitForSeconds(1);
    if (flicked) Destroy(flicked.get());
    SpawnBottle(false);
}

}  // namespace game
