// stub: the ads layer completes this class
#pragma once
// Foreground handling of app-open ads; holds the first-open flag.
#include "engine/Time.h"
#include "game/toolkit/RegisteredSingleton.h"

namespace game {

class AppOpenAdController : public RegisteredSingleton<AppOpenAdController> {
  public:
    bool isFirstOpen = false;  // the home screen has opened or the first app-open attempt has ended

    void LoadAd() { engine::Time::timeScale = 1; }
};

}  // namespace game
