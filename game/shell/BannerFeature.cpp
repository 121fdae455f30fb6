/*
 * Turns a drag of a carousel card out of the trigger into one step of the carousel, and a click on
 * it into the opening of its toy. A press sets the carousel's wait back to zero, and the click
 * goes through the loading screen, whose callback makes the switch.
 */
#include "game/shell/BannerFeature.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/shell/Controller.h"
#include "game/shell/FakeLoadingController.h"

namespace game {

void BannerFeature::OnClickPlayGame() {
    auto* controller = Controller::Instance();
    if (!controller || !controller->fakeLoadingCanvas) return;
    // The id is copied and the controller looked up again when the callback runs, so the callback
    // doesn't depend on this card still being there.
    controller->fakeLoadingCanvas->Init([id = nameGame] {
        if (auto* c = Controller::Instance()) c->CreaScena(id);
    });
}

void BannerFeature::OnPointerDown(engine::PointerEventData&) {
    if (featureBannerControl) featureBannerControl->timeSwipe = 0;
}

void BannerFeature::OnTriggerEnter2D(engine::Collider2D*) {
    isInCollider = true;
}

void BannerFeature::OnTriggerExit2D(engine::Collider2D*) {
    isInCollider = false;
    auto* control = featureBannerControl.get();
    if (!control || !gameObject()->activeInHierarchy() || isSwipe || control->isNotMove) return;
    // Dragged to the right: the previous card comes in from the left.
    const bool right = control->scroll && transform()->position().x > control->scroll->transform()->position().x;
    if (right)
        control->SwitchLeft();
    else
        control->SwitchRight();
    // While this is set, a further exit of the card makes no step.
    isSwipe = true;
    engine::Debug::Log("Feature swipe");
}

}  // namespace game
