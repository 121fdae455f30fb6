/*
 * Places the object each frame from the clock alone, not step by step: speed times time goes
 * through the curve to give the blend between the two ends. The clock is not reset in Start, so
 * the motion begins at whatever phase it gives.
 */
#include "game/toys/XepDa/MuoviNuovo.h"

#include <cmath>

#include "engine/Time.h"

namespace game {

using namespace engine;

AnimationCurve MuoviNuovo::DefaultCurve() {
    AnimationCurve curve({Keyframe(0, 0, 0, 0), Keyframe(1, 1, 0, 0)});
    curve.preWrapMode = WrapMode::PingPong;
    curve.postWrapMode = WrapMode::PingPong;
    return curve;
}

void MuoviNuovo::Start() {
    trans = transform();
    posizioneIniziale = posizioneInizialeTrans ? posizioneInizialeTrans->position() : trans->position();
    posizioneFinaleVettore = posizioneFinale ? posizioneFinale->position() : posizioneIniziale + vettoreMovimento;
}

void MuoviNuovo::ReadEnds() {
    if (posizioneInizialeTrans) posizioneIniziale = posizioneInizialeTrans->position();
    if (posizioneFinale) posizioneFinaleVettore = posizioneFinale->position();
}

void MuoviNuovo::Update() {
    tempo = static_cast<float>(timeIndipendent ? Time::realtimeSinceStartup : Time::time);
    t = curva.Evaluate(velocita * tempo);
    if (callbackAnimazione.HasSceneListeners()) {
        const float x = tempo * velocita;
        currentKeyframe = x - std::floor(x);
        // The phase is the fraction of x, so at each whole number it falls back when velocita is
        // positive and jumps up when it is negative. From x 1.9 to 2.1 it goes from 0.9 to 0.1 and
        // the callback fires once.
        const bool wrapped =
            velocita > 0 ? currentKeyframe < oldKeyframe : velocita < 0 && currentKeyframe > oldKeyframe;
        if (wrapped) callbackAnimazione.Invoke();
        oldKeyframe = currentKeyframe;
    }
    if (aggiornaPosizioni) ReadEnds();
    if (trans) trans->SetPosition(posizioneIniziale + (posizioneFinaleVettore - posizioneIniziale) * t);
}

}  // namespace game
