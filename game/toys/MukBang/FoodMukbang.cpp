/*
 * Moves a plate and its food with one-second tweens, using isEat as the tap lock. The lock is set
 * for the slide in, released when the plate rests, and set again by the tap, after which nothing
 * here releases it. The controller hears twice about a bite: OnOpenMouth as the food leaves, OnEat
 * as it lands.
 */
#include "game/toys/MukBang/FoodMukbang.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/tween/Tween.h"
#include "game/toys/MukBang/MukbangController.h"

namespace game {

using namespace engine;

void FoodMukbang::Start() {
    if (posStartPlate) transform()->SetPosition(posStartPlate->position());
    MovePlate();
}

void FoodMukbang::MovePlate() {
    isEat = true;
    if (!posEndPlate) {
        Debug::LogWarning("FoodMukbang: no resting place");
        isEat = false;
        return;
    }
    Tween::Move(transform(), posEndPlate->position(), kMoveSeconds).OnComplete([self = Ref<FoodMukbang>(this)] {
        if (self) self->isEat = false;
    });
}

void FoodMukbang::OnMouseDown() {
    auto* ctrl = MukbangController::Instance();
    // Taps do nothing while this plate slides in, once its food has left, or while the girl is
    // still chewing.
    if (isEat || (ctrl && ctrl->isEat)) return;
    MoveFood();
}

// The food piece leaves the plate for the controller, so the bite still lands when the
// plate slides away meanwhile; the flight ends with the food piece.
void FoodMukbang::MoveFood() {
    auto* ctrl = MukbangController::Instance();
    if (ctrl) ctrl->OnOpenMouth();
    isEat = true;
    if (!food || !ctrl || !posMoveEat) {
        Debug::LogWarning("FoodMukbang: no food to fly");
        return;
    }
    Transform* piece = food.get();
    piece->SetParent(ctrl->transform(), true);
    // Time, id and clip are copied into the callback, so it reads nothing from a plate that may be
    // destroyed by then.
    Tween::Move(piece, posMoveEat->position(), kMoveSeconds)
        .OnComplete([owner = Ref<MukbangController>(ctrl), piece = Ref<Transform>(piece), time = timeEat, id = idFood,
                     clip = clipEat] {
            if (owner) owner->OnEat(time, id, clip);
            if (piece) Destroy(piece->gameObject());
        });
}

void FoodMukbang::MoveDestroyPlate() {
    if (!posDestroyPlate) {
        Destroy(gameObject());
        return;
    }
    Tween::Move(transform(), posDestroyPlate->position(), kMoveSeconds).OnComplete([self = Ref<FoodMukbang>(this)] {
        if (self) Destroy(self->gameObject());
    });
}

}  // namespace game
