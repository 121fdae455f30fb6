/*
 * Keeps one flower's petals and puts them back. The poses are stored in Awake by petal index;
 * ResetPetal restores them, clears the physics and the count, then has PetalMove grow the petals.
 * Strappa is called for a torn petal and raises the count that Flower polls.
 */
#include "game/toys/CanhHoa/FlowerManager.h"

#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

using namespace engine;

void FlowerManager::Awake() {
    RememberPoses();
}

void FlowerManager::Start() {
    visible.assign(petal.size(), true);
    PetalMove();
}

void FlowerManager::RememberPoses() {
    posPetal.clear();
    rotationPetal.clear();
    for (auto& p : petal) {
        // A missing petal still gets an entry, so index i means the same petal in the three lists.
        posPetal.push_back(p ? p->transform()->position() : Vector3(0, 0, 0));
        rotationPetal.push_back(p ? p->transform()->rotation() : Quaternion(1, 0, 0, 0));
    }
}

void FlowerManager::PetalMove() {
    for (auto& p : petal) {
        if (!p) continue;
        Transform* t = p->transform();
        // Start and ResetPetal can both begin a growth, so the earlier tween is ended before the
        // scale is set back.
        Tween::KillTweensOf(t);
        t->localScale = {kPetalScale, 0, kPetalScale};
        Tween::Scale(t, Vector3(kPetalScale, kPetalScale, kPetalScale), kGrowSeconds);
    }
}

void FlowerManager::ResetPetal() {
    visible.assign(petal.size(), true);
    tuttiNascosti = false;
    torn = 0;
    for (size_t i = 0; i < petal.size(); ++i) {
        GameObject* p = petal[i].get();
        if (!p) continue;
        if (i < posPetal.size()) p->transform()->SetPositionAndRotation(posPetal[i], rotationPetal[i]);
        if (auto* body = p->GetComponent<Rigidbody2D>()) {
            // Zero gravity also marks the petal as attached: PetalManager tears it only in that
            // state.
            body->SetGravityScale(0);
            body->SetVelocity({0, 0});
            body->SetAngularVelocity(0);
        }
        if (auto* sprite = p->GetComponent<SpriteRenderer>())
            sprite->sortingOrder = Random::Range(0.f, 1.f) < 0.5f ? 2 : 1;
        if (containerPetali) p->transform()->SetParent(containerPetali->transform(), true);
    }
    PetalMove();
}

void FlowerManager::Strappa() {
    ++torn;
    if (auto* player = Singleton<SoundManager>::Instance()) player->Play(sound, 1, 0.1f, 1, 0, false);
}

}  // namespace game
