#include "game/toys/LaSen/TrascinaOggetto.h"

#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

using namespace engine;

void TrascinaOggetto::Awake() {
    teleCamera = Camera::main();
}

void TrascinaOggetto::Update() {
    if (Input::touchCount() < 1) return;
    const Touch touch = Input::GetTouch(0);
    const bool moved = touch.phase == TouchPhase::Moved;
    if (vibrazione > 0 && moved) ShellCalls::Vibrate();
    if (audioclip && moved)
        if (auto* player = Singleton<SoundManager>::Instance()) player->Play(audioclip, 1, 0.2f, 1, 1, true);
    if (!teleCamera) teleCamera = Camera::main();
    if (!oggetto || !teleCamera) return;
    Vector3 p = teleCamera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
    p.z = z;
    // A body is moved as a motion, there by the next physics step: a teleport gives the
    // pads it lands on no speed, so no bump would ever click.
    auto* body = oggetto->gameObject()->GetComponent<Rigidbody2D>();
    if (body && body->bodyType() == RigidbodyType2D::Kinematic) {
        body->MovePosition({p.x, p.y});
        return;
    }
    oggetto->SetPosition(p);
}

}  // namespace game
