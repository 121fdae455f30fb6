#pragma once
// What both kinds of key share: the cap's travel along its local y, the clicks,
// the haptic pulse, the relax tick and the pause test.
#include <functional>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/AnimationCurve.h"

namespace game {

class KeyTravel {
public:
    using Clips = std::vector<std::shared_ptr<engine::AudioClip>>;

    // Moves the cap's local y to y over duration, eased by the curve (a curve without
    // keys eases by default); done runs when the motion ends.
    static void Move(engine::GameObject* cap, float y, float duration, const engine::AnimationCurve& curve,
                     std::function<void()> done = nullptr);
    // One clip drawn uniformly, pitch 1 +- randomPitch, volume 1, no wait.
    static void Click(const Clips& clips, float randomPitch, int channel);
    static void Pulse();
    static void RelaxTick();
    // The shell's pause flag (false without a shell).
    static bool Paused();
};

}  // namespace game
