#pragma once
// Moves its object between two points along a curve of time (ease in and out, back and
// forth by default); raises callbackAnimazione each time the curve's phase wraps, when
// the scene bound a listener to it.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/render/AnimationCurve.h"

namespace game {

class MuoviNuovo : public engine::Component {
public:
    static engine::AnimationCurve DefaultCurve();

    engine::Vector3 vettoreMovimento{0, 0, 0};
    float velocita = 0;
    bool timeIndipendent = true;
    engine::AnimationCurve curva = DefaultCurve();
    bool aggiornaPosizioni = false;
    engine::Ref<engine::Transform> posizioneFinale;
    engine::Ref<engine::Transform> posizioneInizialeTrans;
    engine::Event<> callbackAnimazione;
    float tempo = 0;
    float t = 0;
    float currentKeyframe = 0;  // the phase of this frame
    float oldKeyframe = 0;      // the phase of the last frame
    engine::Ref<engine::Transform> trans;
    engine::Vector3 posizioneIniziale{0, 0, 0};
    engine::Vector3 posizioneFinaleVettore{0, 0, 0};
    float tempoPausa = 0;  // not read

    void Start() override;
    void Update() override;

private:
    void ReadEnds();
};

}  // namespace game
