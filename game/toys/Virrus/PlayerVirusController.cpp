/*
 * Turns the first finger's movement into a move in the x-z plane and holds the game-over flag that
 * the spawner and the viruses read. A collision sets the flag, and dragging is ignored until it is
 * cleared.
 */
#include "game/toys/Virrus/PlayerVirusController.h"

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Rigidbody.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

void PlayerVirusController::Start() {
    gameOver_ = false;
}

void PlayerVirusController::FixedUpdate() {
    if (engine::Input::touchCount() == 0) return;
    touch = engine::Input::GetTouch(0);
    if (touch.phase != engine::TouchPhase::Moved || gameOver_) return;
    const engine::Vector3 at = transform()->position();
    // Screen up becomes +z and height stays fixed. At a speedModifier of 0.02, 50 px upward adds 1
    // unit to z.
    engine::Vector3 p{at.x + touch.deltaPosition.x * speedModifier, at.y, at.z + touch.deltaPosition.y * speedModifier};
    if (cam) {
        // Clamping x and y to 0..1 limits the centre, not the whole ball.
        engine::Vector3 view = cam->WorldToViewportPoint(p);
        view.x = engine::Mathf::Clamp01(view.x);
        view.y = engine::Mathf::Clamp01(view.y);
        p = cam->ViewportToWorldPoint(view);
    }
    if (auto* body = gameObject()->GetComponent<engine::Rigidbody>())
        body->SetPosition(p);
    else
        transform()->SetPosition(p);
}

void PlayerVirusController::OnCollisionEnter(const engine::Collision&) {
    if (auto* player = Singleton<SoundManager>::Instance()) player->Play(sound, 1, 0, 1, 0, false);
    gameOver_ = true;
    ShellCalls::Vibrate();
}

}  // namespace game
