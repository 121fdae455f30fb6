/*
 * Turns collisions into feedback: the relative speed at contact decides whether a sound plays and
 * how loud it is, while the tag of the object hit decides on the vibration, whatever the speed.
 */
#include "game/toolkit/Pallina.h"

#include "engine/GameObject.h"
#include "engine/physics2d/Collision2D.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

void Pallina::OnCollisionEnter2D(const engine::Collision2D& collision) {
    float speed = engine::Magnitude(collision.relativeVelocity);
    // A speed of 2 passes a volume of 0.4, and a speed of 5 passes 1.
    if (speed > sogliaRumore)
        if (auto* sound = Singleton<SoundManager>::Instance())
            sound->Play(suono, 1, 0.28f, speed * kVolumePerSpeed, 0, false);
    if (engine::GameObject* other = collision.gameObject(); other && other->CompareTag("Wall")) ShellCalls::Vibrate();
}

}  // namespace game
