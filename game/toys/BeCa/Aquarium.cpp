/*
 * Runs each fish as a chain of timed legs: a tween moves it while a coroutine waits the same time,
 * turns it and starts the leg back. A tap on the glass replaces that chain with a flight, which
 * starts the chain again when it ends. Food only pauses the tween, so the leg's wait runs on.
 * Update reads the touch first because the tap, feeding and release steps all act on the flags it
 * sets. The per-fish vectors share the index of pesci.
 */
#include "game/toys/BeCa/Aquarium.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Physics.h"
#include "engine/tween/Tween.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

namespace {

SoundManager* Sounds() {
    return Singleton<SoundManager>::Instance();
}

}  // namespace

void Aquarium::Start() {
    timeLax = 0.3f;
    teleCamera = engine::Camera::main();
    if (ciboTrans) ciboParticle = ciboTrans->gameObject()->GetComponent<engine::ParticleSystem>();
    const size_t n = pesci.size();
    // Sized before the first StartLeg, which indexes coroutinePesce without a bounds check.
    isFleeing.assign(n, false);
    coroutinePesce.assign(n, {});
    coroutineScappa.assign(n, {});
    swims_.assign(n, {});
    for (size_t i = 0; i < n; ++i) {
        const int fish = static_cast<int>(i);
        int d = -1;
        if (engine::Random::Value() <= 0.5f) {
            // Facing takes the opposite sign to travel: the fish mesh looks left at positive
            // scale, so -1 goes with a leg to the right.
            Face(fish, -1);
            d = 1;
        }
        StartLeg(fish, d);
        if (i < pesciSkin.size() && pesciSkin[i] && !materiali.empty())
            pesciSkin[i]->SetSharedMaterial(
                materiali[static_cast<size_t>(engine::Random::Index(static_cast<int>(materiali.size())))]);
    }
}

// Gives null for an index out of range or an empty entry, so callers test the result instead of
// the index.
engine::Transform* Aquarium::Fish(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= pesci.size() || !pesci[static_cast<size_t>(i)]) return nullptr;
    return pesci[static_cast<size_t>(i)]->transform();
}

float Aquarium::SwimSeconds(int i) const {
    if (static_cast<size_t>(i) < velocitaPesci.size()) return velocitaPesci[static_cast<size_t>(i)];
    engine::Debug::LogWarning("Aquarium: no swim speed for fish " + std::to_string(i));
    // A missing entry still yields a usable leg time, so the fish keeps swimming.
    return 1;
}

void Aquarium::Face(int i, int d) {
    engine::Transform* fish = Fish(i);
    if (!fish) return;
    // The absolute value keeps the size and makes repeated calls harmless: at 0.9, d = -1 gives
    // -0.9 however often it is called.
    fish->localScale.x = static_cast<float>(d) * std::fabs(fish->localScale.x);
}

void Aquarium::StartLeg(int i, int d) {
    coroutinePesce[static_cast<size_t>(i)] = StartCoroutine(SwimLeg(i, d));
}

engine::Coroutine Aquarium::SwimLeg(int i, int d) {
    engine::Transform* fish = Fish(i);
    if (!fish || !limiteDx) co_return;
    const float seconds = SwimSeconds(i);
    // A move paused by food is never resumed: drop it before the fresh one.
    engine::TweenHandle& last = swims_[static_cast<size_t>(i)];
    if (last && !last.IsPlaying()) last.Kill();
    // Both ends come from the right limit, mirrored about x = 0: with it at 2.2, d = -1 aims at
    // -2.2.
    last = engine::Tween::MoveX(fish, std::fabs(limiteDx->position().x) * static_cast<float>(d), seconds);
    co_await engine::WaitForSeconds(seconds);
    Face(i, d);
    // The new leg's id replaces this one in coroutinePesce, so a flight can stop whichever leg is
    // current.
    StartLeg(i, -d);
}

float Aquarium::FleeSeconds(float distance) {
    // The time shrinks as the distance grows: 2 units give 1.5 s, and the floor also prevents a
    // division by zero.
    return 3 / std::max(distance, kMinFleeDistance);
}

void Aquarium::Scappa(int i, float p) {
    // Does not look at isFleeing; TapOrFeed skips fish already in flight before calling.
    if (!Fish(i)) return;
    coroutineScappa[static_cast<size_t>(i)] = StartCoroutine(Flight(i, p));
}

engine::Coroutine Aquarium::Flight(int i, float p) {
    const size_t k = static_cast<size_t>(i);
    engine::Transform* fish = Fish(i);
    isFleeing[k] = true;
    // Both halves of the leg must go. A surviving coroutine would turn the fish in mid-flight and
    // start another leg; a surviving tween would pull against the new move.
    StopCoroutine(coroutinePesce[k]);
    engine::Tween::KillTweensOf(fish);
    if (!limiteDx || !limiteSx) {
        engine::Debug::LogWarning("Aquarium: no swim limits to flee to");
        isFleeing[k] = false;
        co_return;
    }
    const float x = fish->position().x;
    // The distance to the nearer limit, whichever way the fish then flees.
    const float dist = std::min(std::fabs(x - limiteDx->position().x), std::fabs(x - limiteSx->position().x));
    const float seconds = FleeSeconds(dist);
    // The fish flees away from the tap: at x = 1 with a tap at 0 it goes right. A tie also goes
    // right.
    const bool right = x >= p;
    Face(i, right ? -1 : 1);
    swims_[k] = engine::Tween::MoveX(fish, right ? limiteDx->position().x : limiteSx->position().x, seconds);
    co_await engine::WaitForSeconds(seconds);
    StartLeg(i, right ? 1 : -1);
    isFleeing[k] = false;
}

