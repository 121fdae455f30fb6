/*
 * Cross-fades through a list of pictures on two sprite layers, one step per tap, while tilting the
 * device drives the rotation script. Update turns a new touch into CambiaSprite, which prepares
 * both layers and starts the Fade coroutine. Fade blends them, swaps their roles through
 * forwardAttivo, advances the two picture indices and finally clears isFading. That flag guards
 * all this shared state, so a second fade cannot start during the first.
 */
#include "game/toys/AoGiac/AoGiac.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "game/shell/FindCamCanvas.h"
#include "game/shell/HovantaController.h"
#include "game/toys/AoGiac/RotationAoGiac.h"

namespace game {

void AoGiac::Start() {
    for (auto* follower : engine::FindObjectsOfType<FindCamCanvas>()) {
        if (!follower->enabled()) continue;
        // A follower without a canvas on its own object is still switched off below.
        if (auto* canvas = follower->gameObject()->GetComponent<engine::Canvas>()) canvas->worldCamera = camUI;
        follower->SetEnabled(false);
    }
    auto* source = gameObject()->GetComponent<engine::AudioSource>();
    // The empty list must be caught here, before an index is drawn from a range of zero.
    if (!source || audioClips.empty()) {
        engine::Debug::LogWarning("AoGiac: no background sound to play");
        return;
    }
    source->clip = audioClips[static_cast<size_t>(engine::Random::Index(static_cast<int>(audioClips.size())))];
    source->Play();
}

void AoGiac::Update() {
    const float dt = engine::Time::deltaTime;
    if (auto* home = HovantaController::Instance()) home->CheckContinuePopupBuyTime(dt);
    // The speed is scaled by dt here, so velocita is an amount for this frame. With tilt 0.5,
    // velocitaLerp 100, startVelocity 20 and dt 0.02 it is (50 + 20) * 0.02 = 1.4.
    if (rotazioneScript)
        rotazioneScript->velocita = (engine::Input::acceleration().x * velocitaLerp + startVelocity) * dt;
    // The count is tested first because GetTouch(0) needs a finger. Only the Began phase counts,
    // so holding a finger down does not trigger again.
    if (engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began)
        CambiaSprite();
}

// An index outside the list, including any index into an empty one, gives null after a warning;
// the layer then has no sprite but the fade still runs.
std::shared_ptr<engine::Sprite> AoGiac::Picture(int index) const {
    if (index < 0 || index >= static_cast<int>(sprite.size())) {
        engine::Debug::LogWarning("AoGiac: no picture " + std::to_string(index));
        return nullptr;
    }
    return sprite[static_cast<size_t>(index)];
}

void AoGiac::CambiaSprite() {
    // Taps during a fade or the rest after it are dropped, not queued.
    if (isFading) return;
    if (!forward || !backward) {
        engine::Debug::LogWarning("AoGiac: a picture layer is missing");
        return;
    }
    isFading = true;
    engine::Ref<engine::SpriteRenderer> outgoing = forwardAttivo ? forward : backward;
    engine::Ref<engine::SpriteRenderer> incoming = forwardAttivo ? backward : forward;
    // Exact start values matter: the previous fade stopped just short of its end, leaving the
    // visible layer slightly below full alpha.
    outgoing->color = {1, 1, 1, 1};
    outgoing->sprite = Picture(indiceSprite);
    incoming->color = {1, 1, 1, 0};
    incoming->sprite = Picture(indiceSpriteSuccessivo);
    outgoing->gameObject()->SetActive(true);
    incoming->gameObject()->SetActive(true);
    StartCoroutine(Fade(outgoing, incoming));
}

engine::Coroutine AoGiac::Fade(engine::Ref<engine::SpriteRenderer> outgoing,
                               engine::Ref<engine::SpriteRenderer> incoming) {
    // Each step removes a fraction of what is left, so alpha approaches zero without normally
    // reaching it; kFadeEnd is what ends the loop. A destroyed layer ends it too.
    while (outgoing && incoming && outgoing->color.a >= kFadeEnd) {
        const float dt = engine::Time::deltaTime;
        const float a = outgoing->color.a;
        const float b = incoming->color.a;
        // The step starts small and grows as the layer fades. With dt * velocitaTransizione at
        // 0.1, alpha 1 gives a factor of 0.01 and falls to 0.99, while the incoming layer rises
        // from 0 to 0.01. The two factors mirror each other, so the alphas keep adding up to 1.
        outgoing->color.a = a + (0 - a) * engine::Mathf::Clamp01(dt * velocitaTransizione * (1.1f - a));
        incoming->color.a = b + (1 - b) * engine::Mathf::Clamp01(dt * velocitaTransizione * (b + 0.1f));
        co_await engine::NextFrame();
    }
    if (outgoing) outgoing->gameObject()->SetActive(false);
    // The layer just faded in becomes the outgoing one for the next tap.
    forwardAttivo = !forwardAttivo;
    const int count = static_cast<int>(sprite.size());
    // With three pictures, index 2 wraps to 0 and the following one becomes 1. With a single
    // picture both stay 0 and it fades into itself.
    indiceSprite = indiceSprite + 1 >= count ? 0 : indiceSprite + 1;
    indiceSpriteSuccessivo = indiceSprite + 1 >= count ? 0 : indiceSprite + 1;
    co_await engine::WaitForSeconds(kRestSeconds);
    // Released only after the rest, so this pause is also the shortest gap between two fades.
    isFading = false;
}

}  // namespace game
