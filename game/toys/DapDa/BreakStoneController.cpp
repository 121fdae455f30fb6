/*
 * Runs the rounds of rock breaking. InitRock clears the last round, copies a random rock template
 * and hides a copy of a random prize inside it. PlayAudioTapStone answers taps along the way, and
 * Complete raises isComplete, which lets Update spin the prize. Calling InitRock again lowers the
 * flag and starts over.
 */
#include "game/toys/DapDa/BreakStoneController.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

using namespace engine;

void BreakStoneController::Start() {
    InitRock(true);
}

void BreakStoneController::InitRock(bool isInit) {
    // itemChosses is the pool left in this cycle. With three prizes it is empty after three rounds
    // and the fourth refills it, so an entry can come twice in a row only across a refill.
    if (itemChosses.empty()) itemChosses = items;
    isComplete = false;
    if (btnReset) btnReset->gameObject()->SetActive(false);
    if (rockSp) Destroy(rockSp.get());
    rockSp = nullptr;
    itemSpawn = nullptr;

    if (rockPfs.empty()) {
        Debug::LogWarning("BreakStoneController: no rock templates");
    } else if (const GameObject* rock =
                   rockPfs[static_cast<size_t>(Random::Index(static_cast<int>(rockPfs.size())))].get()) {
        GameObject* copy = Instantiate(rock, rock->transform()->position(), rock->transform()->rotation());
        rockSp = copy;
        copy->SetActive(true);
        copy->transform()->SetParent(transform(), true);
    }

    if (itemChosses.empty()) {
        Debug::LogWarning("BreakStoneController: no prizes");
    } else {
        const size_t index = static_cast<size_t>(Random::Index(static_cast<int>(itemChosses.size())));
        if (const GameObject* prize = itemChosses[index].get(); prize && rockSp) {
            GameObject* copy = Instantiate(prize);
            itemSpawn = copy;
            copy->transform()->SetParent(rockSp->transform(), true);
            copy->SetActive(true);
            // Has to follow SetParent, which kept the world position; zero then puts the prize at
            // the rock's own centre.
            copy->transform()->localPosition = kZero3;
        }
        // A drawn prize leaves the pool even when there was no rock to hold it.
        itemChosses.erase(itemChosses.begin() + static_cast<std::ptrdiff_t>(index));
    }

    // Start passes true, so the first rock skips this check.
    if (!isInit)
        if (auto* home = HovantaController::Instance()) home->CheckContinuePopupBuyCount();
}

void BreakStoneController::Update() {
    // At 20 degrees per second a full turn takes 18 seconds.
    if (isComplete && itemSpawn) itemSpawn->transform()->Rotate({0, 0, kPrizeSpin * Time::deltaTime}, Space::Self);
}

void BreakStoneController::PlayAudioTapStone() {
    if (tapStoneClip.empty()) {
        Debug::LogWarning("BreakStoneController: no knock clips");
    } else if (auto* sound = Singleton<SoundManager>::Instance()) {
        const auto& clip = tapStoneClip[static_cast<size_t>(Random::Index(static_cast<int>(tapStoneClip.size())))];
        sound->Play(clip, 1, 0, 1, 0, false);
    }
    ShellCalls::SetRelax(1, true, 0.2f);
    ShellCalls::Vibrate();
}

void BreakStoneController::Complete() {
    Debug::Log("Het");
    isComplete = true;
    if (auto* sound = Singleton<SoundManager>::Instance()) sound->Play(winClip, 1, 0, 1, 1, false);
    for (const auto& fx : paperFxs)
        if (fx) fx->Play();
    if (btnReset) btnReset->gameObject()->SetActive(true);
    // The prize travels at constant speed while Update is already turning it.
    if (itemSpawn && posShow)
        Tween::Move(itemSpawn->transform(), posShow->position(), kShowSeconds).SetEase(Ease::Linear);
}

}  // namespace game
