/*
 * Shows one random look per topping and takes the topping out of the cup when the straw's tip
 * touches it, lowering the controller's count.
 */
#include "game/toys/BobaTea/ToppingBobatea.h"

#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/physics2d/Collider2D.h"
#include "game/toolkit/Singleton.h"
#include "game/toys/BobaTea/BobaTeaController.h"

namespace game {

void ToppingBobatea::Start() {
    if (!isRandom || tps.empty()) return;
    for (auto& tp : tps)
        if (tp) tp->SetActive(false);
    if (auto& pick = tps[static_cast<size_t>(engine::Random::Index(static_cast<int>(tps.size())))])
        pick->SetActive(true);
}

void ToppingBobatea::OnTriggerEnter2D(engine::Collider2D* other) {
    // A topping already destroyed is ignored, so a repeated contact can't lower the count twice.
    if (!other || !other->gameObject()->CompareTag(kStrawTipTag) || !IsAlive()) return;
    if (auto* controller = Singleton<BobaTeaController>::Instance()) controller->countTopping -= 1;
    engine::Destroy(gameObject());
}

}  // namespace game
