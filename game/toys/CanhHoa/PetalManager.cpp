/*
 * Handles touches for one petal, using the body's gravity scale as its state: zero is attached,
 * anything else is torn. A finger landing on an attached petal runs Tear, which reports to the
 * FlowerManager and starts the fall.
 */
#include "game/toys/CanhHoa/PetalManager.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toys/CanhHoa/FlowerManager.h"

namespace game {

using namespace engine;

void PetalManager::Update() {
    if (ShellCalls::IsGamePause() || Input::touchCount() == 0 || !rigid) return;
    for (const Touch& touch : Input::touches()) {
        if (touch.phase == TouchPhase::Began) {
            Camera* cam = Camera::main();
            if (!cam) continue;
            const Vector3 w = cam->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
            // OverlapPoint gives a single collider, so a touch where petals overlap tears one of
            // them.
            if (col && Physics2D::OverlapPoint({w.x, w.y}) == col.get() && rigid->gravityScale() == 0) Tear();
        } else if (touch.phase == TouchPhase::Ended && rigid->gravityScale() != 0) {
            rigid->SetDrag(0);  // undoes what a drag may have changed
            rigid->SetGravityScale(gravita);
        }
    }
}

void PetalManager::Tear() {
    if (flowerManager) flowerManager->Strappa();
    // gravita must not be zero, or the petal would still seem attached and be counted again on the
    // next touch.
    rigid->SetGravityScale(gravita);
    if (auto* sprite = gameObject()->GetComponent<SpriteRenderer>()) sprite->sortingOrder = kTornOrder;
    ShellCalls::Vibrate();
    ShellCalls::SetRelax(1, true, 0.2f);
}

void PetalManager::OnTriggerEnter2D(Collider2D*) {
    // visible is empty until the flower's Start or a reset fills it, hence the range check.
    if (flowerManager && indice >= 0 && indice < static_cast<int>(flowerManager->visible.size()))
        flowerManager->visible[static_cast<size_t>(indice)] = false;
}

}  // namespace game
