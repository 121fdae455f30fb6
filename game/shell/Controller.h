// stub: the main-road helper completes this class
#pragma once
// The toy switcher, only as far as the carousel uses it: the fake loading screen and
// CreaScena, which here only records the toy as the running one.
#include <string>

#include "engine/Object.h"
#include "game/shell/FakeLoadingController.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/RegisteredSingleton.h"

namespace game {

class Controller : public RegisteredSingleton<Controller> {
public:
    engine::Ref<FakeLoadingController> fakeLoadingCanvas;

    void CreaScena(const std::string& id) {
        if (auto* home = HovantaController::Instance()) home->nameToySelect = id;
    }
};

}  // namespace game
