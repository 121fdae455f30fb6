/*
 * Turns a tube's contact into a sound, a vibration and a relax tick when the relative speed is
 * high enough.
 */
#include "game/toys/ChuongGio/CanneBamboo.h"

#include "engine/Random.h"
#include "engine/physics2d/Collision2D.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

void CanneBamboo::OnCollisionEnter2D(const engine::Collision2D& collision) {
    const float s = engine::Magnitude(collision.relativeVelocity);
    if (!(s > noiseThreshold)) return;
    const int channel = engine::Random::Index(1);  // always channel 0
    // Dividing by 5 plays a hit at speed 2.5 at volume 0.5.
    if (auto* player = Singleton<SoundManager>::Instance()) player->Play(sound, 1, randomPitch, s / 5, channel, false);
    ShellCalls::Vibrate();
    ShellCalls::SetRelax(1, true, 0.2f);
}

}  // namespace game
