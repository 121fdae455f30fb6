/*
 * Keeps the stand filled by polling: once current is empty, Update counts the fruit and schedules
 * NextFruit, which copies a random template. While waiting_ is set, Update does nothing, so one
 * missing fruit is counted and scheduled once.
 */
#include "game/toys/SinhTo/FruitStand.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/tween/Tween.h"

namespace game {

void FruitStand::Start() {
    NextFruit();
}

void FruitStand::Update() {
    if (current || waiting_) return;
    waiting_ = true;
    ++served;
    engine::Ref<FruitStand> self(this);
    engine::Tween::DelayedCall(
        this, kNextDelay,
        [self] {
            if (self) self->NextFruit();
        },
        false);
}

void FruitStand::NextFruit() {
    waiting_ = false;
    if (fruits.empty()) {
        engine::Debug::LogError("FruitStand: no fruit templates");
        // Left set so Update stays idle and the error is not logged again.
        waiting_ = true;  // nothing to wait for
        return;
    }
    const auto& original = fruits[static_cast<size_t>(engine::Random::Index(static_cast<int>(fruits.size())))];
    if (!original) return;
    engine::GameObject* fruit =
        engine::Instantiate(original.get(), transform()->position(), original->transform()->rotation(), transform());
    // Read before shrinking, since the pop must end at the template's own scale.
    const engine::Vector3 size = fruit->transform()->localScale;
    fruit->transform()->localScale = size * 0.2f;
    fruit->SetActive(true);
    engine::Tween::Scale(fruit->transform(), size, kPopSeconds);
    current = fruit;
}

}  // namespace game
