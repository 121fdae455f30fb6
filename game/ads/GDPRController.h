// stub: the ads layer completes this class
#pragma once
// The consent step. Until the ad layer stands, ShowUMP goes straight on to what the ad
// start-up ends with: the 800 stretch of the loading bar, then the first open.
#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"

namespace game {

class GDPRController : public engine::Component {
  public:
    static GDPRController* Instance() { return instance.get(); }

    void Awake() override {
        if (!instance) instance = this;
    }

    void ShowUMP(std::function<void()> callBack);

  private:
    static inline engine::Ref<GDPRController> instance;
};

}  // namespace game
