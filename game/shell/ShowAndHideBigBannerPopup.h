#pragma once
// On a popup: shows the large banner with it when the gate allows, moving the popup's
// panel out of its way; hides the banner when the popup goes. A zero posIfShow means
// the panel never moves.
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace game {

class ShowAndHideBigBannerPopup : public engine::Component {
  public:
    engine::Ref<engine::GameObject> Panel;
    engine::Vector3 posIfShow{0, 0, 0};
    engine::Vector3 posIfHide{0, 0, 0};

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
