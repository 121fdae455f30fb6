// stub: the main-road helper completes this class
#pragma once
// The fake loading screen, only as far as the carousel uses it: Init(callBack) shows the
// screen and runs the callback behind it (here on the next frame).
#include <functional>
#include <utility>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace game {

class FakeLoadingController : public engine::Component {
public:
    std::function<void()> callBack;

    void Init(std::function<void()> call) {
        callBack = std::move(call);
        gameObject()->SetActive(true);
        Invoke(
            [self = engine::Ref<FakeLoadingController>(this)] {
                if (!self) return;
                auto call = std::move(self->callBack);
                self->callBack = nullptr;
                if (call) call();
                self->gameObject()->SetActive(false);
            },
            0);
    }
};

}  // namespace game
