#pragma once
// One carousel card: the toy it opens, and the swipe it makes when dragged out of the
// carousel's centre trigger.
#include <string>

#include "engine/Component.h"
#include "engine/ui/EventHandlers.h"
#include "game/shell/FeatureBannerControl.h"

namespace game {

class BannerFeature : public engine::Component, public engine::IPointerDownHandler {
public:
    engine::Ref<FeatureBannerControl> featureBannerControl;
    bool isInCollider = false;
    bool isClick = false;  // not used
    std::string nameGame;  // the toy id the card opens
    bool isSwipe = false;  // this card has swiped already

    // The card's button: the fake loading screen, then the toy.
    void OnClickPlayGame();
    // A touch restarts the wait for the next automatic step.
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
};

}  // namespace game
