#pragma once
// The short loading screen between the home screen and a toy. Each time its object is
// shown it fills the bar over the ad layer's delay d (with the large banner when the
// gate allows it), runs the pending callback at d - 0.5 s so the switch happens behind
// it, and hides 0.5 s later.
#include <functional>

#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace game {

class FakeLoadingController : public engine::Component {
  public:
    static constexpr float kDefaultDelay = 3;  // also what a broken remote delay falls back to
    static constexpr float kMaxDelay = 60;

    engine::Ref<engine::RectTransform> progressBar;  // scaled along x from 0 to 1
    std::function<void()> callBack;

    // Keeps the callback and shows the screen (a run already under way keeps going).
    void Init(std::function<void()> callBack);
    void OnEnable() override;

  private:
    engine::Coroutine Run();
    static float DelayTime();
};

}  // namespace game
