/*
 * Turns phone shaking into falling grains and relax progress, and swaps grain and shaker picture
 * when an item is applied. An item button goes through InitSalt and a bought offer through
 * OnEarned, but both hand the id to the picker, and Earn runs as the picker's handler. Update
 * steps the detector and, on a shaking frame, plays the sound, spawns a grain and advances the
 * relax timer. Start must run first, since it prepares the detector and the handler.
 */
#include "game/toys/GIAVI/SaltShaker.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "game/shell/ItemPicker.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

using namespace engine;

namespace game {

void SaltShaker::Start() {
    // Squared in place, 2 becomes 4, and Update takes the root again. A second Start would square
    // it once more, to 16.
    shakeDetectionThreshold *= shakeDetectionThreshold;
    detector.Restart(Input::acceleration(), accelerometerUpdateInterval, lowPassKernelWidthInSeconds);
    lowPassFilterFactor = detector.lowPassFilterFactor();
    lowPassValue = detector.lowPassValue();
    timerShake = 0;
    timeLax = 0.3f;
    if (!picker) {
        Debug::LogWarning("SaltShaker: no item picker");
        return;
    }
    picker->iconRewards = iconRewards;
    // Set before Begin, which already applies the first item; a later handler would miss it and
    // leave no grain template chosen.
    picker->onApply = [self = Ref<SaltShaker>(this)](int id) {
        if (self) self->Earn(id);
    };
    picker->Begin();  // hides the unlocked items' locks, then InitSalt(0)
}

void SaltShaker::InitSalt(int id) {
    if (!picker) return;
    // A locked item is only logged here; the picker still receives the choice.
    if (picker->IsLocked(id)) Debug::Log("Watch");
    picker->Choose(id);
}

void SaltShaker::OnEarned(int id) {
    if (picker) picker->Apply(id);
}

// The picker hides the lock, tints the frames and records the unlock.
void SaltShaker::Earn(int id) {
    // A negative id wraps to a huge index, so both range checks reject it and the current style
    // stays.
    const auto i = static_cast<size_t>(id);
    if (i < salts.size())
        saltid = salts[i];
    else
        Debug::LogWarningf("SaltShaker: no grain for item ", id);
    auto* picture = salt ? salt->GetComponent<SpriteRenderer>() : nullptr;
    if (picture && i < sprites.size())
        picture->sprite = sprites[i];
    else
        Debug::LogWarningf("SaltShaker: no shaker picture for item ", id);
}

void SaltShaker::Update() {
    // Returning here also keeps the detector from stepping while the game is paused.
    if (ShellCalls::IsGamePause()) return;
    if (auto* offer = ModelOfferControl::Instance()) {
        Ref<SaltShaker> self(this);
        offer->CheckModelOfferBuyTime(
            iconRewards, nullptr,
            [self](int id) {
                if (self) self->OnEarned(id);
            },
            0);
    }
    // The shared detector squares the threshold itself.
    const bool shaking = detector.Step(Input::acceleration(), std::sqrt(shakeDetectionThreshold));
    acceleration = detector.acceleration();
    lowPassValue = detector.lowPassValue();
    deltaAcceleration = detector.deltaAcceleration();
    if (!shaking) return;

    if (iconTut) iconTut->SetActive(false);
    if (auto* player = Singleton<SoundManager>::Instance()) player->Play(sound, 1, 0, 1, 0, false);
    SpawnGrain();
    // Counts shaking frames only. With frames of 0.125 s the sum reaches 0.375 on the third,
    // passes 0.3 and gives one tick; the extra 0.075 is dropped.
    timerShake += Time::deltaTime;
    if (timeLax <= timerShake) {
        timerShake = 0;
        ShellCalls::SetRelax(1, true, 0.2f);
    }
}

void SaltShaker::SpawnGrain() {
    GameObject* tpl = saltid.get();
    if (!tpl) {
        Debug::LogWarning("SaltShaker: no grain template");
        return;
    }
    const Vector3 at{Random::Range(-0.1f, 0.1f), -0.2f, 0};
    GameObject* grain = Instantiate(tpl, at, transform()->rotation());
    // Keeps the world position, so the spawn point is not shifted by the shaker's own transform.
    grain->transform()->SetParent(transform(), true);
    // The copy is switched on explicitly, because the templates are kept inactive.
    grain->SetActive(true);
    Destroy(grain, 2);
}

void SaltShaker::OnDisable() {
    if (auto* player = Singleton<SoundManager>::Instance()) player->StopSFX();
}

}  // namespace game
