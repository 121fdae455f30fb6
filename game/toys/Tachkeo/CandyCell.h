#pragma once
// One cell of the candy sheet: a body held in place (gravity off) while any of its bits
// remains; the frame after the last one goes, it falls.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace game {

class TachKeoController;

class CandyCell : public engine::Component {
public:
    engine::Ref<TachKeoController> tachKeoController;
    std::vector<engine::Ref<engine::GameObject>> colliders;  // the bits still in place

    void Awake() override;
    void Update() override;
    void OnMouseEnter() override;
    void OnMouseExit() override;

    // Takes a bit out of the list (a bit no longer in it changes nothing).
    void Remove(engine::GameObject* bit);
};

}  // namespace game