void Aquarium::Update() {
    const float dt = engine::Time::deltaTime;
    // Comes before the pause test, so it receives the frame time on paused frames too.
    if (auto* home = HovantaController::Instance()) home->CheckContinuePopupBuyTime(dt);
    if (ShellCalls::IsGamePause()) return;
    ReadTouch();
    if (inputGiu) TapOrFeed();
    if (inputOn && isFeeding) Feed();
    // Tested after Feed, since a lifting finger still counts as on: the last frame feeds once more
    // and then stops.
    if (inputSu && isFeeding) {
        isFeeding = false;
        if (ciboParticle) ciboParticle->Stop();
    }
    Waves();
}

// Began and ended count only with one finger down, so a tap is not repeated while a
// second finger rests; with none left the feeding ends as at a lift.
void Aquarium::ReadTouch() {
    const int count = engine::Input::touchCount();
    if (count == 1) {
        const engine::Touch t = engine::Input::GetTouch(0);
        inputOn = true;
        inputGiu = t.phase == engine::TouchPhase::Began;
        inputSu = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
        inputPosition = {t.position.x, t.position.y, 0};
        return;
    }
    inputOn = false;
    inputGiu = false;
    // A second finger leaves isFeeding set but inputOn false, so feeding is suspended and goes on
    // when one finger remains.
    inputSu = count == 0;
}

void Aquarium::TapOrFeed() {
    if (!teleCamera) return;
    const engine::Ray ray = teleCamera->ScreenPointToRay(inputPosition);
    engine::RaycastHit hit;
    // The glass is tested first and returns, so a touch that hits both layers never starts
    // feeding.
    if (engine::Physics::Raycast(ray, hit, kRayLength, layerMaskVetro)) {
        ShellCalls::Vibrate();
        if (auto* player = Sounds()) player->Play(suonoTap, 1, 0.15f, 1, 0, false);
        const engine::Vector3 w = teleCamera->ScreenToWorldPoint(inputPosition);
        for (size_t i = 0; i < pesci.size(); ++i) {
            engine::Transform* fish = Fish(static_cast<int>(i));
            if (!fish || isFleeing[i]) continue;
            const engine::Vector3 at = fish->position();
            if (engine::Magnitude(engine::Vector2(at.x - w.x, at.y - w.y)) < kScareDistance)
                Scappa(static_cast<int>(i), w.x);
        }
        return;
    }
    if (engine::Physics::Raycast(ray, hit, kRayLength, layerMaskCibo)) {
        isFeeding = true;
        if (ciboParticle) ciboParticle->Play();
    }
}

void Aquarium::Feed() {
    const float p = teleCamera ? teleCamera->ScreenToWorldPoint(inputPosition).x : 0;
    if (ciboTrans) {
        engine::Vector3 at = ciboTrans->position();
        // Closes half the gap each frame: from 0 towards 2 it goes 1, 1.5, 1.75.
        at.x += (p - at.x) * 0.5f;
        ciboTrans->SetPosition(at);
    }
    if (auto* player = Sounds()) player->Play(suonoCibo, 1, 0, 1, 1, true);
    // The box swings between 0.37 and 1.37 above the sprinkle, centred on the 0.87 it is built at.
    if (ciboScatola)
        ciboScatola->localPosition.y = std::sin(20 * static_cast<float>(engine::Time::time)) * 0.5f + 0.87f;
    for (size_t i = 0; i < pesci.size(); ++i) {
        engine::Transform* fish = Fish(static_cast<int>(i));
        // Only the sideways distance counts, so fish at every depth react.
        if (!fish || std::fabs(fish->position().x - p) >= kFoodReach) continue;
        Face(static_cast<int>(i), p <= fish->position().x ? 1 : -1);
        // Repeated each frame, because a leg whose wait ends during feeding starts a fresh tween.
        engine::Tween::PauseTweensOf(fish);
    }
    // Not cleared at a lift, so short feeds add up: 0.2 s and then 0.1 s earn one tick.
    timerShake += engine::Time::deltaTime;
    if (timerShake >= timeLax) {
        timerShake = 0;
        ShellCalls::SetRelax(1, true, 0.2f);
    }
}

void Aquarium::Waves() {
    const float t = static_cast<float>(engine::Time::time);
    auto wave = [](engine::SkinnedMeshRenderer* skin, float phase) {
        // The sine's -1..1 becomes a weight of 0..100, the full range of the shape's single frame.
        if (skin && skin->sharedMesh && skin->sharedMesh->blendShapeCount() > 0)
            skin->SetBlendShapeWeight(0, (std::sin(phase) + 1) * 50);
    };
    wave(acquarioOndoso.get(), t * velocitaOnde);
    for (size_t i = 0; i < pesciSkin.size(); ++i)
        if (i < velocitaPesci.size()) wave(pesciSkin[i].get(), t * velocitaPesci[i] * 0.7f);
}

}  // namespace game
