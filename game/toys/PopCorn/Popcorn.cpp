/*
 * Counts presses of the add button and drops raw kernels, one a frame while timeSp is above 0.
 * Update uses the template and x drawn in the frame before, then draws new ones for the next.
 */
#include "game/toys/PopCorn/Popcorn.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "game/toolkit/ShellCalls.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void Popcorn::Start() {
    corns = 0;
    timeSp = 0;
    Show(buttonAdd, true);
    Show(buttonCook, false);
    Show(buttonRs, false);
}

void Popcorn::AddCorn() {
    corns += 1;
    // Set and not added, so a press during a shower starts the 10 frames again instead of queueing
    // 10 more.
    timeSp = kShowerFrames;
    if (corns > kCookAfter) Show(buttonCook, true);
    ShellCalls::SetRelax(1, true, 0.2f);
}

void Popcorn::Update() {
    if (timeSp > 0) {
        if (index >= 0 && index < static_cast<int>(corn.size()) && corn[static_cast<size_t>(index)]) {
            // Under the toy's object at the same world point, so leaving takes the kernels along.
            auto* kernel = engine::Instantiate(corn[static_cast<size_t>(index)].get(), {spawnPosX, kSpawnY, 0},
                                               engine::QuatIdentity(), transform());
            kernel->SetActive(true);
        } else {
            engine::Debug::LogWarningf("Popcorn: no kernel template ", index, " (", corn.size(), " templates)");
        }
    }
    // Goes on below zero between showers; the test above needs no more than the sign.
    timeSp -= 1;
    index = engine::Random::Index(static_cast<int>(corn.size()));
    spawnPosX = engine::Random::Range(-1.f, 1.f);
    if (corns > kAddUpTo) Show(buttonAdd, false);
}

}  // namespace game
