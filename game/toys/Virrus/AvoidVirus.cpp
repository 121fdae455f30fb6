/*
 * Drives the game from one repeating timer. A tick adds a virus and a point or, while the player's
 * game-over flag is set, only shows the end widgets. The timer itself keeps running, so once
 * ReStart clears the flag the next tick spawns again.
 */
#include "game/toys/Virrus/AvoidVirus.h"

#include <string>

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "game/toys/Virrus/PlayerVirusController.h"

namespace game {

void AvoidVirus::Start() {
    // The callback tests this Ref at each tick instead of using a raw this, which could dangle.
    engine::Ref<AvoidVirus> self(this);
    InvokeRepeating(
        [self] {
            if (self) self->Spawn();
        },
        spawnDelay, spawnInterval);
    playerController = engine::FindObjectOfType<PlayerVirusController>();
    ShowOver(false);
}

void AvoidVirus::ShowOver(bool on) {
    if (buttonRestart) buttonRestart->SetActive(on);
    if (text) text->SetActive(on);
}

void AvoidVirus::Spawn() {
    if (playerController && playerController->gameOver()) {
        ShowOver(true);
        return;
    }
    if (!virus) {
        engine::Debug::LogWarning("AvoidVirus: no virus to spawn");
        return;
    }
    const engine::Vector3 at{engine::Random::Range(-10.f, 10.5f), kSpawnY, engine::Random::Range(-40.3f, -2.5f)};
    auto* copy = engine::Instantiate(virus.get(), at, engine::Euler({90, 0, 0}), transform());
    copy->SetActive(true);
    // Kept so that ReStart can destroy the copies; the template in virus is not in this list.
    viruss.emplace_back(copy);
    score += 1;
}

void AvoidVirus::Update() {
    if (showScore) showScore->text = std::to_string(score);
}

void AvoidVirus::ReStart() {
    score = 0;
    for (auto& v : viruss)
        if (v) engine::Destroy(v.get());
    viruss.clear();
    if (playerController) playerController->SetGameOver(false);
    ShowOver(false);
}

}  // namespace game
