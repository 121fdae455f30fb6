/*
 * Init caches the bodies of the balls, and both the tilt push in FixedUpdate and the kick in
 * Scuoti run over that cache instead of palle. A ball put into a slot later is therefore not moved
 * until Init runs again. Update feeds the acceleration to the detector each unpaused frame and
 * calls Scuoti when it reports a shake.
 */
#include "game/toolkit/InputAcceleration.h"

#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "game/toolkit/ShellCalls.h"

using namespace engine;

namespace game {

void InputAcceleration::Start() {
    Init(true);
}

void InputAcceleration::Init(bool isReColor) {
    // Both caches keep the indices of palle, with null left for an empty slot.
    palleRigid.assign(palle.size(), nullptr);
    palleTrans.assign(palle.size(), nullptr);
    for (size_t i = 0; i < palle.size(); ++i)
        if (GameObject* ball = palle[i].get()) {
            palleRigid[i] = ball->GetComponent<Rigidbody2D>();
            palleTrans[i] = ball->transform();
        }
    detector.Restart(Input::acceleration(), accelerometerUpdateInterval, lowPassKernelWidthInSeconds);

    if (!isRandomColor || colorRandoms.empty()) return;
    Color color = colorRandoms[static_cast<size_t>(Random::Index(static_cast<int>(colorRandoms.size())))];
    if (!isReColor) return;
    for (auto& slot : palle)
        if (GameObject* ball = slot.get(); ball && ball->CompareTag("RandomColor"))
            if (auto* sprite = ball->GetComponent<SpriteRenderer>()) sprite->color = color;
}

void InputAcceleration::FixedUpdate() {
    if (ShellCalls::IsGamePause()) return;
    Vector3 a = Input::acceleration();
    // A dead zone for a nearly level device: x 0.1 and y 0.1 make about 0.14, so nothing is pushed
    // and inclinazione keeps its last value.
    if (Dot(a, a) < 1e-10f || Magnitude(Vector2(a.x, a.y)) < 0.2f) return;
    inclinazione = {a.x * potenzaInclinazione, xAxisOnly ? 0.f : a.y * potenzaInclinazione, 0};
    for (auto& body : palleRigid)
        if (Rigidbody2D* rb = body.get()) {
            rb->AddForce({inclinazione.x, inclinazione.y});
            if (rb->IsSleeping()) rb->WakeUp();
        }
}

void InputAcceleration::Update() {
    // The detector is not stepped during a pause and resumes from the state it had before.
    if (ShellCalls::IsGamePause()) return;
    if (detector.Step(Input::acceleration(), shakeDetectionThreshold)) Scuoti();
}

void InputAcceleration::Scuoti() {
    for (auto& body : palleRigid)
        if (Rigidbody2D* rb = body.get()) {
            float x = Random::Range(-1.f, 1.f);
            float y = Random::Range(-1.f, 1.f);
            // Normalizing gives each kick the same strength whatever was drawn: 0.3 and 0.4 become
            // 0.6 and 0.8.
            Vector2 direction = Normalized(Vector2(x, y));  // zero when too short to point anywhere
            if (direction != Vector2(0, 0)) rb->AddForce(direction * potenzaShake, ForceMode2D::Impulse);
        }
    ShellCalls::Vibrate();
}

}  // namespace game
