/*
 * Keeps the list of bits a cell still has: CandyCollider calls Remove as the pointer enters a bit,
 * and once the list is empty Update turns on the body's gravity.
 */
#include "game/toys/Tachkeo/CandyCell.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/physics3d/Rigidbody.h"
#include "game/toys/Tachkeo/CandyCollider.h"
#include "game/toys/Tachkeo/TachKeoController.h"

namespace game {

using namespace engine;

void CandyCell::Awake() {
    // An authored cell without a list collects its bits itself.
    if (!colliders.empty()) return;
    for (int i = 0; i < transform()->childCount(); ++i) {
        GameObject* child = transform()->GetChild(i)->gameObject();
        if (child->GetComponent<CandyCollider>()) colliders.emplace_back(child);
    }
}

void CandyCell::Update() {
    if (!colliders.empty()) return;
    if (auto* body = gameObject()->GetComponent<Rigidbody>()) body->useGravity = true;
}

void CandyCell::OnMouseEnter() {
    if (tachKeoController) tachKeoController->OnSetPos();
}

void CandyCell::OnMouseExit() {
    if (tachKeoController) tachKeoController->OnReset();
}

void CandyCell::Remove(GameObject* bit) {
    // Empty references go too, so they can't hold the cell up.
    std::erase_if(colliders, [bit](const Ref<GameObject>& b) { return !b || b.get() == bit; });
    // bit must not be null: its name is read even when it wasn't on the list.
    Debug::Logf("Remove: ", bit->name);
}

}  // namespace game
