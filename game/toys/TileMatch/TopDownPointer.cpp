/*
 * On a press of button 0, casts a ray from the camera on its own object through the pointer and
 * passes the press to the TileMatch it hits, whose OnMouseDown decides whether the tap counts.
 */
#include "game/toys/TileMatch/TopDownPointer.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Physics.h"
#include "game/toys/TileMatch/TileMatch.h"

namespace game {

void TopDownPointer::Update() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    auto* cam = gameObject()->GetComponent<engine::Camera>();
    if (!cam) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(cam->ScreenPointToRay(engine::Input::mousePosition()), hit) || !hit.collider) return;
    if (auto* tile = hit.collider->gameObject()->GetComponent<TileMatch>()) tile->OnMouseDown();
}

}  // namespace game
