#pragma once
// Hides the large banner whenever its object goes away.
#include "engine/Component.h"

namespace game {

class HideBigBannerWhenDisable : public engine::Component {
  public:
    void OnDisable() override;
};

}  // namespace game
