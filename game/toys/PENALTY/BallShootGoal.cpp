/*
 * Turns the ball's contacts into score and sound: entering the goal zone adds a point to the
 * shared GoalShoot, whose Update shows it, and touching other things plays its kick clip.
 */
#include "game/toys/PENALTY/BallShootGoal.h"

#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/Projectile.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toys/PENALTY/GoalShoot.h"

namespace game {

using namespace engine;

void BallShootGoal::OnTriggerEnter(Collider* other) {
    if (!TriggerTagged(other, kPointTag)) return;
    ShellCalls::Vibrate();
    if (goalShoot) goalShoot->score += 1;
    if (auto* audio = AudioController::Instance()) audio->PlaySfx(sound, false, 0, false);
    if (auto* home = HovantaController::Instance()) home->CheckContinuePopupBuyCount();
}

void BallShootGoal::OnCollisionEnter(const Collision& collision) {
    if (ContactTagged(collision, kSpotTag)) return;
    // The clip belongs to goalShoot, so without that reference there is no sound.
    if (auto* audio = AudioController::Instance(); audio && goalShoot)
        audio->PlaySfx(goalShoot->kickBall, false, 0, false);
}

}  // namespace game
