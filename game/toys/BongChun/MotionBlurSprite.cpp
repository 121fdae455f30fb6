/*
 * Keeps the state behind a sprite's trail. Start makes the container object and two parallel lists
 * with one slot per sample, a flag and a coroutine id. Update compares the pose with the last
 * frame's and, on a change, stops the coroutines of the flagged samples. Disattiva holds a
 * sample's flag up for tempoScia seconds.
 */
#include "game/toys/BongChun/MotionBlurSprite.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/Transform.h"

namespace game {

using namespace engine;

namespace {
// Squared, so the smallest change that counts is 0.00001 units.
constexpr float kMoved = 1e-10f;         // squared length of a position or scale change
// The dot product is the cosine of half the turn, so this limit is about 0.16 degrees.
constexpr float kTurned = 0.999999f;     // rotation dot product at or below which it turned
}  // namespace

void MotionBlurSprite::Start() {
    spriteRenderer = gameObject()->GetComponent<SpriteRenderer>();
    sprite = spriteRenderer ? spriteRenderer->sprite : nullptr;
    trans = transform();
    // Beside the sprite, inside the toy: it goes with the ball, and OnDestroy makes sure.
    GameObject* container = GameObject::Create(gameObject()->name + " trail", transform()->parent());
    spriteContainerObj = container;
    spriteContainer = container->transform();
    posizioneVecchia = transform()->position();
    scalaVecchia = transform()->localScale;
    rotazioneVecchia = transform()->rotation();
    // A negative samples is raised to 0 first, since the cast would otherwise turn it into a huge
    // size.
    isFading.assign(static_cast<size_t>(std::max(samples, 0)), false);
    coroutines.assign(static_cast<size_t>(std::max(samples, 0)), CoroutineId{});
}

void MotionBlurSprite::Update() {
    Transform* t = trans.get();
    if (!t) return;
    const Vector3 moved = t->position() - posizioneVecchia;
    const Vector3 scaled = t->localScale - scalaVecchia;
    const Quaternion r = t->rotation();
    const float dot =
        r.w * rotazioneVecchia.w + r.x * rotazioneVecchia.x + r.y * rotazioneVecchia.y + r.z * rotazioneVecchia.z;
    if (Dot(moved, moved) >= kMoved || Dot(scaled, scaled) >= kMoved || dot <= kTurned)
        for (size_t i = 0; i < isFading.size() && i < coroutines.size(); ++i)
            if (isFading[i] && coroutines[i]) StopCoroutine(coroutines[i]);
    // Saved every frame, moved or not, so the test above measures one frame's change and not the
    // total drift.
    posizioneVecchia = t->position();
    scalaVecchia = t->localScale;
    rotazioneVecchia = r;
}

Coroutine MotionBlurSprite::Disattiva(int i) {
    if (i >= 0 && i < static_cast<int>(isFading.size())) isFading[static_cast<size_t>(i)] = true;
    co_await WaitForSeconds(tempoScia);
    if (i >= 0 && i < static_cast<int>(isFading.size())) isFading[static_cast<size_t>(i)] = false;
}

void MotionBlurSprite::OnDestroy() {
    if (spriteContainerObj) Destroy(spriteContainerObj.get());
}

}  // namespace game
