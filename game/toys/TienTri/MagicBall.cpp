/*
 * Each frame's acceleration goes through the shared shake detector, and the result drives two
 * fades of a cover sprite. A shaking frame re-arms a 0.4 s timer and may start Cover; when the
 * timer runs out, Update may start Uncover, which picks the answer before fading the cover away.
 * The fades are coroutines spread over many frames, so isPlaying keeps them from overlapping, and
 * rispostaRivelata decides which of the two may come next.
 */
#include "game/toys/TienTri/MagicBall.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

using namespace engine;

namespace game {

void MagicBall::Start() {
    // From here on the field holds the square, so Update has to take the root: 2 becomes 4 here
    // and reaches Step as 2 again.
    shakeDetectionThreshold *= shakeDetectionThreshold;
    detector.Restart(Input::acceleration(), accelerometerUpdateInterval, lowPassKernelWidthInSeconds);
    lowPassFilterFactor = detector.lowPassFilterFactor();
    lowPassValue = detector.lowPassValue();
}

void MagicBall::Update() {
    // The shared detector squares the threshold itself.
    const bool shaking = detector.Step(Input::acceleration(), std::sqrt(shakeDetectionThreshold));
    acceleration = detector.acceleration();
    lowPassValue = detector.lowPassValue();
    deltaAcceleration = detector.deltaAcceleration();

    if (shaking) {
        if (!isPlaying && rispostaRivelata) StartCoroutine(Cover());
        hasShaked = true;
        if (scrittaTutorial && scrittaTutorial->activeSelf()) scrittaTutorial->SetActive(false);
        if (Transform* cam = telecamera.get()) {
            const float a = Random::Range(-potenzaShake, potenzaShake);
            const float b = Random::Range(-potenzaShake, potenzaShake);
            cam->localPosition = {a, b, cam->localPosition.z};
        }
        timerShaking = 0.4f;
        ShellCalls::Vibrate();
        ShellCalls::Vibrate();
        if (suonoCassa) suonoCassa->SetVolume(1);
    }
    timerShaking -= Time::deltaTime;
    // hasShaked lets this run once per shake, as the timer goes on falling below zero while the
    // ball lies still.
    if (timerShaking < 0 && hasShaked) {
        Debug::Log("StopShaking");
        if (Transform* cam = telecamera.get()) Tween::Move(cam, {0, 0, 0}, 1);
        if (!isPlaying) {
            Debug::Log("Shaked");
            if (!rispostaRivelata) StartCoroutine(Uncover());
        }
        if (suonoCassa) suonoCassa->SetVolume(0);
        hasShaked = false;
    }
}

Coroutine MagicBall::Uncover() {
    isPlaying = true;
    if (pernoDelPerno) pernoDelPerno->localRotation = Euler(0, 0, Random::Range(-45.f, 45.f));
    if (auto* player = Singleton<SoundManager>::Instance()) player->Play(suonoAppari, 1, 0.1f, 0.02f, 0, false);
    if (scrittaRisposta) {
        if (risposte.empty())
            Debug::LogWarning("MagicBall: no answers to show");
        else
            scrittaRisposta->text = risposte[static_cast<size_t>(Random::Index(static_cast<int>(risposte.size())))];
    }
    // Without a cover there is nothing to fade: the answer simply shows.
    while (spriteRisposta && CoverAlpha() >= 0) {
        // At the default speed of 2 the alpha goes from 1 to 0 in about half a second; the loop
        // ends once it is below 0.
        SetCoverAlpha(CoverAlpha() - Time::deltaTime * velocitaFadeOut);
        co_await NextFrame();
    }
    rispostaRivelata = true;
    isPlaying = false;
}

Coroutine MagicBall::Cover() {
    isPlaying = true;
    while (spriteRisposta && CoverAlpha() <= 1) {
        // Three times the uncovering speed: 6 per second closes the cover in about 0.17 s,
        // normally well before the 0.4 s timer can ask for a new answer.
        SetCoverAlpha(CoverAlpha() + Time::deltaTime * velocitaFadeOut * 3);
        co_await NextFrame();
    }
    rispostaRivelata = false;
    isPlaying = false;
}

float MagicBall::CoverAlpha() const {
    return spriteRisposta ? spriteRisposta->color.a : 1;
}

void MagicBall::SetCoverAlpha(float a) {
    if (spriteRisposta) spriteRisposta->color.a = a;
}

}  // namespace game
