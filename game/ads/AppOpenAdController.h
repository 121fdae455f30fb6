#pragma once
// Watches the app going to the background and back. Holds isFirstOpen, which the
// mediation service reads and writes as isFirstShow: true once the home screen has
// opened or the first app-open attempt has ended.
#include "game/toolkit/RegisteredSingleton.h"

namespace game {

class AppOpenAdController : public RegisteredSingleton<AppOpenAdController> {
public:
    bool isFirstOpen = false;
};

}  // namespace game
