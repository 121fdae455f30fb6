#pragma once
// The magic answer ball: shaking jitters the camera, plays the shaking sound and
// pulses twice a shaking frame, covering a shown answer; 0.4 s after the last
// shaking frame the camera glides back and a random answer fades in.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/toolkit/ShakeDetector.h"

namespace game {

class MagicBall : public engine::Component {
public:
    std::vector<std::string> risposte;
    engine::Ref<engine::TextMesh> scrittaRisposta;
    engine::Ref<engine::AudioSource> suonoCassa;  // the shaking sound, switched between volume 1 and 0
    engine::Ref<engine::Transform> telecamera;    // the camera's rig, jittered while shaking
    bool hasShaked = false;
    float timerShaking = 0;
    float potenzaShake = 0.1f;
    std::shared_ptr<engine::AudioClip> suonoAppari;
    engine::Ref<engine::GameObject> scrittaTutorial;
    engine::Ref<engine::Transform> pernoDelPerno;
    bool rispostaRivelata = false;
    bool isPlaying = false;
    float velocitaFadeOut = 2;
    engine::Ref<engine::SpriteRenderer> spriteRisposta;  // the cover over the answer
    float accelerometerUpdateInterval = 1.f / 60.f;
    float lowPassKernelWidthInSeconds = 1;
    float shakeDetectionThreshold = 2;  // squared when the toy starts
    float lowPassFilterFactor = 0;
    engine::Vector3 deltaAcceleration{0, 0, 0};
    engine::Vector3 acceleration{0, 0, 0};
    engine::Vector3 lowPassValue{0, 0, 0};

    void Start() override;
    void Update() override;

private:
    engine::Coroutine Uncover();
    engine::Coroutine Cover();
    float CoverAlpha() const;
    void SetCoverAlpha(float a);
    ShakeDetector detector;
};

}  // namespace game
