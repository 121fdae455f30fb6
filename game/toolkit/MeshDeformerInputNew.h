#pragma once
// Turns a held first pointer into a push on the MeshDeformerNew under it: plays
// the looping squeeze sound (enabling audioInput plays it), gives a haptic pulse
// at most every 0.05 s, and adds a relax tick for every timeSoundRelax seconds of
// squeezing. While the game is paused it is silent and pushes nothing.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/audio/AudioSource.h"

namespace game {

class MeshDeformerInputNew : public engine::Component {
public:
    static constexpr float kVibrateGap = 0.05f;  // game seconds between pulses

    float force = 10;
    float forceOffset = 0.1f;  // the push point lies this far outside the surface
    engine::Ref<engine::AudioSource> audioInput;
    bool enaVib = false;
    bool isVibrate = false;  // a pulse was given less than kVibrateGap ago
    bool isRelax = false;    // unused

    void Update() override;

private:
    void SetSound(bool on);
    void Vibrate();

    float timeSoundRelax = 0.5f;  // seconds of squeezing per relax tick
    float countSoundPlay = 0;
};

}  // namespace game
