#pragma once
// The click of a 3D contact shared by the toys whose bodies rattle (ball in cup, stone
// stacking): one clip drawn from the toy's list, played on channel 0 of the sound
// manager without waiting, its volume the relative speed of the contact over 5.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace game {

class ContactSound {
public:
    static constexpr float kSpeedForFullVolume = 5;

    // True when the contact is hard enough (relative speed above the threshold), so the
    // caller's pulse and relax tick follow; an empty clip list is logged and only the
    // sound is skipped.
    static bool Play(const std::vector<std::shared_ptr<engine::AudioClip>>& suoni, float relativeSpeed,
                     float sogliaRumore, float randomPitch);
};

}  // namespace game
