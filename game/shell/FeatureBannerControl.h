#pragma once
// The featured-toy carousel at the top of the home screen. The shell builds it when
// the home screen opens and freezes it while a toy runs; the cards and their steps
// belong to the carousel itself.
#include "engine/Component.h"

namespace game {

class FeatureBannerControl : public engine::Component {
  public:
    float timeRateSwipe = 6;  // seconds between automatic steps
    float timeSwipe = 0;      // seconds since the last step or touch
    bool isInit = false;      // built
    bool isNotMove = false;   // frozen: no automatic step, no swipe

    void Init();
};

}  // namespace game
