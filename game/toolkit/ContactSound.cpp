/*
 * Filters contacts by speed, then plays one randomly drawn clip at a volume that follows that
 * speed.
 */
#include "game/toolkit/ContactSound.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

using namespace engine;

bool ContactSound::Play(const std::vector<std::shared_ptr<AudioClip>>& suoni, float relativeSpeed, float sogliaRumore,
                        float randomPitch) {
    // A speed equal to the threshold is still too soft.
    if (relativeSpeed <= sogliaRumore) return false;
    if (suoni.empty()) {
        Debug::LogWarning("ContactSound: no clips to play");
        return true;
    }
    const auto& clip = suoni[static_cast<size_t>(Random::Index(static_cast<int>(suoni.size())))];
    // Speed 2.5 gives volume 0.5; speed 10 passes 2, as nothing is clamped here.
    if (auto* sound = Singleton<SoundManager>::Instance())
        sound->Play(clip, 1, randomPitch, relativeSpeed / kSpeedForFullVolume, 0, false);
    return true;
}

}  // namespace game
