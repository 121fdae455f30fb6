/*
 * Leaves ripples along the object's path from a pool filled once in Awake. Update adds up the
 * distance moved, and StartRipple places and activates the first inactive copy. Nothing here
 * deactivates a ripple, so a copy is free again only once something else switches it off.
 */
#include "game/toys/LaSen/CreatoreOnde.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

using namespace engine;

void CreatoreOnde::Awake() {
    poolOnde.clear();
    if (!prefabOnda) {
        if (numeroPool > 0) Debug::LogWarning("CreatoreOnde: no ripple template");
    } else {
        for (int i = 0; i < numeroPool; ++i) {
            GameObject* ripple = engine::Instantiate(prefabOnda.get(), transform()->position(), Quaternion(1, 0, 0, 0),
                                                     parent ? parent.get() : nullptr);
            if (!ripple) continue;
            ripple->SetActive(false);
            poolOnde.emplace_back(ripple);
        }
    }
    oldPos = transform()->position();
}

void CreatoreOnde::Update() {
    const Vector3 p = transform()->position();
    // This is a squared length, so kStill is a squared threshold too; the root is taken only for
    // moves that count.
    const float moved = Dot(p - oldPos, p - oldPos);
    if (moved >= kStill) {
        distanza += std::sqrt(moved);
        if (distanza > distanzaOnde) {
            StartRipple();
            distanza = 0;  // a long stroke in one frame leaves one ripple
        }
    }
    if (moved < kStill) {
        canRipple = false;
    } else {
        // oldPos stays put on frames below the threshold, so slow drift builds up against it until
        // it counts as a move.
        oldPos = p;
        canRipple = true;
    }
}

void CreatoreOnde::StartRipple() {
    for (auto& ripple : poolOnde) {
        if (!ripple || ripple->activeSelf()) continue;
        ripple->transform()->SetPosition(transform()->position());
        ripple->SetActive(true);
        if (!suoniAcqua.empty())
            if (auto* player = Singleton<SoundManager>::Instance())
                player->Play(suoniAcqua[static_cast<size_t>(Random::Index(static_cast<int>(suoniAcqua.size())))], 1,
                             0.1f, 1, 0, true);
        return;
    }
    // Every pooled ripple still running: this one is skipped, with its sound.
}

}  // namespace game
