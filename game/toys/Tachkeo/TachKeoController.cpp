/*
 * Draws a line along the finger and carves away the bits beneath it. OnSetPos raises both flags
 * and starts a fresh line copy; Update then appends points and calls Carve while a touch is down,
 * until OnReset lowers the flags. Line points are placed through cam, but the carving ray goes
 * through the main camera.
 */
#include "game/toys/Tachkeo/TachKeoController.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Physics.h"
#include "game/toys/Tachkeo/CandyCell.h"

namespace game {

using namespace engine;

Vector3 TachKeoController::PointerWorld() const {
    Vector3 p = cam ? cam->ScreenToWorldPoint(Input::mousePosition()) : Input::mousePosition();
    p.z = 0;
    return p;
}

void TachKeoController::OnSetPos() {
    // Set before the template check, so carving still runs when there is no line to draw.
    isMove = true;
    isPaint = true;
    posLine = PointerWorld();
    if (!lineObj) {
        Debug::LogWarning("TachKeoController: no line template");
        return;
    }
    GameObject* copy = Instantiate(lineObj.get(), posLine, lineObj->transform()->rotation(), transform());
    copy->SetActive(true);
    line = copy->GetComponent<LineRenderer>();
    if (line) line->SetPositions({posLine});
}

void TachKeoController::OnReset() {
    isMove = false;
    isPaint = false;
}

void TachKeoController::Update() {
    if (!isMove || !isPaint) return;
    posLine = PointerWorld();
    if (Input::touchCount() == 0) return;
    // A resting finger adds no points, yet Carve below still runs for it.
    if (Input::GetTouch(0).phase == TouchPhase::Moved && line) line->AddPosition(posLine);
    Carve();
}

void TachKeoController::Carve() {
    Camera* main = Camera::main();
    if (!main) return;
    RaycastHit hit;
    if (!Physics::Raycast(main->ScreenPointToRay(Input::mousePosition()), hit, kTraceDistance, layerMask)) return;
    if (!hit.collider) return;
    GameObject* bit = hit.collider->gameObject();
    // A bit must be a direct child of its cell, as no higher ancestor is searched.
    Transform* parent = bit->transform()->parent();
    CandyCell* cell = parent ? parent->gameObject()->GetComponent<CandyCell>() : nullptr;
    if (!cell) {
        Debug::LogWarningf("TachKeoController: ", bit->name, " is in no candy cell");
        return;
    }
    cell->Remove(bit);
    bit->SetActive(false);
}

}  // namespace game
